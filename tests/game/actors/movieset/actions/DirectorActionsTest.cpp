/*
 * Checks the director's side of the movie set: waiting, ordering props, closing a scene, and the
 * heroine directing in his place at the set. Tests attach an action with Fired, move time with Run
 * or Advance or end the action directly, and then read the machine state, patience, score or pose.
 * Several run a table of cases in one world, so they give each case its own actor name and reset
 * whatever the previous case left behind.
 */
#include "actors/movieset/MovieSetHelper.h"

#include "engine/input/Collider2D.h"

#include "game/actors/movieset/actions/MovieSetActionsFixture.h"

#include <functional>
#include <map>

namespace nk::testing {
namespace {

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class DirectorActionsTest : public SetActionsWorld {};

TEST_F(DirectorActionsTest, AWaitLastsUntilItIsEndedAndAForcedEndLandsAFifthOfASecondLater) {
    struct Case {
        const char* name;
        // A function per case, because the cases differ in the call that ends the wait.
        std::function<void(ActionWait&)> end;
        const char* soon;   // the machine's state 0.15 s after the end was asked for
        const char* later;  // and 0.3 s after
    };
    const Case cases[] = {
        {"forced", [](ActionWait& wait) { wait.ForceTimeout(0); }, "actionWait", "left"},
        {"forced with a delay it ignores", [](ActionWait& wait) { wait.ForceTimeout(5); }, "actionWait",
         "left"},
        {"served", [](ActionWait& wait) { wait.TryService(); }, "served", "served"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Object& actor = world.CreateObject(row.name);
        StateMachine& machine =
            AddMachine(actor, "actionWait",
                       {{"actionWait", "onTimeout", "left"}, {"actionWait", "onService", "served"}});
        // A Ref turns false once the action is gone, so the test can check its removal without
        // holding a dangling pointer.
        Ref<ActionWait> wait(&Fired<ActionWait>(actor, Data("actionWait", "1")));
        // The row's duration is 1, but three seconds pass without the machine leaving actionWait.
        Advance(3);  // far past its duration
        ASSERT_TRUE(wait);
        EXPECT_EQ(machine.ActiveStateName(), "actionWait");
        row.end(*wait);
        // The two checks bracket the forced end: still waiting at 0.15 s, gone at 0.3 s. A service
        // has already moved the machine by the first check.
        Advance(0.15);
        EXPECT_EQ(machine.ActiveStateName(), row.soon);
        Advance(0.15);
        EXPECT_EQ(machine.ActiveStateName(), row.later);
        // Leaving the state also removes the wait itself.
        EXPECT_FALSE(wait);
    }
}

TEST_F(DirectorActionsTest, TheDirectorFlourishesForNineTenthsOfASecondOncePerPeriod) {
    Object& director = world.CreateObject("Director");
    auto& wait = Fired<ActionDirectorWait>(director, Data("actionDirectorWait"));
    Frame();  // the start hook draws the period
    EXPECT_GE(wait.timeToAnimation, ActionDirectorWait::kShortestPeriod);
    EXPECT_LE(wait.timeToAnimation, ActionDirectorWait::kLongestPeriod);

    // Replaces the drawn period with a known one and starts the count from zero, so the steps
    // below hit fixed points.
    wait.timeToAnimation = 4;
    wait.timeWaiting = 0;
    wait.aData.emot = "speakersit";
    struct Step {
        float seconds;
        const char* emot;
    };
    // The running totals are 3.9, 4.1, 4.8, 5.0, 8.9 and 9.1 s. The flourish begins once 4 s have
    // passed, is still on at 4.8 and over by 5.0. The next period counts from the end of the
    // flourish, which is why he still sits at 8.9 and moves again by 9.1.
    const Step steps[] = {{3.9f, "speakersit"}, {0.2f, "director_idle_e"}, {0.7f, "director_idle_e"},
                          {0.2f, "speakersit"}, {3.9f, "speakersit"},      {0.2f, "director_idle_e"}};
    float total = 0;
    for (const Step& step : steps) {
        total += step.seconds;
        SCOPED_TRACE(total);
        // Calls the wait's own Advance, not the fixture's, so no frames run and each step arrives
        // as a single piece.
        wait.Advance(step.seconds);
        EXPECT_EQ(wait.aData.emot, step.emot);
    }
}

TEST_F(DirectorActionsTest, TheDirectorsOrderKeepsSetPropsAndOpensOnlyTheirHelpers) {
    TMInitManager::codeRev = 1;
    // The group name drinks stands for cola, so a scene that asks for drinks yields an order for
    // cola.
    balance->groupItemSheet =
        Sheet(MakeTable("GroupItem", {{"#id", "#items"}, {"drinks", "cola"}}), "BalanceSheet");
    MovieSetController& controller = AddSet();
    std::map<std::string, MovieSetHelperUsable*> helpers;
    for (const char* name : {"cart_big", "bluelights_x", "water_can"}) {
        Object& prop = world.CreateObject(name);
        prop.AddComponent<BoxCollider2D>();
        helpers[name] = prop.AddComponent<MovieSetHelperUsable>();
        controller.helpers.emplace_back(helpers[name]);
    }
    // Lets the helpers start before any order opens or closes them.
    Frame();

    struct Case {
        const char* name;
        bool withScene;
        std::vector<std::string> order;
        std::vector<std::string> open;
    };
    // In the first case cola stays on the order although no helper bears its name. In the second,
    // drinks_x is not a group name and stays as written, and the double space in the row produces
    // no empty item.
    const Case cases[] = {
        {"the scene's director row",
         true,
         {"cart_big", "cola", "bluelights_x"},
         {"cart_big", "bluelights_x"}},
        {"no scene: the row's own order", false, {"drinks_x", "water_can"}, {"water_can"}},
    };
    int n = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.withScene)
            SetScenes({{"1_1", "0", "director", "cart_big drinks bluelights_x", "", "", ""},
                       {"1_2", "0", "Anna", "", "actionAct", "", ""}});
        else
            level->movieSet.reset();
        // Closes the props the previous case opened, so the check below sees only this order's
        // effect.
        controller.EnableHelpers(false);
        Character& director = AddCustomer("Director" + std::to_string(n++));
        // Both cases fire the same row. Its items are used only when there is no scene, since a
        // scene's director row takes precedence.
        auto& order =
            Fired<ActionDirector>(director.GetObject(), Data("actionDirector", "30", "drinks_x  water_can"));
        EXPECT_EQ(order.recentRequireItemList, row.order);
        for (const auto& [name, helper] : helpers) {
            const bool open = std::find(row.open.begin(), row.open.end(), name) != row.open.end();
            // Compares both ways, so a prop opened by mistake fails as well as one left closed.
            EXPECT_EQ(helper->blockActions, !open) << name;
        }
    }
}

TEST_F(DirectorActionsTest, ASetUpOrderScoresTheDirectorsPatienceOnlyWhileHeHasSome) {
    struct Case {
        const char* name;
        int patience;
        bool served;
    };
    const Case cases[] = {{"served with patience left", 60, true}, {"ran out of patience", 0, false}};
    // The ids match the names given to the two directors below.
    SetCharacters({{"Director0", "", "10"}, {"Director1", "", "10"}});
    int n = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Object& director = AddCustomer("Director" + std::to_string(n++)).GetObject();
        auto& order = Fired<ActionDirector>(director, Data("actionDirector", "30", "cart_a", "yes"));
        Frame();  // the patience the fire added starts
        auto* patience = director.GetComponent<Satisfaction>();
        ASSERT_TRUE(patience);
        patience->SetSatisfactionLevel(row.patience);
        // Taken after the patience is set, so the difference covers only what ending the order
        // adds.
        const int before = level->Score();
        if (row.served) {
            // The single wanted item has to be delivered before the service can succeed.
            order.DeliverRequireItem("cart_a");
            ASSERT_TRUE(order.TryService());
        } else {
            order.Timeout();
        }
        // He scores the points of the patience he has at the end, the service's reward included.
        const int points = row.served ? patience->GetPoints() : 0;
        EXPECT_EQ(level->Score() - before, points);
        // Without this, a service worth no points would also pass the comparison above.
        if (row.served) {
            EXPECT_GT(points, 0);
        }
    }
}

