/*
 * Checks the menu in which the player picks the item of a slot: which rows it lists, how it marks
 * them, and what a tap does. The fixture builds the widget tree by hand, and Open wires it to a
 * real product menu, an item table and a profile with a given number of serves. Control then runs
 * from a tap through the choice menu to the product menu, which changes the slots. A test supplies
 * its rows and creates its slots before Open, since the product menu is initialised there.
 */
#include "game/level/products/ProductsFixture.h"
#include "level/products/MenuChoiceMenu.h"
#include "level/products/MenuMenuManager.h"
#include "profile/TMPlayerData.h"

#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

#include <map>

namespace nk::testing {
namespace {

// Serve counts are stored under this chapter and both menus are told to use it, so the locks are
// computed from the counts a test sets.
constexpr int kChapter = 1;

/// A choice menu built the way its templates are: six rows, each a button named by its
/// position with an icon, three markers, a name, a bonus grid and a progress bar; a legend
/// of four entries and an info bubble. The product menu behind it owns the level's slots.
class ChoiceMenuTest : public ProductsTest {
protected:
    ChoiceMenuTest() { Build(); }

    /// A fresh menu, as the product menu makes one for every opened slot.
    void Build() {
        // The member is pointed at the newest menu, so the helpers below read that one after a
        // rebuild.
        Object& root = world.CreateObject("ChoiceMenuLeft");
        choice = root.AddComponent<MenuChoiceMenu>();
        for (int n = 1; n <= MenuChoiceMenu::kPositions; ++n) {
            Object& button = world.CreateObject("Choice" + std::to_string(n), &root);
            // All these lists grow by one in each pass, so index n - 1 means the same row in every
            // list. An entry left out of one pass would shift the rows after it.
            choice->choiceButtons.emplace_back(button);
            choice->choiceImages.emplace_back(Image(button, "Icon"));
            choice->selectedImages.emplace_back(Image(button, "Selected"));
            choice->lockedImages.emplace_back(Image(button, "Locked"));
            choice->unlockedImages.emplace_back(Image(button, "Next"));
            choice->nameLabels.emplace_back(Label(button, "Name"));
            Object& grid = world.CreateObject("Grid", &button);
            // Bonus icons start hidden, so one that is shown later was switched on by the menu.
            for (std::string_view bonus : MenuChoiceMenu::kBonusNames)
                world.CreateObject(std::string(bonus), &grid).SetActive(false);
            choice->grids.emplace_back(grid);
            Object& bar = world.CreateObject("Bar", &button);
            world.CreateObject("Progress", &bar);
            choice->bars.emplace_back(bar);
        }
        for (std::string_view bonus : MenuChoiceMenu::kBonusNames) {
            Object& entry = world.CreateObject("Legend" + std::string(bonus), &root);
            Label(entry, "Label");
            choice->bonusList.emplace_back(entry);
        }
        choice->headerText = Ref<Text>(Label(root, "Header"));
        choice->legendHeader = Ref<Text>(Label(root, "LegendHeader"));
        Object& bubble = world.CreateObject("Bubble", &root);
        choice->bubble = Ref<Object>(bubble);
        choice->bubbleTitle = Ref<Text>(Label(bubble, "Title"));
        choice->bubbleDesc = Ref<Text>(Label(bubble, "Desc"));
    }

    UiImage& Image(Object& parent, const std::string& name) {
        return *world.CreateObject(name, &parent).AddComponent<UiImage>();
    }
    Text& Label(Object& parent, const std::string& name) {
        return *world.CreateObject(name, &parent).AddComponent<Text>();
    }

    /// The item table: #id, #category, #items, #bonus, #displayicon, #requirement.
    void Rows(std::vector<std::vector<std::string>> rows) {
        // The header goes in front here, so tests pass data rows only. A row may stop early, as
        // {"tea", "drinks", "tea"} does; it then has no bonus, icon or requirement.
        rows.insert(rows.begin(), {"#id", "#category", "#items", "#bonus", "#displayicon", "#requirement"});
        items = Sheet(MakeTable("1_studio", std::move(rows)), "Items");
    }

