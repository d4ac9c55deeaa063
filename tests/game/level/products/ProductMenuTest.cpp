/*
 * Checks the product menu that decides which item each slot holds and which products customers may
 * be offered. Filling draws on scene values, the saved menu and the item table; a choice then
 * rewrites one slot or a whole group, and the result leaves through two callbacks that the fixture
 * records. Tests create their slots and rows before calling Menu, because initialising reads both.
 * Calling Menu again applies changed sources, which the tests use to try other compound keys.
 */
#include "game/level/products/ProductsFixture.h"
#include "level/products/MenuMenuManager.h"
#include "profile/TMPlayerData.h"
#include "ui/counters/Presenters.h"

namespace nk::testing {
namespace {

constexpr int kChapter = 1;

class ProductMenuTest : public ProductsTest {
protected:
    /// The item table: one row per choice, columns as the product data has them.
    void Rows(std::vector<std::vector<std::string>> rows) {
        // Trailing columns may be left out of a row; most rows here stop after the items.
        rows.insert(rows.begin(), {"#id", "#category", "#items", "#slots", "#linkedslot", "#linkeditem",
                                   "#disabled", "#bonus"});
        sources.itemTable = Sheet(MakeTable("1_studio", std::move(rows)), "Items");
    }

    MenuMenuManager& Menu() {
        sources.profile = profile;
        sources.chapter = kChapter;
        // Both callbacks only record: the last possibilities handed over and the number of saves.
        sources.setPossibilities = [this](const ProductPossibilities& given) { handed = given; };
        sources.saveProfile = [this] { ++saves; };
        menu->Init(sources);
        return *menu;
    }

    /// A slot under a layout row that the level switched off: a disabled slot.
    SlotItem& DisabledSlot(const std::string& name, const std::string& category,
                           const std::string& group = "") {
        // The row is made on first use and shared by later disabled slots, so it must start as
        // null.
        if (!row) {
            row = &world.CreateObject("Row");
            row->AddComponent<TransformLayout>();
        }
        SlotItem& slot = Slot(name, category, group, row);
        // Only the slot is inactive, not the row. It has to be so before Menu runs, since that is
        // when the slot is recognised as disabled.
        slot.GetObject().SetActive(false);
        return slot;
    }