TEST_F(DirectorActionsTest, TheClosingLineRefillsTheDirectorsPatience) {
    Object& director = AddCustomer("Director").GetObject();
    Ref<ActionDirectorQuote> quote(
        &Fired<ActionDirectorQuote>(director, Data("actionDirectorQuote", "2", "quote_1")));
    Frame();  // the patience the fire added starts
    director.GetComponent<Satisfaction>()->SetSatisfactionLevel(30);
    const auto& patience = *director.GetComponent<Satisfaction>();
    // The quote lasts 2 s. At 1.8 s the patience is still 30, and by 2.1 s the quote is gone and
    // the patience is 100, so the refill belongs to the end of the line and not its start.
    Run(1.8);
    EXPECT_EQ(Patience(patience), 30);
    Run(0.3);
    EXPECT_FALSE(quote);
    EXPECT_EQ(Patience(patience), 100);
}

TEST_F(DirectorActionsTest, DirectingCallsOutTheLineOfTheStateTheSetHasMovedOnTo) {
    // setBreak names actionDirect as its click action, and the machine below leaves that state on
    // OnTimeout.
    balance->usableStateSheet =
        Sheet(MakeTable("UsableState", {{"#id", "#type", "#duration", "#item", "#onClickAction"},
                                        {"setBreak", "StateBreak", "", "", "actionDirect"},
                                        {"setActors", "StateSetRequireActors", "", "", ""}}),
              "BalanceSheet");
    MovieSetController& controller = AddSet("setBreak", {{"setBreak", "OnTimeout", "setActors"}});
    Usable& set = *controller.GetComponent<Usable>();
    Object& heroine = Heroine();
    // Kept from before the action fires, as the starting point for the side step checked at the
    // end.
    const float x = heroine.WorldPosition().x;

    // Firing moves the set on first and picks the line afterwards, so the line belongs to
    // setActors and not to setBreak.
    auto& direct = Fired<ActionDirect>(heroine, Data("actionDirect"), &set);
    EXPECT_EQ(set.currentState->id, "setActors");
    EXPECT_EQ(direct.Line(), "!scene_directorCallActors");

    // Ending the action moves the heroine aside by kStepAside along x.
    direct.Timeout();
    EXPECT_FLOAT_EQ(heroine.WorldPosition().x, x + ActionDirect::kStepAside);
}

