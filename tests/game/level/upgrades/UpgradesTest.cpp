/*
 * Follows a shop upgrade from its purchase to its effect on play. The upgrade window takes the
 * price from the current profile's money and stores the shop object's name in the profile's list;
 * linking a station and starting play turn that list into bonuses, sprites and colliders. Each
 * test fills the room with stations, adds a window where it needs one, and runs frames before
 * using them. Money and purchases live in the profile, outside the room, so tests that loop over
 * cases reset them along with the room.
 */
#include "game/core/SheetFixture.h"
#include "game/level/LevelFixture.h"
#include "game/profile/ProfileTestSupport.h"

#include "actors/actions/EventTable.h"
#include "actors/characters/Character.h"
#include "actors/service/ServiceUpgrades.h"
#include "actors/stations/Usable.h"
#include "engine/input/Collider2D.h"
#include "engine/storage/Preferences.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "level/products/MenuMenuManager.h"
#include "level/upgrades/DisableColliderInShop.h"
#include "level/upgrades/RegisterUpgrades.h"
#include "level/upgrades/Upgradable.h"
#include "level/upgrades/UpgradableLinker.h"
#include "level/upgrades/UpgradeBonuses.h"
#include "level/upgrades/UpgradeMenu.h"
#include "profile/PlayerProfile.h"
#include "ui/hud/HUD.h"

#include <algorithm>

namespace nk::testing {
namespace {

/// A level in its shop with a current profile, an Upgrade table and a room in which
/// stations and their shop objects are set up by the tests. The upgrade window, when
/// made, has the parts its code looks up.
class UpgradesTest : public LevelFixture {
protected:
    UpgradesTest() {
        world.SetService<Preferences>(&preferences);
        InstallGameFactory();
        // The level made a profile store before the preferences were there.
        if (PlayerProfile* early = PlayerProfile::InstanceIfAny())
            world.DestroyNow(early->GetObject());
        balance->SetEnabled(false);
        // The early store is gone by now, so Instance() gives one that has the preferences behind
        // it. Ann has to be created and selected before Current() is asked for her data.
        PlayerProfile::Instance()->CreateProfile("Ann");
        PlayerProfile::Instance()->SelectProfile("Ann");
        player = TMPlayerData::Current();
        // The first row holds the column names. The tests pick their money around these two costs,
        // 150 for the urn and 200 for the radio.
        balance->upgradeSheet = Sheet(MakeTable("Upgrade", {{"#id", "#image", "#cost"},
                                                            {"urn", "upgrade_urn", "150"},
                                                            {"radio", "upgrade_radio", "200"}}),
                                      "BalanceSheet");
        level->menuMenuManager = level->GetObject().AddComponent<MenuMenuManager>();
    }
    // The world belongs to a base class and so outlives the members declared here, preferences
    // included. InstanceIfAny is asked rather than Instance so that no store is made just to be
    // destroyed.
    ~UpgradesTest() override {
        // The profile store flushes into the preferences, which go before the world.
        if (PlayerProfile* profiles = PlayerProfile::InstanceIfAny())
            world.DestroyNow(profiles->GetObject());
    }

    /// A station "<name>" with looks under "Sprites" and the bonus T, and its shop
    /// object "<name>Upgradable" beside it, both in the room.
    template <typename T>
    T& Station(const std::string& name, const std::string& id) {
        Object& station = world.CreateObject(name, room);
        // Kept inactive while it is put together, so that whatever runs on activation finds the
        // sprites, the bonus, the linker and the shop object all in place.
        station.SetActive(false);
        Object& sprites = world.CreateObject("Sprites", &station);
        world.CreateObject("Normal", &sprites);
        world.CreateObject("Upgraded", &sprites).SetActive(false);
        station.AddComponent<BoxCollider2D>();
        auto* bonus = station.AddComponent<T>();
        station.AddComponent<UpgradableLinker>();
        // The suffixed name does double duty: Shop() finds the object by it, and the same text,
        // such as "UrnUpgradable", is what the profile's purchase list holds.
        Object& shop = world.CreateObject(name + Upgradable::kNameSuffix, room);
        shop.AddComponent<BoxCollider2D>();
        world.CreateObject("Normal", &shop);
        world.CreateObject("Upgraded", &shop).SetActive(false);
        auto* upgradable = shop.AddComponent<Upgradable>();
        upgradable->upgradableId = id;
        // Both label objects are called "Label" and lie directly in the room, so tests reach them
        // through the two references and not by name.
        for (Ref<Object>* label : {&upgradable->labelOn, &upgradable->labelOff}) {
            Object& tag = world.CreateObject("Label", room);
            *label = Ref<Object>(tag);
        }
        station.SetActive(true);
        return *bonus;
    }