    MenuMenuManager::Sources sources;
    std::shared_ptr<TMPlayerData> profile = std::make_shared<TMPlayerData>();
    MenuMenuManager* menu = world.CreateObject("TMLevel").AddComponent<MenuMenuManager>();
    Object* row = nullptr;
    ProductPossibilities handed;
    int saves = 0;
};

TEST_F(ProductMenuTest, FillingTakesTheSavedMenuFirstThenUnusedRowsAndAChoiceSwaps) {
    Rows({{"tea", "drinks", "tea"}, {"coffee", "drinks", "coffee"}, {"soda", "drinks", "soda"}});
    SlotItem& first = Slot("Cup1", "drinks");
    SlotItem& second = Slot("Cup2", "drinks");
    (*profile)[kChapter].SetMenuContent("Cup2", "tea");
    Menu();
    EXPECT_EQ(first.itemId, "coffee");  // tea is the saved item of the second cup
    EXPECT_EQ(second.itemId, "tea");

    // Tea is in the second cup, so the two cups trade items and none is offered twice.
    menu->ChangeItem(first, "tea", "", "", "", "");
    EXPECT_EQ(first.itemId, "tea");
    EXPECT_EQ(second.itemId, "coffee");

    // No slot holds soda, so nothing is swapped: the coffee in the second cup stays and the tea
    // leaves the menu.
    menu->ChangeItem(first, "soda", "", "", "", "");
    EXPECT_EQ(first.itemId, "soda");
    EXPECT_EQ(second.itemId, "coffee");

    // Ending the edition writes each slot's item to the profile, saves once and hands over the
    // possibilities, listed in slot order.
    menu->EndEdition();
    EXPECT_EQ((*profile)[kChapter].GetMenuContent("Cup1"), "soda");
    EXPECT_EQ((*profile)[kChapter].GetMenuContent("Cup2"), "coffee");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(handed, (ProductPossibilities{{"drinks", {"soda", "coffee"}}}));
}

TEST_F(ProductMenuTest, AChoiceSwapsOnlyWithASlotOfItsOwnCategory) {
    // The cart's stock and the kettle's pan both make popcorn; the freezer shares the cart's
    // category. Ice cream must never reach the pan.
    Rows({{"popcorn", "treats", "popcorn"}, {"icecream", "treats", "icecream"}});
    SlotItem& cart = Slot("Cart", "treats");
    SlotItem& freezer = Slot("Freezer", "treats");
    SlotItem& pan = Slot("KettleProduct", "");
    cart.itemId = "popcorn";
    freezer.itemId = "icecream";
    pan.itemId = "popcorn";
    Menu();

    // Popcorn is in both the cart and the pan. Only the cart shares the freezer's category, so
    // only the cart takes the ice cream in exchange.
    menu->ChangeItem(freezer, "popcorn", "", "", "", "");
    EXPECT_EQ(freezer.itemId, "popcorn");
    EXPECT_EQ(cart.itemId, "icecream");
    EXPECT_EQ(pan.itemId, "popcorn");
}

TEST_F(ProductMenuTest, AGroupedChoiceFillsNamedAndLinkedSlotsAndEmptiesThoseWithoutAPart) {
    Rows({{"plain", "burger", "bun beef", "Bun Meat", "Cheese Sauce", "cheddar"},
          {"double", "burger", "bun beef", "Bun Meat Cheese"}});
    SlotItem& bun = Slot("Bun", "burger", "burger");
    SlotItem& meat = Slot("Meat", "burger", "burger");
    SlotItem& cheese = Slot("Cheese", "burger", "burger");
    SlotItem& sauce = Slot("Sauce", "burger", "burger");
    // Set before Menu, so the slot is no longer empty when the first burger row is used to fill
    // the group.
    sauce.itemId = "ketchup";
    Menu();
    EXPECT_EQ(bun.itemId, "bun");
    EXPECT_EQ(meat.itemId, "beef");
    EXPECT_EQ(cheese.itemId, "cheddar");
    EXPECT_EQ(sauce.itemId, "ketchup");  // a scene value is never replaced by the table

    // Parts pair with slot names by position: bun goes to Bun and beef to Meat. The linked list
    // works the same way, but its single item, cheddar, goes to Cheese and leaves nothing for
    // Sauce, which is emptied.
    menu->ChangeItem(bun, "bun_beef", "Bun Meat", "", "Cheese Sauce", "cheddar");
    EXPECT_EQ(cheese.itemId, "cheddar");
    EXPECT_EQ(sauce.itemId, "");

    // Three slots are named for two parts, so Cheese is emptied although the previous choice had
    // filled it.
    menu->ChangeItem(bun, "bun_beef", "Bun Meat Cheese", "", "", "");
    EXPECT_EQ(bun.itemId, "bun");
    EXPECT_EQ(meat.itemId, "beef");
    EXPECT_EQ(cheese.itemId, "");
}

TEST_F(ProductMenuTest, DisabledSlotsStayHiddenThroughChoicesAndAreNeverOffered) {
    Rows({{"tea", "drinks", "tea"}, {"coffee", "drinks", "coffee"}});
    SlotItem& shown = Slot("Cup1", "drinks");
    SlotItem& hidden = DisabledSlot("Cup2", "drinks");
    SlotItem& bun = Slot("Bun", "burger", "burger");
    SlotItem& lid = DisabledSlot("Lid", "burger", "burger");
    Menu();
    ASSERT_TRUE(menu->IsDisabled(hidden));
    // A disabled slot is still filled like the others; it is only kept out of sight and out of the
    // offer.
    EXPECT_EQ(hidden.itemId, "coffee");

    menu->ChangeItem(shown, "coffee", "", "", "", "");  // swaps tea into the hidden slot
    EXPECT_EQ(hidden.itemId, "tea");
    menu->ChangeItem(bun, "bun_lid", "Bun Lid", "", "", "");
    EXPECT_EQ(lid.itemId, "lid");
    // These two calls switch slots on for editing and then for play, and neither may wake a slot
    // the level has disabled.
    menu->SwitchSlotItemsState(true);
    menu->SwitchSlotItemsToGameplayMode();
    EXPECT_FALSE(hidden.GetObject().IsActiveSelf());
    EXPECT_FALSE(lid.GetObject().IsActiveSelf());
    EXPECT_TRUE(shown.GetObject().IsActiveSelf());

    // The lid is disabled, so "bun_lid" can't be built even though it is a known key, and the
    // group falls back to the bun alone. The drinks likewise list only the coffee in the visible
    // cup.
    sources.compoundKeys = {"bun_lid"};
    EXPECT_EQ(Menu().ComputePossibilities(),
              (ProductPossibilities{{"burger", {"bun"}}, {"drinks", {"coffee"}}}));
}

TEST_F(ProductMenuTest, CombinationSlotsOfferTripletsOfTheirItemsByName) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> slots;  // name, item
        std::vector<std::string> combi;
    };
    // Each item gives a triplet of itself, and three slots add one mixed triplet at the end. The
    // order follows the slot names: combiC is made first in the second case, yet the result runs
    // x, y, z.
    const Case cases[] = {
        {{{"combiB", "y"}, {"combiA", "x"}}, {"x_x_x", "y_y_y"}},
        {{{"combiC", "z"}, {"combiA", "x"}, {"combiB", "y"}}, {"x_x_x", "y_y_y", "z_z_z", "x_y_z"}},
        {{{"combiA", "x"}}, {"x_x_x"}},
    };
    for (const Case& c : cases) {
        std::vector<Object*> made;
        for (const auto& [name, item] : c.slots) {
            SlotItem& slot = Slot(name, "snack_combi");
            slot.itemId = item;
            made.push_back(&slot.GetObject());
        }
        // The slots' category is "snack_combi", but their offer is listed under "combi".
        EXPECT_EQ(Menu().ComputePossibilities()["combi"], c.combi) << c.slots.size() << " slots";
        for (Object* object : made)
            world.DestroyNow(*object);
    }
}

