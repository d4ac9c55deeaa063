/*
 * Checks the hint pop-ups that the tutorial manager opens by name and records in the player's
 * profile. While a pop-up is shown, time stands still and a static flag is set; depending on its
 * type it also holds back stations, product slots or buttons. It closes on the event it waits for
 * or on Hide(), which gives back what was held and may open the next pop-up. The fixture supplies
 * the stations, the profile and a helper that lists pop-ups with the manager.
 */
#include "level/tutorial/TMButtonPopUp.h"
#include "level/tutorial/TMInGameTutorialManager.h"
#include "level/tutorial/TMInGameTutorialPopUp.h"
#include "level/tutorial/TMShopTutorialPopUp.h"

#include "actors/actions/ActionData.h"
#include "actors/actions/Controllable.h"
#include "actors/stations/Usable.h"
#include "level/core/TMLevel.h"
#include "level/products/SlotItem.h"
#include "profile/TMPlayerData.h"

#include "engine/input/Collider2D.h"
#include "engine/scene/World.h"
#include "engine/storage/TestFolders.h"
#include "engine/widgets/Selectable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nk::testing {
namespace {

/// A level with three stations (the middle one blocked from the start), a tutorial
/// manager reading a profile of its own, and pop-ups without animators, which close at once.
class TutorialTest : public ::testing::Test {
protected:
    // The profile is handed over before the first frame runs, so the manager never steps without
    // it.
    TutorialTest() {
        World::SetCurrent(&world);
        level = world.CreateObject("TMLevel").AddComponent<TMLevel>();
        for (const char* name : {"CoffeeUrn", "TeaKettle", "DonutCase"})
            stations.push_back(world.CreateObject(name).AddComponent<Usable>());
        stations[1]->isBlocked = true;
        profile = std::make_shared<TMPlayerData>();
        manager = world.CreateObject("Tutorials", &world.CreateObject("Ui"))
                      .AddComponent<TMInGameTutorialManager>();
        manager->profile = profile;
        Frame();
    }
    // `isHintOn` is static and outlives the world, so a test that ends with a pop-up open would
    // pass the flag on to the next one.
    ~TutorialTest() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
        TMInGameTutorialManager::isHintOn = false;
    }

    // The object's name is the key TryPlayTutorial() looks for, and the pop-up starts inactive, as
    // a hidden one should. Pass a derived type to test its own way of closing.
    template <typename T = TMInGameTutorialPopUp>
    T& PopUp(const std::string& name) {
        Object& object = world.CreateObject(name);
        T* popup = object.AddComponent<T>();
        object.SetActive(false);
        manager->popups.emplace_back(popup);
        return *popup;
    }

    // Raises the class-wide event directly, so no heroine or real action is needed for a pop-up to
    // hear of queued work.
    static void Queue(Usable* station) { Controllable::OnActionChainAddEv.Raise(station, ActionData{}); }

    std::vector<bool> Blocked() const {
        std::vector<bool> blocked;
        for (Usable* station : stations)
            blocked.push_back(station->isBlocked);
        return blocked;
    }

    void Frame() { world.Step(1.0 / 60); }

    World world;
    LogCapture log;
    TMLevel* level = nullptr;
    std::vector<Usable*> stations;
    std::shared_ptr<TMPlayerData> profile;
    TMInGameTutorialManager* manager = nullptr;
};

TEST_F(TutorialTest, APopUpShowsOncePerProfileAndOnlyWithHintsOn) {
    struct Case {
        bool hintsOn;
        std::vector<std::string> seen;
        std::string asked;
        bool shown;
        std::vector<std::string> hintsAfter;
    };
    // With hints off nothing is recorded, so the pop-up can still appear once they are switched
    // on. The last case starts with "" already in the list and ends with it twice, because the
    // empty name skips the check for seen ones.
    const std::vector<Case> cases{
        {true, {}, "Tutorial_Shop", true, {"Tutorial_Shop"}},
        {true, {"Tutorial_Shop"}, "Tutorial_Shop", false, {"Tutorial_Shop"}},
        // A name no pop-up carries is still recorded as seen.
        {true, {}, "Tutorial_Brawl", false, {"Tutorial_Brawl"}},
        {false, {}, "Tutorial_Shop", false, {}},
        // The empty name is never taken as seen.
        {true, {""}, "", false, {"", ""}},
    };
    TMInGameTutorialPopUp& shop = PopUp("Tutorial_Shop");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        profile->tutorial = c.hintsOn;
        profile->Hints = c.seen;
        EXPECT_EQ(manager->TryPlayTutorial(c.asked), c.shown);
        EXPECT_EQ(shop.GetObject().IsActiveSelf(), c.shown);
        EXPECT_EQ(profile->Hints, c.hintsAfter);
        // This also runs after the cases that showed nothing, so Hide() must cope with a pop-up
        // that is already hidden.
        shop.Hide();
    }
}

