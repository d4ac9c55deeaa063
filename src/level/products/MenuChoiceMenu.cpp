#include "level/products/MenuChoiceMenu.h"

#include "level/products/SlotItem.h"

#include "engine/scene/World.h"

namespace nk {

void MenuChoiceMenu::Describe(Schema<MenuChoiceMenu>& schema) {
    schema.Handler("Close", &MenuChoiceMenu::Close);
}

void MenuChoiceMenu::Initialize() {
    changable.Reset();
}

void MenuChoiceMenu::CallChoice(SlotItem& targetChangable) {
    changable = Ref<SlotItem>(targetChangable);
}

void MenuChoiceMenu::Close() {
    if (!GetObject().IsActive())
        return;
    changable.Reset();
    GetWorld().Destroy(GetObject());
}

}  // namespace nk
