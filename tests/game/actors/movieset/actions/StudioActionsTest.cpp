/*
 * Exercises the movie set's actions in a simulated world: taking photos, the make-up artist's
 * poses, telling artists to leave, and switching the set on and off. Each test fires actions on
 * characters or plain objects, advances time with Frame or Run, and then reads the result from
 * served names, the action's own data or the controller. The artist tests share one make-up table,
 * whose state id is rewritten in place to play the part of its state machine. Static events are
 * heard through the fixture's recorder.
 */
#include "game/actors/movieset/actions/MovieSetActionsFixture.h"

#include <functional>

namespace nk::testing {
namespace {

class StudioActionsTest : public SetActionsWorld {
protected:
    StudioActionsTest() {
        // A sheet with a single state row, whose id is the one Table() uses as initState. The id
        // "makeUp" has no row here; tests only write it into the live state.
        balance->usableStateSheet =
            Sheet(MakeTable("UsableState", {{"#id", "#type", "#duration", "#item", "#onClickAction"},
                                            {"tableRequireClient", "ServedCountingState", "", "", ""}}),
                  "BalanceSheet");
    }

    /// The make-up table in its only state, waiting for a client; tests switch the
    /// state's id as the table's machine would.
    Usable& Table() {
        Object& root = world.CreateObject("MakeUpTable");
        root.SetTag("TableMakeUp");
        // The root stays inactive until the container, the initial state and the head node are
        // wired, so the table becomes active complete. The Frame() after activation gives it time
        // to enter its state, which SetTableState needs because it dereferences currentState.
        root.SetActive(false);
        Object& container = world.CreateObject("Nodes", &root);
        auto* table = root.AddComponent<Usable>();
        table->nodeContainer = &container;
        table->initState = "tableRequireClient";
        auto* head = world.CreateObject("MakeUpTable_head", &container).AddComponent<NodeUsable>();
        head->usable = table;
        table->nodeNPC = head;
        root.SetActive(true);
        Frame();
        return *table;
    }

    ActionMakeUpArtist& Artist(const std::string& name) {
        // The duration of 999 far outlasts the time a test runs, so an artist that goes away does
        // so for another reason than its own timer.
        return Fired<ActionMakeUpArtist>(AddCustomer(name).GetObject(), Data("actionMakeUp", "999"));
    }

    // Renames the current state without a transition, so no state is left or entered; only code
    // that compares the id sees a change.
    static void SetTableState(Usable& table, const char* id) { table.currentState->id = id; }
};

TEST_F(StudioActionsTest, APhotoServesEveryFiredRequestOfThePhotoIdAndNoOther) {
    std::vector<std::string> served;
    Action::OnActionServiceEv.Subscribe(&recorder, [&](Component* sender, const EventTable&) {
        served.push_back(sender->GetObject().Name());
    });
    for (const char* name : {"Ann", "Ben"})
        Fired<ActionRequirePhoto>(AddCustomer(name).GetObject(), Data("actionRequirePhoto", "30", "", "yes"));
    // Walker has the same action id, but the action is merely added and given data, not fired, so
    // the photo must pass it by. Star is fired but carries a different id.
    AddCustomer("Walker").GetObject().AddComponent<ActionRequirePhoto>()->aData = Data("actionRequirePhoto");
    Fired<ActionRequirePhoto>(AddCustomer("Star").GetObject(),
                              Data("actionRequirePhotoStar", "30", "", "yes"));

    // Timeout() is called directly, so the photo is taken at once without running its time.
    Fired<ActionTakePhoto>(Heroine(), Data("actionTakePhoto")).Timeout();
    EXPECT_EQ(served, (std::vector<std::string>{"Ann", "Ben"}));
}

TEST_F(StudioActionsTest, TheArtistWorksWhileTheTableMakesUpAndSitsOtherwise) {
    Usable& table = Table();
    ActionMakeUpArtist& artist = Artist("Mia");
    artist.aData.emot = "idle";
    struct Step {
        const char* state;
        const char* emot;
    };
    // The order matters. The first row shows that a table which has not yet made anybody up leaves
    // "idle" alone; "make_up_sit" is due only after a "makeUp" row. The repeated row checks that a
    // second frame in the same state changes nothing.
    const Step steps[] = {{"tableRequireClient", "idle"},
                          {"makeUp", "makeup"},
                          {"makeUp", "makeup"},
                          {"tableRequireClient", "make_up_sit"},
                          {"makeUp", "makeup"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        SetTableState(table, step.state);
        Frame();
        EXPECT_EQ(artist.aData.emot, step.emot);
    }
}

TEST_F(StudioActionsTest, ArtistsToldToLeaveGoOnceTheirTableIsFreeAndLaterArtistsStay) {
    Usable& table = Table();
    // Sends the signal from a fresh object and checks that its action is gone after one frame, so
    // an artist added later cannot be reached by it.
    auto leaveAfter = [&] {
        Object& signal = world.CreateObject("Signal");
        signal.AddComponent<ActionLeaveAfter>()->aData = Data("actionLeaveAfter");
        Frame();
        EXPECT_TRUE(signal.GetComponents<Action>().empty());
    };
    leaveAfter();  // nobody to tell yet
    ActionMakeUpArtist& artist = Artist("Mia");
    Object& mia = artist.GetObject();
    EXPECT_FALSE(artist.forceLeave);

    // With a client seated the artist is only marked by forceLeave; its ActionDestroy has to wait
    // until the client is destroyed and the table is free.
    Character& client = Seat("Client", table);
    Run(0.2);
    leaveAfter();
    EXPECT_TRUE(artist.forceLeave);
    Run(0.5);
    EXPECT_FALSE(mia.GetComponent<ActionDestroy>()) << "the table is not free";

    world.Destroy(client.GetObject());
    Run(0.2);
    EXPECT_TRUE(mia.GetComponent<ActionDestroy>());
}

TEST_F(StudioActionsTest, TheSetSwitchesOnAndOffWhenTheSwitchCompletes) {
    MovieSetController& controller = AddSet();
    struct Case {
        const char* name;
        std::function<Action&(Object&)> make;
        bool before;
        bool after;
    };
    const Case cases[] = {
        {"on", [&](Object& o) -> Action& { return Fired<ActionEnableMovieSet>(o, Data("actionSetOn", "1")); },
         false, true},
        {"off",
         [&](Object& o) -> Action& { return Fired<ActionDisableMovieSet>(o, Data("actionSetOff", "1")); },
         true, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row starts from the opposite of its expected result, so a switch that did nothing
        // would fail.
        controller.SetMovieSetEnabled(row.before);
        row.make(world.CreateObject(row.name));
        // The switch lasts 1 second: at 0.9 the old value must still hold, and at 0.9 + 0.3 = 1.2
        // the new one must be in place.
        Run(0.9);
        EXPECT_EQ(controller.MovieSetEnabled(), row.before);
        Run(0.3);
        EXPECT_EQ(controller.MovieSetEnabled(), row.after);
    }
}

}  // namespace
}  // namespace nk::testing
