/*
 * Drives the tutorial's actions on host objects and checks what they do to the timeline, the
 * blocked stations and the Tutorial instance. The table-driven tests run their cases in one shared
 * world, so a pass has to clear its tutorial or stations and run a frame before the next begins.
 * Handles stand in for references wherever an action may be destroyed by the frames in between.
 */
#include "actors/stations/PickActions.h"

#include "game/level/tutorial/TutorialFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace nk::testing {
namespace {

class TutorialActionsTest : public TutorialWorld {
protected:
    /// An action of class T on a fresh object "Host", with `item` as its "#item".
    template <typename T>
    T& Host(const std::string& item = "") {
        auto* action = world.CreateObject("Host").AddComponent<T>();
        action->aData.id = "entry";
        action->aData.item = item;
        return *action;
    }
};

TEST_F(TutorialActionsTest, OnlyTheOffersFirstAnswerCounts) {
    struct Case {
        const char* name;
        std::vector<bool> answers;  // true: Yes
        bool tutorialRuns;
        int skips;
    };
    const std::vector<Case> cases = {
        {"yes", {true}, true, 0},
        {"no", {false}, false, 1},
        {"yes, then no while it closes", {true, false}, true, 0},
        {"no, then yes while it closes", {false, true}, false, 1},
        {"no twice", {false, false}, false, 1},
    };
    int skips = 0;
    // The handler writes to a local through a reference, so the event is cleared at the end of the
    // test, before that local goes out of scope.
    ActionTutorialStart::OnTutorialSkip.Subscribe(nullptr, [&skips] { ++skips; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skips = 0;
        level->currentTimelineType = TimelineType::Intro;
        // Stopped first, so that a running timeline after the answers can only come from the
        // offer.
        level->TimelineStop();
        auto& offer = Host<ActionTutorialStart>("TL_05");
        for (bool yes : c.answers)
            yes ? offer.OnYes() : offer.OnNo();
        // Read before a frame has run: the answer restarts the timeline at once, while the
        // Tutorial and the timeline type are checked two frames later.
        EXPECT_TRUE(level->IsTimelineOn());
        Frame();
        Frame();
        EXPECT_EQ(bool(Tutorial::Instance), c.tutorialRuns);
        EXPECT_EQ(level->currentTimelineType, c.tutorialRuns ? TimelineType::Gameplay : TimelineType::Intro);
        EXPECT_EQ(skips, c.skips);
        // A tutorial left from a "yes" case would still be the instance in the following "no" case
        // and fail its check.
        for (Tutorial* tutorial : world.FindAll<Tutorial>())
            world.Destroy(tutorial->GetObject());
        Frame();
    }
    ActionTutorialStart::OnTutorialSkip.Clear();
}

TEST_F(TutorialActionsTest, AForcedClickEndsOnceOnAQualifyingCompletion) {
    struct Case {
        const char* name;
        std::function<Component*(Object&)> make;
        int customersServed;
        bool ends;
    };
    // The two payment rows differ only in the number served: 1 ends the forced click, 0 leaves it
    // waiting.
    const std::vector<Case> cases = {
        {"pick", [](Object& o) { return o.AddComponent<ActionPickItem>(); }, 0, true},
        {"delivery", [](Object& o) { return o.AddComponent<ActionDeliverItem>(); }, 0, true},
        {"cleaning", [](Object& o) { return o.AddComponent<ActionCleanTable>(); }, 0, true},
        {"payment that served one", [](Object& o) { return o.AddComponent<ActionCashRegister>(); }, 1, true},
        {"payment that served nobody", [](Object& o) { return o.AddComponent<ActionCashRegister>(); }, 0,
         false},
        {"a customer's wait", [](Object& o) { return o.AddComponent<ActionSimple>(); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Usable& grill = AddStation("Grill");
        Usable& shelf = AddStation("Shelf", "Shelves");
        Usable& other = AddStation("Other");
        for (Usable* usable : {&grill, &shelf, &other})
            usable->isBlocked = true;
        level->TimelinePlay();

        // The item names the shelf by AddStation's second argument, "Shelves", not by its object
        // name "Shelf".
        auto& click = Host<ActionTutorialForceClick>("Shelves");
        Ref<ActionTutorialForceClick> alive(&click);
        // Taken now because the click may already be destroyed when the clean-up needs its host.
        Object& host = click.GetObject();
        click.Fire();
        EXPECT_TRUE(grill.isBlocked);
        EXPECT_FALSE(shelf.isBlocked);
        EXPECT_EQ(click.EnabledUsable(), &shelf);
        EXPECT_FALSE(level->IsTimelineOn());

        int services = 0;
        // Only events sent by this click are counted. The handler compares addresses and never
        // reads the click itself.
        Action::OnActionServiceEv.Subscribe(&click,
                                            [&services, &click](Component* sender, const EventTable&) {
                                                services += sender == &click ? 1 : 0;
                                            });
        Component* done = c.make(world.CreateObject("Worker"));
        EventTable table;
        table.Set("customersserved", c.customersServed);
        Action::OnActionCompleteEv.Raise(done, table);
        // No frame runs between the two raises, so the click still exists for the second one and
        // has to ignore it: one service, not two.
        Action::OnActionCompleteEv.Raise(done, table);  // a second one in the same frame
        EXPECT_EQ(services, c.ends ? 1 : 0);
        Frame();
        Frame();
        EXPECT_EQ(level->IsTimelineOn(), c.ends);
        // An ended click blocks its station again; one that is still waiting leaves it open.
        EXPECT_EQ(shelf.isBlocked, c.ends);
        EXPECT_EQ(!alive, c.ends);

        for (Object* object :
             {&grill.GetObject(), &shelf.GetObject(), &other.GetObject(), &host, &done->GetObject()})
            world.Destroy(*object);
        Frame();
    }
}

TEST_F(TutorialActionsTest, TheEndStopsTheTutorialAndAForcedRestockWaitsForTheNextQueuedWork) {
    Usable& crate = AddStation("CupCrate");
    Usable& grill = AddStation("Grill");
    Tutorial& tutorial = Start();
    EXPECT_TRUE(crate.isBlocked);

    auto& restock = Host<ActionForceStock>("CupCrate");
    restock.Fire();
    EXPECT_FALSE(crate.isBlocked);
    EXPECT_TRUE(grill.isBlocked);
    EXPECT_NE(tutorial.CurrentResolver(), nullptr);
    Queue(grill);  // any queued work ends the step
    // The work was queued at the grill, yet the crate is the one blocked again: the forced restock
    // ends on work at another station too.
    EXPECT_TRUE(crate.isBlocked);
    EXPECT_TRUE(tutorial.CurrentResolver()->HasEnded());

    auto& end = Host<ActionTutorialEnd>();
    end.Fire();
    EXPECT_TRUE(end.IsFinished());
    // The action is finished as soon as it fires, but the Tutorial instance is only expected to be
    // gone after a frame, with the blocks on both stations lifted.
    Frame();
    EXPECT_FALSE(Tutorial::Instance);
    EXPECT_FALSE(crate.isBlocked);
    EXPECT_FALSE(grill.isBlocked);
}

}  // namespace
}  // namespace nk::testing
