/*
 * Follows carried items from the inventory to the tray on screen. BuildTray() turns carried items,
 * a compound and the queued chain into entries with preview flags, and Refresh() spreads such
 * entries over a fixed row of slots. Taps and drops travel the other way: a slot raises its click
 * event with the entry's id, and the inventory removes an item and announces the new count.
 */
#include "game/level/products/ProductsFixture.h"
#include "level/core/TMLevel.h"
#include "level/products/Inventory.h"
#include "level/products/InventorySlot.h"
#include "level/products/ItemActionVisualisationManager.h"
#include "ui/icons/IconManager.h"

#include "engine/widgets/Image.h"

namespace nk::testing {
namespace {

using Tray = ItemActionVisualisationManager::Tray;
using Step = ItemActionVisualisationManager::ChainStep;

class TrayTest : public ProductsTest {
protected:
    Object& listener = world.CreateObject("Listener");
};

TEST_F(TrayTest, TrayListsCarriedItemsThenOnePreviewPerFutureItem) {
    const std::set<std::string, std::less<>> keys = {"x_y", "a_b"};
    // "c:7" and "d:7" carry the same number after the colon, and only the first of them becomes a
    // preview. The deliver step adds no entry, so the chain yields "c:7" and "e:8".
    const std::vector<Step> chain = {{"controllablePickItem", "c:7"},
                                     {"controllablePickItem", "d:7"},
                                     {"controllableDeliverItem", ""},
                                     {"controllablePickItem", "e:8"}};
    std::vector<Step> compoundPick = chain;
    compoundPick.push_back({"controllablePickCompound", ""});
    struct Case {
        const char* name;
        std::string compound;
        std::vector<Step> chain;
        Tray tray;
    };
    // The compound is an entry of its own only while it is unfinished: "x_" is not among `keys`
    // and appears as a preview, "x_y" is a key and does not. A queued compound pick also takes
    // "x_" out of the tray.
    const Case cases[] = {
        {"unfinished compound",
         "x_",
         chain,
         {{"a", "b", "x_", "c:7", "e:8"}, {false, false, true, true, true}}},
        {"compound about to be picked",
         "x_",
         compoundPick,
         {{"a", "b", "c:7", "e:8"}, {false, false, true, true}}},
        {"finished compound", "x_y", chain, {{"a", "b", "c:7", "e:8"}, {false, false, true, true}}},
        {"nothing queued", "", {}, {{"a", "b"}, {false, false}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemActionVisualisationManager::BuildTray({"a", "b"}, c.compound, keys, c.chain), c.tray)
            << c.name;
    }
}

TEST_F(TrayTest, ATapPassesTheEntryShownWhenTappedToEveryListener) {
    auto* slot = world.CreateObject("Slot").AddComponent<InventorySlot>();
    std::vector<std::string> heard;
    // The id arrives by reference and the sender is changed during the call. The second listener
    // must still hear "tea:3", so the event cannot pass the slot's own `itemId` through directly.
    InventorySlot::OnClickEv.Subscribe(&listener, [&](InventorySlot* sender, const std::string& id) {
        heard.push_back(id);
        sender->itemId = "moved in";  // the first listener redraws the tray
    });
    InventorySlot::OnClickEv.Subscribe(&listener,
                                       [&](InventorySlot*, const std::string& id) { heard.push_back(id); });

    slot->itemId = "tea:3";
    slot->OnClick();
    EXPECT_EQ(heard, (std::vector<std::string>{"tea:3", "tea:3"}));

    // A free slot raises no event at all, so listeners need not expect an empty id.
    heard.clear();
    slot->itemId = "";
    slot->OnClick();
    EXPECT_TRUE(heard.empty());
}

TEST_F(TrayTest, DroppingFromTheTrayRemovesOneCarriedItemOutsideTheTutorial) {
    auto* inventory = world.CreateObject("Nelka").AddComponent<Inventory>();
    std::vector<std::pair<int, std::string>> removed, delivered;
    Inventory::OnItemRemove.Subscribe(
        &listener, [&](int count, const std::string& id) { removed.emplace_back(count, id); });
    Inventory::OnItemDeliver.Subscribe(
        &listener, [&](int count, const std::string& id) { delivered.emplace_back(count, id); });
    // "a" is there twice to show that a drop takes the first match only, leaving {"b", "a"}.
    inventory->items = {"a", "b", "a"};

    inventory->DropFromTray("c:7");  // a preview is never carried
    inventory->DropFromTray("a");
    EXPECT_EQ(inventory->items, (std::vector<std::string>{"b", "a"}));
    // The count is the one after the removal, 2 of 3. The refused "c:7" left no event behind.
    EXPECT_EQ(removed, (std::vector<std::pair<int, std::string>>{{2, "a"}}));

    // Any component will do here, because the drop is blocked by the reference being set. It is
    // static, so it has to be reset before the test goes on.
    TMLevel::tutorialInstance = Ref<Component>(inventory);
    inventory->DropFromTray("b");
    TMLevel::tutorialInstance.Reset();
    EXPECT_EQ(inventory->Count(), 2);

    inventory->RemoveItem("z");
    inventory->RemoveItem("b");
    // RemoveItem() announces a delivery even for "z", which is not carried, with the count still
    // at 2. It raises the deliver event and not the remove event, so `removed` keeps its single
    // entry.
    EXPECT_EQ(delivered, (std::vector<std::pair<int, std::string>>{{2, "z"}, {1, "b"}}));
    EXPECT_EQ(inventory->items, std::vector<std::string>{"a"});
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(TrayTest, TrayViewShowsEntriesInOrderGreyingPreviewsAndFreesTheRest) {
    IconManager* icons = IconManager::Instance();
    for (const char* name : {"a", "c"})
        icons->spritesIMG[name] = Picture(std::string("icon ") + name);
    // This is the view with its row of slots, a different type from the Inventory component that
    // holds the carried items.
    ui::Inventory tray;
    Object& view = world.CreateObject("Tray");
    for (int i = 0; i < 3; ++i) {
        Object& place = world.CreateObject("ItemSlot_" + std::to_string(i), &view);
        place.AddComponent<UiImage>();
        tray.slots.emplace_back(place.AddComponent<InventorySlot>());
    }
    tray.Init();

    tray.Refresh({"a", "c:4"}, {false, true});
    // These references stay with the same places through the later refreshes: entries move between
    // slots, the slots themselves do not.
    InventorySlot& plain = *tray.Item(0);
    InventorySlot& preview = *tray.Item(1);
    InventorySlot& free = *tray.Item(2);
    EXPECT_EQ(plain.Image()->GetSprite()->name, "icon a");
    EXPECT_EQ(plain.Image()->GetColor().a, 1.0f);
    // The icon is looked up by the part before the colon, so "c:4" shows the picture cached for
    // "c".
    EXPECT_EQ(preview.Image()->GetSprite()->name, "icon c");
    EXPECT_EQ(preview.Image()->GetColor().a, InventorySlot::kGreyAlpha);
    EXPECT_TRUE(free.IsEmpty());
    EXPECT_FALSE(free.Image()->IsEnabled());

    // Four entries meet three places: the third place, free until now, takes "c:4", and "a:9" is
    // dropped without a slot being added.
    tray.Refresh({"c", "a", "c:4", "a:9"}, {false, false, true, true});  // more entries than places
    EXPECT_EQ(free.itemId, "c:4");
    EXPECT_TRUE(free.Image()->IsEnabled());
    EXPECT_EQ(tray.Item(3), nullptr);

    tray.Refresh({}, {});
    EXPECT_TRUE(plain.IsEmpty());
    EXPECT_FALSE(plain.Image()->IsEnabled());
}

}  // namespace
}  // namespace nk::testing