    /// Opens the menu for the slot, as the product menu does, with `served` serves of its category.
    void Open(SlotItem& slot, int served) {
        (*profile)[kChapter].SetServeCount(slot.category, served);
        // The product menu is initialised before the choice menu gets a reference to it, and
        // CallChoice comes last because it fills the rows from these sources.
        MenuMenuManager::Sources menuSources;
        menuSources.itemTable = items;
        menuSources.profile = profile;
        menuSources.chapter = kChapter;
        products->Init(menuSources);
        choice->SetSources(
            {items, profile, kChapter, Ref<MenuMenuManager>(*products), [this](std::string_view key) {
                 // A key without a text comes back unchanged, which lets tests expect
                 // "itemCategory_drinks" without listing it.
                 auto found = texts.find(std::string(key));
                 return found != texts.end() ? found->second : std::string(key);
             }});
        choice->Initialize();
        choice->CallChoice(slot);
    }

    // The helpers count rows from 1, like the button names, while the lists and IsItemAvailable
    // count from 0.
    Object& Button(int n) { return *choice->choiceButtons[size_t(n - 1)].Get(); }
    bool Enabled(const std::vector<Ref<UiImage>>& list, int n) { return list[size_t(n - 1)]->IsEnabled(); }
    bool Shown(const std::vector<Ref<Object>>& list, int n) { return list[size_t(n - 1)]->IsActiveSelf(); }
    bool BonusShown(int n, std::string_view bonus) {
        return choice->grids[size_t(n - 1)]->FindChild(bonus)->IsActiveSelf();
    }