TEST_F(DirectorActionsTest, TheObjectiveHintIsTheHighestTranslatedStepElseTheObjectiveItself) {
    const std::map<std::string, std::string> texts{{"tips_1_7_1", "Two more tips!"},
                                                   {"tips_1_7_4", "Too far"}};
    // A missing text comes back as the key with a leading exclamation mark, which is how the hint
    // can tell that a step has no translation.
    auto translate = [&](const std::string& key) {
        auto found = texts.find(key);
        return found == texts.end() ? "!" + key : found->second;
    };
    struct Case {
        const char* objective;
        int counter;
        const char* shown;
    };
    // Keys join objective, level and step, and the search starts one above the counter. With
    // counter 2 it tries tips_1_7_3 and tips_1_7_2, then finds tips_1_7_1; tips_1_7_4 lies above
    // the start and is not tried. Counter -1 starts at 0, so the objective itself is returned.
    const Case cases[] = {
        {"tips", 2, "Two more tips!"},  // tries steps 3, 2, 1
        {"tips", -1, "tips"},           // no step to try
        {"smiles", 1, "smiles"},        // no step translated
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.objective) + " " + std::to_string(row.counter));
        EXPECT_EQ(ActionDirect::ObjectiveHint(row.objective, "1_7", row.counter, translate), row.shown);
    }
}

}  // namespace
}  // namespace nk::testing