    // Searches the present room only, so Station() must have been called with the same name since
    // that room was made. The same holds for Linker().
    Upgradable& Shop(const std::string& name) {
        return *room->FindChild(name + Upgradable::kNameSuffix)->GetComponent<Upgradable>();
    }
    UpgradableLinker& Linker(const std::string& name) {
        return *room->FindChild(name)->GetComponent<UpgradableLinker>();
    }

    UpgradeMenu& Window() {
        Object& window = world.CreateObject("UpgradeWindow", room);
        // The menu component is added last and to an inactive window, so that the buttons and
        // texts exist before activation lets the menu look for them. The window is a child of the
        // room and goes when the room is destroyed.
        window.SetActive(false);
        Object& buy = world.CreateObject("UpgradeBtn", &window);
        buy.AddComponent<Button>();
        world.CreateObject("Text", &buy).AddComponent<Text>()->SetOutline(Color::Black(), 2);
        world.CreateObject("UpgradeExit", &window).AddComponent<Button>();
        Object& desc = world.CreateObject("DescLayout", &window);
        world.CreateObject("UpgradeName", &desc).AddComponent<Text>();
        world.CreateObject("UpgradeDesc", &desc).AddComponent<Text>();
        Object& mask = world.CreateObject("Mask", &window);
        world.CreateObject("UpgradeCost", &world.CreateObject("CostPanel", &mask)).AddComponent<Text>();
        auto* menu = window.AddComponent<UpgradeMenu>();
        window.SetActive(true);  // the window switches itself off at once
        return *menu;
    }

    // Gives a reference into the current profile's data, so clearing or assigning it changes what
    // the profile counts as bought.
    std::vector<std::string>& Bought() { return (*player)[1].Upgrades; }