    MenuChoiceMenu* choice = nullptr;
    // Created by a member initialiser, so it exists before the constructor body builds the first
    // choice menu.
    MenuMenuManager* products = world.CreateObject("TMLevel").AddComponent<MenuMenuManager>();
    std::shared_ptr<TMPlayerData> profile = std::make_shared<TMPlayerData>();
    Sheet items;
    std::map<std::string, std::string> texts = {
        {"itemUpgradeTitle_drinks", "Serve [AMOUNT] drinks"},
        {"itemUpgradeDesc", "[COUNT] of [AMOUNT] served, [AMOUNT] needed"}};
};

TEST_F(ChoiceMenuTest, ListsTheCategorysRowsWithLocksBonusesAndTheCurrentChoice) {
    Rows({{"coffee", "drinks", "coffee", "Tip Quick", "", ""},
          {"donut", "snacks", "donut", "Burn", "", ""},
          {"lemonade", "drinks", "lemonade", "", "", "5"},
          {"milkshake", "drinks", "milkshake", "", "", "10"}});
    SlotItem& urn = Slot("CoffeeUrn", "drinks");
    urn.itemId = "coffee";
    // Two serves meet neither the 5 of the lemonade nor the 10 of the milkshake, so the first
    // becomes the next to unlock and the second stays locked behind it.
    Open(urn, 2);

    EXPECT_EQ(choice->headerText->GetText(), "itemCategory_drinks");
    // The milkshake is the fourth table row but the third in the menu, because the donut's
    // category is filtered out and leaves no gap.
    EXPECT_EQ(choice->nameLabels[2]->GetText(), "itemName_milkshake");
    struct Expect {
        bool button, available, current, next, locked, bar;
    };
    const Expect expected[] = {
        {true, true, true, false, false, false},   // coffee: open and chosen
        {true, false, false, true, false, true},   // lemonade: the next to unlock
        {true, false, false, false, true, false},  // milkshake: locked behind it
        {false, false, false, false, false, false}, {false, false, false, false, false, false},
        {false, false, false, false, false, false},
    };
    for (int n = 1; n <= MenuChoiceMenu::kPositions; ++n) {
        const Expect& e = expected[n - 1];
        SCOPED_TRACE(n);
        EXPECT_EQ(Button(n).IsActiveSelf(), e.button);
        EXPECT_EQ(Enabled(choice->choiceImages, n), e.button);
        EXPECT_EQ(choice->IsItemAvailable(n - 1), e.available);
        EXPECT_EQ(Enabled(choice->selectedImages, n), e.current);
        if (!e.button)
            continue;
        EXPECT_EQ(Enabled(choice->unlockedImages, n), e.next);
        EXPECT_EQ(Enabled(choice->lockedImages, n), e.locked);
        EXPECT_EQ(Shown(choice->bars, n), e.bar);
        // An unavailable row keeps its icon, at half opacity.
        EXPECT_FLOAT_EQ(choice->choiceImages[size_t(n - 1)]->GetColor().a, e.available ? 1.f : 0.5f);
    }
    // The bar shows the serves made against those required: 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(choice->bars[1]->FindChild("Progress")->LocalScale().x, 0.4f);

    // Coffee's Tip and Quick show at its row and in the legend; Burn belongs to another category.
    EXPECT_TRUE(BonusShown(1, "Tip") && BonusShown(1, "Quick"));
    EXPECT_FALSE(BonusShown(1, "Burn") || BonusShown(1, "Spill") || BonusShown(2, "Tip"));
    // The flags follow the order of kBonusNames. The legend covers only bonuses found in the
    // listed category, so Burn stays off although the table contains it.
    const bool legend[] = {false, false, true, true};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Shown(choice->bonusList, k + 1), legend[k]) << MenuChoiceMenu::kBonusNames[size_t(k)];
}

TEST_F(ChoiceMenuTest, TheCurrentChoiceOfAGroupFollowsItsMainSlot) {
    Rows({{"plain", "burger", "bun beef"},
          {"cheese", "burger", "bun beef_cheddar"},
          {"fish", "burger", "bun cod"}});
    struct Case {
        std::string mainItem;
        bool forceEquals;
        std::vector<bool> marked;
    };
    // Without forceEquals the main item needs only to be a part of the row, so "beef" marks both
    // "bun beef" and "bun beef_cheddar". With it the whole row must match: "bun beef" joins to
    // "bun_beef", while the cheddar row has a part too many.
    const Case cases[] = {
        {"beef", false, {true, true, false}},
        {"bun_beef", true, {true, false, false}},
        {"cod", false, {false, false, true}},
    };
    for (const Case& c : cases) {
        // No table row has this category, so filling the slots leaves the main item as the case
        // sets it.
        SlotItem& main = Slot("Meat", "other");
        main.itemId = c.mainItem;
        SlotItem& bun = Slot("Bun", "burger", "burger");
        bun.mainGroupItem = Ref<SlotItem>(main);
        bun.forceEquals = c.forceEquals;
        // The same menu is opened again for each case, so a mark left over from the case before
        // would fail the check below.
        Open(bun, 0);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(Enabled(choice->selectedImages, n), c.marked[size_t(n - 1)])
                << c.mainItem << " row " << n;
        world.DestroyNow(main.GetObject());
        world.DestroyNow(bun.GetObject());
    }
}

TEST_F(ChoiceMenuTest, ALockedChoiceExplainsItselfAndAnOpenOneChangesTheSlot) {
    Rows({{"coffee", "drinks", "coffee"},
          {"lemonade", "drinks", "lemonade", "Quick", "lemonade", "5"},
          {"tea", "drinks", "tea"}});
    SlotItem& urn = Slot("CoffeeUrn", "drinks");
    urn.itemId = "coffee";
    SlotItem& kettle = Slot("TeaKettle", "drinks");
    kettle.itemId = "tea";
    Open(urn, 2);

    // The lemonade needs 5 serves and has 2, so the tap only fills the bubble. The title's key
    // ends in the slot's category, and every [AMOUNT] is replaced, not just the first.
    choice->ChoiceHandler(&Button(2));
    EXPECT_EQ(choice->bubbleTitle->GetText(), "Serve 5 drinks");
    EXPECT_EQ(choice->bubbleDesc->GetText(), "2 of 5 served, 5 needed");
    EXPECT_EQ(urn.itemId, "coffee");
    EXPECT_EQ(choice->changable.Get(), &urn);  // the menu stays open

    // Tea has no requirement but already sits in the kettle, so choosing it for the urn must not
    // leave it in both slots.
    choice->ChoiceHandler(&Button(3));
    EXPECT_EQ(urn.itemId, "tea");
    EXPECT_EQ(kettle.itemId, "coffee");  // the product menu swaps the two
    EXPECT_EQ(choice->changable.Get(), nullptr);
    EXPECT_TRUE(Button(3).FindChild("Selected")->IsActiveSelf());
    EXPECT_FALSE(Button(1).FindChild("Selected")->IsActiveSelf());
    Frame();
    EXPECT_EQ(world.FindByName("ChoiceMenuLeft"), nullptr);  // gone once its hide clips have played
}

TEST_F(ChoiceMenuTest, TapsWhileTheMenuSlidesOutAreIgnored) {
    Rows({{"coffee", "drinks", "coffee"},
          {"lemonade", "drinks", "lemonade", "", "", "5"},
          {"tea", "drinks", "tea"},
          {"soda", "drinks", "soda"}});
    struct Case {
        bool choose;  // the menu closes by a choice of tea, else by a tap beside it
        int secondTap;
    };
    // Row 2 is locked and would fill the bubble, row 4 is open and would change the slot, and row
    // 3 is the one just chosen.
    const Case cases[] = {{true, 2}, {true, 4}, {true, 3}, {false, 2}, {false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.choose ? "chosen" : "tapped beside") << ", then " << c.secondTap);
        // Closing removes the menu, so each case needs its own.
        Build();
        SlotItem& urn = Slot("CoffeeUrn", "drinks");
        urn.itemId = "coffee";
        // With no serves the lemonade is locked, so a tap on it that got through would show in the
        // bubble.
        Open(urn, 0);
        if (c.choose)
            choice->ChoiceHandler(&Button(3));
        else
            choice->ColliderClose();
        // Read after the first tap, so it holds tea after a choice and coffee after a tap beside
        // the menu.
        const std::string chosen = urn.itemId;
        choice->ChoiceHandler(&Button(c.secondTap));
        EXPECT_EQ(urn.itemId, chosen);
        EXPECT_EQ(choice->bubbleTitle->GetText(), "");
        // A second close during the slide must be harmless as well; the frame after it lets the
        // menu go before the next case.
        choice->ColliderClose();
        Frame();
        world.DestroyNow(urn.GetObject());
    }
}

TEST_F(ChoiceMenuTest, ButtonPositionsAndIconNames) {
    // A name gives its number less one, so "Choice6" is 5. Numbers outside 1 to 6, and names
    // without a number, give -1.
    const std::pair<const char*, int> positions[] = {{"Choice1", 0},  {"Choice6", 5},  {"Choice7", -1},
                                                     {"Choice0", -1}, {"ChoiceX", -1}, {"", -1}};
    for (const auto& [name, position] : positions)
        EXPECT_EQ(MenuChoiceMenu::PositionOf(name), position) << name;

    // A display icon wins outright. Without one the items are joined with underscores and a
    // "_disabled" ending is dropped, so "x y_disabled" gives "x_y".
    const std::tuple<const char*, const char*, const char*> icons[] = {
        {"lemonade", "lemon ade", "lemonade"}, {"", "x y_disabled", "x_y"}, {"", "bread jam", "bread_jam"}};
    for (const auto& [display, items, icon] : icons)
        EXPECT_EQ(MenuChoiceMenu::IconOf(display, items), icon) << items;
}

}  // namespace
}  // namespace nk::testing