TEST_F(TutorialTest, WhileShownTimeStandsAndOnlyItsStationTakesWork) {
    TMInGameTutorialPopUp& popup = PopUp("Tutorial_cinema");
    popup.usableToClick = Ref<Usable>(stations[2]);
    // A scale other than 1 proves that closing restores the earlier value instead of setting
    // normal speed.
    world.SetTimeScale(0.5);

    ASSERT_TRUE(manager->TryPlayTutorial("Tutorial_cinema"));
    EXPECT_EQ(world.GetTime().timeScale, 0);
    EXPECT_TRUE(TMInGameTutorialManager::isHintOn);
    // The first station is blocked by the pop-up, the second was blocked from the start, and the
    // third is the one to click.
    EXPECT_EQ(Blocked(), (std::vector<bool>{true, true, false}));

    Queue(stations[0]);
    EXPECT_TRUE(popup.IsShown());
    Queue(stations[2]);
    EXPECT_FALSE(popup.IsShown());
    EXPECT_FALSE(popup.GetObject().IsActiveSelf());
    EXPECT_EQ(world.GetTime().timeScale, 0.5);
    EXPECT_FALSE(TMInGameTutorialManager::isHintOn);
    // The station blocked before the pop-up stays blocked.
    EXPECT_EQ(Blocked(), (std::vector<bool>{false, true, false}));
}

TEST_F(TutorialTest, TheNextPopUpFollowsUnlessSeenBefore) {
    for (bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "seen" : "new");
        // The pop-ups of the first round stay in the world. Without this the manager would hold
        // each name twice and could open an old one.
        manager->popups.clear();
        TMInGameTutorialPopUp& first = PopUp("Tutorial_MovieSet");
        TMInGameTutorialPopUp& next = PopUp("Tutorial_MovieSetDirector");
        first.nextPopUp = "Tutorial_MovieSetDirector";
        profile->Hints =
            seen ? std::vector<std::string>{"Tutorial_MovieSetDirector"} : std::vector<std::string>{};
        ASSERT_TRUE(manager->TryPlayTutorial("Tutorial_MovieSet"));
        // Hiding the first pop-up is what opens the next. If that one is already among the seen
        // hints the chain ends here, and the flag has to drop as well.
        first.Hide();
        EXPECT_EQ(next.IsShown(), !seen);
        EXPECT_EQ(TMInGameTutorialManager::isHintOn, !seen);
        next.Hide();
    }
}

TEST_F(TutorialTest, TheShopPopUpLocksTheSlotsAndClosesOnTheUpgradePane) {
    Object& slotObject = world.CreateObject("Slot_Drinks");
    slotObject.AddComponent<SlotItem>()->itemId = "coffee";
    // The slot takes clicks through this collider, so switching it off is how the pop-up locks the
    // slot.
    Collider2D* collider = slotObject.AddComponent<BoxCollider2D>();
    TMShopTutorialPopUp& popup = PopUp<TMShopTutorialPopUp>("Tutorial_Shop");
    Frame();

    ASSERT_TRUE(manager->TryPlayTutorial("Tutorial_Shop"));
    EXPECT_FALSE(collider->IsEnabled());
    // Queued work does not close this pop-up; it waits for the upgrade mode event raised below.
    Queue(stations[0]);
    EXPECT_TRUE(popup.IsShown());
    TMLevel::OnUpgradeMode.Raise();
    EXPECT_FALSE(popup.IsShown());
    EXPECT_TRUE(collider->IsEnabled());
}

TEST_F(TutorialTest, TheButtonPopUpLeavesOneButtonAndFreesEveryShopObjectAfter) {
    Button* kept = world.CreateObject("Next").AddComponent<Button>();
    Button* other = world.CreateObject("Pause").AddComponent<Button>();
    Object& shopObject = world.CreateObject("CoffeeUrnUpgradable");
    Collider2D* collider = shopObject.AddComponent<BoxCollider2D>();
    // Unlike stations, which keep an earlier block, listed shop objects are all switched on when
    // the pop-up closes, so this collider ends enabled although it began disabled.
    collider->SetEnabled(false);  // switched off before the pop-up
    level->listOfUpgradables.emplace_back(collider);
    TMButtonPopUp& popup = PopUp<TMButtonPopUp>("Tutorial_Entertainer");
    popup.button = Ref<Button>(kept);
    Frame();

    ASSERT_TRUE(manager->TryPlayTutorial("Tutorial_Entertainer"));
    EXPECT_TRUE(kept->Interactable());
    EXPECT_FALSE(other->Interactable());
    EXPECT_EQ(Blocked(), (std::vector<bool>{false, true, false}));  // stations only on request
    popup.Hide();
    EXPECT_TRUE(other->Interactable());
    EXPECT_TRUE(collider->IsEnabled());
}

}  // namespace
}  // namespace nk::testing