    Preferences preferences{folder.Path() / "preferences.xml"};
    std::shared_ptr<TMPlayerData> player;
    // Exists before the constructor's body runs. Tests with several rounds destroy it and store a
    // new one here; references to stations, shops or windows of the old room must not be used
    // after that.
    Object* room = &world.CreateObject("Room");
};

TEST_F(UpgradesTest, TheWindowSellsOnlyWhatTheMoneyCoversAndChargesOnce) {
    // Measured against the urn's cost of 150: 149 is one short, 150 is just enough and leaves 0,
    // and 400 leaves 250. A second charge in the last case would show as 100.
    struct Case {
        int money;
        bool sold;
        int left;
    } cases[] = {{149, false, 149}, {150, true, 0}, {400, true, 250}};
    for (const Case& c : cases) {
        room->SetActive(true);
        // The profile outlasts the room, so without this the third round would begin with the urn
        // already bought in the second.
        Bought().clear();
        player->money = c.money;
        Station<UpgradeBonusSpeed>("Urn", "urn");
        UpgradeMenu& window = Window();
        Frame();
        Frame();
        Upgradable& shop = Shop("Urn");
        level->ActivateUpgradeMode();
        // The window opens even when the money is short; it is the button that tells the
        // difference, not the click on the shop object.
        shop.MouseUpHandler();
        ASSERT_EQ(window.CurrentUpgradable(), &shop) << c.money;
        EXPECT_EQ(window.UpgradeButton()->Interactable(), c.sold) << c.money;
        // Called directly, whatever the button's state, so with 149 the handler itself has to
        // refuse the sale.
        window.UpgradeBtnHandler();
        window.UpgradeBtnHandler();  // a second click while the window folds away
        EXPECT_EQ(player->money, c.left) << c.money;
        EXPECT_EQ(shop.isUpgraded, c.sold) << c.money;
        EXPECT_EQ(std::count(Bought().begin(), Bought().end(), "UrnUpgradable"), c.sold ? 1 : 0) << c.money;
        window.ExitBtnHandler();
        EXPECT_EQ(window.CurrentUpgradable(), nullptr);
        EXPECT_EQ(player->money, c.left) << c.money;
        world.DestroyNow(*room);
        // The list hangs on the level and not on the room, so it is emptied by hand to keep
        // entries of the destroyed room out of the next round.
        level->listOfUpgradables.clear();
        room = &world.CreateObject("Room");
    }
}

TEST_F(UpgradesTest, ThePurchaseIsStoredOnceAndTheOtherLabelsFollowTheMoney) {
    // Enough for either upgrade but not for both, which cost 350 together. Buying the urn leaves
    // 150, and that has to turn the radio's label although nobody touched the radio.
    player->money = 300;
    Station<UpgradeBonusSpeed>("Urn", "urn");
    Station<UpgradeBonusPatience>("Radio", "radio");
    UpgradeMenu& window = Window();
    Frame();
    Frame();
    int named = 0;
    // Subscribed before the purchase, so that the count covers both clicks on the urn and must
    // still end at 1.
    Upgradable::OnUpgradeName.Subscribe(room, [&](const std::string&) { ++named; });
    level->ActivateUpgradeMode();
    Upgradable& radio = Shop("Radio");
    EXPECT_TRUE(radio.labelOn->IsActiveSelf());
    Shop("Urn").MouseUpHandler();
    window.UpgradeBtnHandler();
    // 150 left no longer covers the radio's 200.
    EXPECT_FALSE(radio.labelOn->IsActiveSelf());
    EXPECT_TRUE(radio.labelOff->IsActiveSelf());
    EXPECT_FALSE(Shop("Urn").labelOn->IsActiveSelf());
    // Buying the same name again: OnUpgrade only, no second entry and no name event.
    Upgradable& urn = Shop("Urn");
    urn.MouseUpHandler();  // bought: no longer clickable
    EXPECT_EQ(window.CurrentUpgradable(), nullptr);
    EXPECT_EQ(named, 1);
    EXPECT_EQ(Bought(), std::vector<std::string>{"UrnUpgradable"});
}

TEST_F(UpgradesTest, NoWindowOpensOutsideTheShop) {
    player->money = 1000;
    Station<UpgradeBonusSpeed>("Urn", "urn");
    UpgradeMenu& window = Window();
    Frame();
    Frame();
    level->ActivateUpgradeMode();
    // Upgrade mode is switched on first and the money is ample, which leaves the timeline type as
    // the one thing that can keep the window shut.
    level->currentTimelineType = TimelineType::Gameplay;
    Shop("Urn").MouseUpHandler();
    EXPECT_FALSE(window.isVisible);
    EXPECT_EQ(window.CurrentUpgradable(), nullptr);
}

TEST_F(UpgradesTest, BonusesAreOnExactlyWhileBoughtHoweverOftenPlayStarts) {
    for (bool bought : {false, true}) {
        // Set before the station is built, because the first frame already links the station with
        // its purchase and gives the bonus, ahead of any ApplyUpgrades().
        Bought() = bought ? std::vector<std::string>{"UrnUpgradable"} : std::vector<std::string>{};
        room->SetActive(true);
        UpgradeBonusSpeed& speed = Station<UpgradeBonusSpeed>("Urn", "urn");
        Frame();
        EXPECT_EQ(speed.GetBonus(), bought ? 0.5f : 0.f) << "linked, bought " << bought;
        // Play is started twice to show that the bonus is set and not added up: a sum would read
        // 1.0 after the second start instead of 0.5.
        for (int start = 0; start < 2; ++start) {
            level->ApplyUpgrades();
            EXPECT_EQ(speed.GetBonus(), bought ? 0.5f : 0.f)
                << "play start " << start << ", bought " << bought;
            EXPECT_EQ(Linker("Urn").isUpgraded, bought);
            // Once play starts the shop object is hidden, whether or not its upgrade was bought;
            // the station itself then shows the right look.
            EXPECT_FALSE(Shop("Urn").GetObject().IsActiveSelf());
        }
        Object* sprites = world.FindByName("Urn")->FindChild("Sprites");
        EXPECT_EQ(sprites->FindChild("Upgraded")->IsActiveSelf(), bought);
        EXPECT_EQ(sprites->FindChild("Normal")->IsActiveSelf(), !bought);
        world.DestroyNow(*room);
        level->listOfUpgradables.clear();
        room = &world.CreateObject("Room");
    }
}

TEST_F(UpgradesTest, TheShopHidesTheStationsLooksUntilPlayStarts) {
    Station<UpgradeBonusSpeed>("Urn", "urn");
    Frame();
    Frame();
    Object* normal = world.FindByName("Urn")->FindChild("Sprites/Normal");
    // During the shop phase the shop object stands in for the station, so the station's own look
    // and collider are off. Nothing is bought here, hence it is the Normal look that
    // ApplyUpgrades() brings back.
    EXPECT_FALSE(normal->IsActiveSelf());
    EXPECT_FALSE(world.FindByName("Urn")->GetComponent<BoxCollider2D>()->IsEnabled());
    EXPECT_TRUE(Shop("Urn").GetObject().IsActive());
    level->ApplyUpgrades();
    EXPECT_TRUE(normal->IsActiveSelf());
    EXPECT_TRUE(world.FindByName("Urn")->GetComponent<BoxCollider2D>()->IsEnabled());
}

TEST_F(UpgradesTest, EveryBonusReachesWhatReadsIt) {
    Bought() = {"UrnUpgradable",  "RadioUpgradable", "SkatesUpgradable",
                "TillUpgradable", "IronUpgradable",  "KettleUpgradable"};
    UpgradeBonusSpeed& speed = Station<UpgradeBonusSpeed>("Urn", "urn");
    Usable* urn = world.FindByName("Urn")->AddComponent<Usable>();
    // Set before the first frame, so the bonus is already marked as global when it is applied and
    // GlobalBonus() can find it.
    Station<UpgradeBonusPatience>("Radio", "radio").isGlobal = true;
    Station<UpgradeBonusWalkingSpeed>("Skates", "skates");
    Station<UpgradeBonusTips>("Till", "till");
    Station<UpgradeBonusLessSpill>("Iron", "iron");
    Usable* iron = world.FindByName("Iron")->AddComponent<Usable>();
    UpgradeBonusAutoStock& autoStock = Station<UpgradeBonusAutoStock>("Kettle", "kettle");
    Frame();
    // The walker appears only after the bonuses have been applied, under the name the level gives
    // its playable character. The second frame lets it pick up a walking bonus that was there
    // before it.
    Object& heroine = world.CreateObject(level->playableCharacter, room);
    auto* walker = heroine.AddComponent<Character>();
    Frame();
    EXPECT_FLOAT_EQ(urn->GetUpgradeBonusValue(), speed._pickTimeMultiplier);
    EXPECT_FLOAT_EQ(UpgradeBonusPatience::GlobalBonus(world), UpgradeBonusPatience::kGlobalBonus);
    EXPECT_FLOAT_EQ(walker->_walkingSpeedBonus, 0.2f);
    EXPECT_FLOAT_EQ(UpgradeBonusTips::TotalBonus(world), 10);
    EXPECT_TRUE(UpgradeBonusLessSpill::StopsFailing(*iron));
    EXPECT_EQ(autoStock.GetBonus(), 1);

    // Nothing bought: every reader finds nothing.
    Bought().clear();
    // Emptying the profile's list is not enough, since each shop object carries its own isUpgraded
    // flag. Both are reset before ApplyUpgrades() is asked to withdraw the bonuses.
    for (Upgradable* shop : world.FindAll<Upgradable>())
        shop->isUpgraded = false;
    level->ApplyUpgrades();
    EXPECT_EQ(urn->GetUpgradeBonusValue(), 0);
    EXPECT_EQ(UpgradeBonusPatience::GlobalBonus(world), 0);
    EXPECT_EQ(UpgradeBonusTips::TotalBonus(world), 0);
    EXPECT_FALSE(UpgradeBonusLessSpill::StopsFailing(*iron));
    EXPECT_EQ(autoStock.GetBonus(), 0);
    EXPECT_EQ(UpgradeBonusWalkingSpeed::TotalBonus(world), 0);
}

TEST_F(UpgradesTest, ThePanesSwitchOnlyWhenTheyChange) {
    Station<UpgradeBonusSpeed>("Urn", "urn");
    UpgradeMenu& window = Window();
    Frame();
    Frame();
    Upgradable& urn = Shop("Urn");
    MenuMenuManager& slots = *level->menuMenuManager;
    int upgradeModes = 0;
    TMLevel::OnUpgradeMode.Subscribe(room, [&] { ++upgradeModes; });

    level->MenuBtnHandler(false);  // the product pane is shown already
    EXPECT_FALSE(urn.IsUpgradeModeActive());
    level->ShopBtnHandler(false);
    EXPECT_TRUE(urn.IsUpgradeModeActive());
    EXPECT_FALSE(slots.slotItemsState);
    player->money = 1000;
    urn.MouseUpHandler();
    level->ShopBtnHandler(false);  // the window is open
    // Two calls of ShopBtnHandler but one event: the second call came while the pane was up and
    // the window open, and must not restart the mode.
    EXPECT_EQ(upgradeModes, 1);
    level->MenuBtnHandler(false);
    EXPECT_TRUE(slots.slotItemsState);
    EXPECT_FALSE(urn.IsUpgradeModeActive());
    // Going back to the products also closes an upgrade window that was left open.
    EXPECT_FALSE(window.GetObject().IsActiveSelf());
}

TEST_F(UpgradesTest, TheHudsToggleOpensNoPaneOutsideTheShop) {
    Station<UpgradeBonusSpeed>("Urn", "urn");
    HUD* hud = world.CreateObject("HUD").AddComponent<HUD>();
    Frame();
    Frame();
    level->currentTimelineType = TimelineType::Gameplay;
    hud->ChangeShopState(true);
    EXPECT_FALSE(Shop("Urn").IsUpgradeModeActive());
    level->currentTimelineType = TimelineType::Edit;
    // Goes through false first, so that the true after it is a real change and not a repeat of the
    // call made during play.
    hud->ChangeShopState(false);
    hud->ChangeShopState(true);
    EXPECT_TRUE(Shop("Urn").IsUpgradeModeActive());
}

TEST_F(UpgradesTest, AColliderKeptOffInTheShopComesBackAtTheNextTimeline) {
    Object& thing = world.CreateObject("Thing", room);
    auto* box = thing.AddComponent<BoxCollider2D>();
    thing.AddComponent<DisableColliderInShop>();
    Frame();
    EXPECT_FALSE(box->IsEnabled());
    EventTable args;
    args.Set("timelineType", "Gameplay");
    // The event is raised by hand with its type in the table; the component reacts to that alone,
    // as the level's own timeline field is not touched here.
    TMLevel::OnTimelineStart.Raise(level, args);
    Frame();
    EXPECT_TRUE(box->IsEnabled());
    // The component works once: after handing the collider back it removes itself from the object.
    EXPECT_EQ(thing.GetComponent<DisableColliderInShop>(), nullptr);
}

}  // namespace
}  // namespace nk::testing
