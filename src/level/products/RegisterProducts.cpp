/*
 * Binds the product component classes to the string names the registry knows them by, then hooks
 * the compound lookup into the action visualiser.
 */
#include "level/products/RegisterProducts.h"

#include "actors/actions/ActionVisualiserHelper.h"
#include "level/products/Compound.h"
#include "level/products/Inventory.h"
#include "level/products/InventorySlot.h"
#include "level/products/ItemActionVisualisationManager.h"
#include "level/products/MenuChoiceMenu.h"
#include "level/products/SlotCompanions.h"
#include "level/products/SlotItem.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterProducts() {
    Registry::Add<SlotItem>("SlotItem");
    // The second type argument ties this class to SlotItem, which is registered just above under
    // its own name.
    Registry::Add<SlotItemSpecial, SlotItem>("SlotItemSpecial");
    Registry::Add<SlotPossibilitiesOverride>("SlotPossibilitiesOverride");
    Registry::Add<SlotSpriteChanger>("SlotSpriteChanger");
    Registry::Add<RequireSlotItem>("RequireSlotItem");
    Registry::Add<ProductType>("ProductType");
    Registry::Add<Portion>("Portion");
    Registry::Add<MenuChoiceMenu>("MenuChoiceMenu");
    Registry::Add<Inventory>("Inventory");
    Registry::Add<InventorySlot>("InventorySlot");
    Registry::Add<ItemActionVisualisationManager>("ItemActionVisualisationManager");
    Registry::Add<Compound>("Compound");
    // The helper reaches Compound through this callable, so it keeps its initial value until this
    // function has run.
    ActionVisualiserHelper::currentCompound = &Compound::CurrentItemOf;
}

}  // namespace nk
