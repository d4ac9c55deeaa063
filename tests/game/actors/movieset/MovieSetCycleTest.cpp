/*
 * Drives a movie set through its states Break, Actors, SetUp and Playing, and checks the timing,
 * casting and scoring on the way. The level's table supplies the break length, the number of
 * scenes and the rows of each scene; the controller calls and registers the actors, and the
 * station's state machine moves on through timeouts and served actions. Stub acts and the stub
 * wait record what reaches them, so the tests read creation times, spoken lines, dismissals and
 * counts from there. Most waits are checked just before and just after their end, since time moves
 * in whole frames.
 */
#include "game/actors/movieset/MovieSetFixture.h"

#include "level/patience/Satisfaction.h"
#include "level/products/Inventory.h"

namespace nk::testing {
namespace {

// The row at time 0 with an action, 1_2, brings actor A onto the set; the row at 0:01, 1_3, is a
// line spoken about one second into the scene.
const std::vector<std::vector<std::string>> kOneActorScene = {
    {"1_1", "0", "director", "cake"},
    {"1_2", "0", "A", "", "", "", "actA"},
    {"1_3", "0:01", "A", "", "", "line_A"},
};

TEST_F(MovieSetWorld, DirectorRunsTheWholeCycle) {
    SetUpLevel("12", "2", kOneActorScene);
    Object& actor = world.CreateObject("A");
    actor.AddComponent<Character>();
    Usable& set = MovieSetStation(true);
    ASSERT_EQ(set.ActiveStateName(), "Break");

    // The break waits for the set to be switched on, then lasts the level's delay.
    Run(20);
    // Twenty seconds exceed the delay of 12, so a break that counted while the set is off would be
    // over by now. The count begins when the set is enabled below.
    EXPECT_EQ(set.ActiveStateName(), "Break");
    controller->SetMovieSetEnabled(true);
    Run(11.9);
    EXPECT_EQ(set.ActiveStateName(), "Break");
    Run(0.2);
    EXPECT_EQ(set.ActiveStateName(), "Actors");
    EXPECT_EQ(wait->timeouts, 1);

    // The director's row creates nothing; the actor's row comes one actor delay later,
    // and his arrival completes the cast.
    const double called = world.GetTime().time;
    Run(0.6);
    ASSERT_EQ(StubAct::created.size(), 1u);
    // The tolerance leaves room for one frame of 0.05 seconds.
    EXPECT_NEAR(StubAct::created[0] - called, 0.5, 0.06);
    EXPECT_EQ(set.ActiveStateName(), "SetUp");
    EXPECT_EQ(wait->timeouts, 2);
    ASSERT_EQ(controller->RegisteredActors().size(), 1u);

    // The director's order is served: the scene is shot.
    Object& orderHolder = world.CreateObject("OrderHolder");
    // The holder is switched off before the order is added, so the order is handed over as a
    // served item without running as a live action.
    orderHolder.SetActive(false);
    auto* order = orderHolder.AddComponent<StubOrder>();
    set.OnActionService(order);
    Frame();
    EXPECT_EQ(set.ActiveStateName(), "Playing");
    EXPECT_EQ(controller->ScenesPlayed(), 1);
    EXPECT_EQ(level->scenesPlayed, 1);

    auto* act = actor.GetComponent<StubAct>();
    ASSERT_NE(act, nullptr);
    Run(1.1);
    EXPECT_TRUE(act->lines.empty());
    Run(0.2);
    EXPECT_EQ(act->lines, (std::vector<std::string>{"line_A"}));

    // Seven seconds after the last line the scene scores 10 per scene and the
    // director's wait ends; the set stays until his quote sends it back.
    const int scoreBefore = level->Score();
    Run(6.8);
    EXPECT_EQ(wait->timeouts, 2);
    Run(0.3);
    EXPECT_EQ(level->Score() - scoreBefore, 10);
    // The director's wait has now been ended three times: by the end of the break, by the complete
    // cast and by the end of the scene.
    EXPECT_EQ(wait->timeouts, 3);
    EXPECT_EQ(set.ActiveStateName(), "Playing");
}

TEST_F(MovieSetWorld, BreakLastsTheLevelDelayButAtLeastTenSeconds) {
    // Ten seconds is the floor, so "4" is raised to it and "25" is kept. An empty cell or a word
    // gives no number and ends at the floor too.
    const std::vector<std::pair<std::string, float>> cases = {{"4", 10}, {"25", 25}, {"", 10}, {"soon", 10}};
    for (const auto& [cell, seconds] : cases) {
        SetUpLevel(cell, "0", kOneActorScene);
        Object& root = world.CreateObject("Set" + cell);
        auto* state = root.AddComponent<StateBreak>();
        // No station drives this state, so it is enabled by hand.
        state->SetEnabled(true);
        EXPECT_FLOAT_EQ(state->ScenesDelay(), seconds) << "'" << cell << "'";
    }
}

TEST_F(MovieSetWorld, CallActorsStaggersTheSetUpRows) {
    SetUpLevel("10", "0",
               {{"1_1", "0", "director", "cake"},
                {"1_2", "0", "A", "", "", "", "actA"},
                {"1_3", "0", "B", "", "", "", "actA"}});
    world.CreateObject("A").AddComponent<Character>();
    world.CreateObject("B").AddComponent<Character>();
    MovieSetStation(false);
    const double start = world.GetTime().time;
    controller->CallActors();
    // The finer step of 0.02 is what makes the tolerance of 0.03 below workable.
    Run(1.2, 0.02);
    ASSERT_EQ(StubAct::created.size(), 2u);
    // The director's row takes up no turn: A comes after one delay of 0.5 and B after two.
    // Otherwise they would come at 1.0 and 1.5.
    EXPECT_NEAR(StubAct::created[0] - start, 0.5, 0.03);
    EXPECT_NEAR(StubAct::created[1] - start, 1.0, 0.03);
    // Scenes are counted per call, not per actor.
    EXPECT_EQ(controller->ScenesCalled(), 1);
}

TEST_F(MovieSetWorld, DismissedActorsLeaveSevenTenthsApart) {
    struct Case {
        int ignore;  // index of the exempted act, or -1
        std::vector<std::vector<float>> delays;
    };
    // Each act that leaves waits 0.7 longer than the one before. An exempted act gets no dismissal
    // and uses up no turn, so with act 1 exempted act 2 leaves at 0.7 instead of 1.4.
    const std::vector<Case> cases = {
        {-1, {{0}, {0.7f}, {1.4f}}},
        {1, {{0}, {}, {0.7f}}},
    };
    SetUpLevel("10", "0", kOneActorScene);
    MovieSetStation(false);
    for (const Case& c : cases) {
        Object& holder = world.CreateObject("Acts");
        holder.SetActive(false);
        std::vector<StubAct*> acts;
        for (int i = 0; i < 3; ++i) {
            acts.push_back(holder.AddComponent<StubAct>());
            controller->RegisterActor(acts.back());
        }
        controller->DismissActors(c.ignore < 0 ? nullptr : acts[size_t(c.ignore)], true);
        for (size_t i = 0; i < acts.size(); ++i) {
            ASSERT_EQ(acts[i]->dismissals.size(), c.delays[i].size()) << "act " << i;
            for (size_t k = 0; k < c.delays[i].size(); ++k)
                EXPECT_FLOAT_EQ(acts[i]->dismissals[k], c.delays[i][k]) << "act " << i;
        }
        // The list is emptied even of the exempted act, so the next case starts with its own
        // three.
        EXPECT_TRUE(controller->RegisteredActors().empty());
    }
}

TEST_F(MovieSetWorld, BreakAfterTheLastSceneCalledSwitchesTheSetOff) {
    struct Case {
        const char* name;
        std::string scenesToPlay;
        int calls;
        bool enabled;
        bool disabled;
    };
    // A break switches the set off when the calls have reached the limit or the set is disabled
    // already. A limit of "0" means no limit, so three calls leave the set on.
    const std::vector<Case> cases = {
        {"all scenes called", "2", 2, true, true},
        {"one scene left", "2", 1, true, false},
        {"no limit", "0", 3, true, false},
        {"set switched off", "2", 0, false, true},
    };
    for (const Case& c : cases) {
        SetUpLevel("10", c.scenesToPlay, kOneActorScene);
        Usable& set = MovieSetStation(true);
        controller->SetMovieSetEnabled(c.enabled);
        for (int i = 0; i < c.calls; ++i)
            controller->CallActors();
        // A fresh break (the station's first one was the first assignment).
        auto* next = set.GetObject().AddComponent<StateBreak>();
        EXPECT_EQ(next->Enabled(), !c.disabled && c.enabled) << c.name;
        // The director is served between 3.1 and 3.3 seconds into the break, so the count must
        // still be 0 here.
        Run(3.1);
        EXPECT_EQ(wait->services, 0) << c.name;
        Run(0.2);
        EXPECT_EQ(wait->services, c.disabled ? 1 : 0) << c.name;
        world.DestroyNow(set.GetObject());
        world.DestroyNow(*wait->GetObject().GetComponent<Character>());
    }
}

TEST_F(MovieSetWorld, FirstBreakNeverDisablesTheSet) {
    SetUpLevel("10", "2", kOneActorScene);
    MovieSetStation(true);
    // This outlasts the 3.3 seconds after which a later break on a disabled set would have served
    // the director. The set was not enabled here either, yet its first break leaves him waiting.
    Run(3.5);
    EXPECT_EQ(wait->services, 0);
    ASSERT_NE(controller->MovieSetState(), nullptr);
    EXPECT_FALSE(controller->MovieSetState()->Enabled());
}

TEST_F(MovieSetWorld, PayOutSkipsActorsWhoHaveNotArrived) {
    SetUpLevel("10", "0", kOneActorScene);
    level->SetTipBonus({"cake_big"});
    Object& arrived = world.CreateObject("Arrived");
    arrived.AddComponent<Character>();
    auto* patience = arrived.AddComponent<Satisfaction>();
    arrived.AddComponent<Inventory>()->items = {"cake", "tea", "cake"};
    arrived.AddComponent<StubAct>()->aData.id = "b";
    Object& walking = world.CreateObject("Walking");
    // This actor has an act but neither patience nor inventory, which is how one still on his way
    // looks to the payout.
    walking.AddComponent<Character>();
    walking.AddComponent<StubAct>()->aData.id = "a";
    Frame();
    // The score is read after the frame, so that the difference below comes from the payout alone.
    const int before = level->Score();
    StateRequireSetUp::CashPoints();
    // "#tip" 5 once for each ordered cake (a tip product starts with it); the walker
    // has no patience yet and earns nothing.
    EXPECT_EQ(level->Score() - before, patience->GetPoints() + 10);
}

TEST_F(MovieSetWorld, WithoutDirectorTheHeroinesDirectionPaysTheActorsBeforeTheScene) {
    SetUpLevel("10", "0", kOneActorScene);
    Usable& set = MovieSetStation(false);
    Object& actor = world.CreateObject("A");
    actor.AddComponent<Character>();
    auto* patience = actor.AddComponent<Satisfaction>();
    // The actor's arrival moves the set on to its set-up.
    set.SendFSMEvent("OnTimeout");
    Run(0.6);
    ASSERT_EQ(set.ActiveStateName(), "SetUp");

    Object& heroine = world.CreateObject("Heroine");
    heroine.SetActive(false);
    auto* direct = heroine.AddComponent<ActionDirect>();
    const int before = level->Score();
    set.OnActionService(direct);
    // The payout happens inside OnActionService and is checked before any frame, while the change
    // to Playing is checked after one. The actor carries no items, so patience points are all he
    // brings.
    EXPECT_EQ(level->Score() - before, patience->GetPoints());
    Frame();
    EXPECT_EQ(set.ActiveStateName(), "Playing");
}

}  // namespace
}  // namespace nk::testing