TEST_F(ProductMenuTest, AGroupOffersTheCompoundsItsPartsBuildElseItsFallbackItem) {
    struct Case {
        std::vector<std::string> keys;
        bool fallbackOnSecond;
        std::vector<std::string> offered;
    };
    // The parts are a and b, so only keys made wholly of them count: "a_b" and "b_a" stay, while
    // "a_c" and "c_d" need a c. With no key left, the slot marked itemToSelect gives its item, or
    // the first slot does if none is marked.
    const Case cases[] = {
        {{"a_b", "a_c", "b_a", "c_d"}, false, {"a_b", "b_a"}},
        {{"a_c", "c_d"}, true, {"b"}},
        {{"a_c"}, false, {"a"}},
    };
    for (const Case& c : cases) {
        SlotItem& first = Slot("Part1", "pastry", "pastry");
        SlotItem& second = Slot("Part2", "pastry", "pastry");
        first.itemId = "a";
        second.itemId = "b";
        second.itemToSelect = c.fallbackOnSecond;
        // The keys have to be in the sources before Menu, which passes them on when it
        // initialises.
        sources.compoundKeys = c.keys;
        EXPECT_EQ(Menu().ComputePossibilities()["pastry"], c.offered);
        world.DestroyNow(first.GetObject());
        world.DestroyNow(second.GetObject());
    }
}

TEST_F(ProductMenuTest, SettingPossibilitiesDropsEmptySlotsGivesBonusesAndKeepsATakenCategory) {
    Rows({{"tea", "drinks", "tea", "", "", "", "", "Quick Tip"},
          {"pie", "sweets", "pie cream", "", "", "", "", "Burn"}});
    SlotItem& tea = Slot("Cup", "drinks");
    SlotItem& none = Slot("Empty", "drinks");
    // The item "disabled" leaves the slot with an empty id, which is why an empty string appears
    // among the drinks below.
    none.SetItem("disabled");
    SlotItem& part = Slot("Crust", "sweets", "pie");
    part.itemId = "pie";
    // This slot forms a group of its own, but its category is already taken by the cups. The first
    // entry is kept, sugar is not offered, and the clash is logged with the group and the
    // category.
    SlotItem& clash = Slot("Glaze", "drinks", "glaze");
    clash.itemId = "sugar";
    Menu();
    menu->SetPossibilities();

    // Only a category whose first entry is empty goes; the order picker skips the empty id.
    EXPECT_EQ(handed, (ProductPossibilities{{"drinks", {"tea", ""}}, {"sweets", {"pie"}}}));
    EXPECT_TRUE(log.Has({"glaze", "drinks"}));
    // Handing over the possibilities also marks the empty slot for destruction, while the filled
    // one stays.
    EXPECT_TRUE(none.GetObject().IsDoomed());
    EXPECT_FALSE(tea.GetObject().IsDoomed());
    // A slot takes its bonuses from the table row that contains its item.
    EXPECT_EQ(tea.bonuses, "Quick Tip");
    EXPECT_EQ(part.bonuses, "Burn");  // "pie" is one word of the row's items
}

}  // namespace
}  // namespace nk::testing
