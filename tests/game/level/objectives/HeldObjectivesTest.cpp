/*
 * Puts objectives that count as kept from the start through one shared scenario: make the
 * objective, start gameplay, raise harmless events, optionally raise a breaking one, end the
 * level, then check flags, marks and score. A table supplies the data and steps of each case, and
 * a case with a breaking step runs twice, once kept and once broken. The scene's helpers create
 * the stations, customers and heroine and provoke events through the game's own components, so
 * that the objective has to notice them itself. The edge tests at the end use the same scene
 * without the table, for behaviour that does not fit the shared scenario.
 */
#include "ObjectiveFixture.h"

#include "actors/actions/Action.h"
#include "actors/actions/RegisterActions.h"
#include "actors/characters/Character.h"
#include "actors/characters/RegisterCharacters.h"
#include "actors/service/ActionDeliverItem.h"
#include "actors/service/ActionSimple.h"
#include "actors/service/CustomerExtras.h"
#include "actors/service/RegisterService.h"
#include "actors/stations/RegisterStations.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"
#include "engine/motion/Animator.h"
#include "framework/startup/TMStatics.h"
#include "level/RegisterLevel.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/bonus/ComboInARow.h"
#include "level/objectives/countdown/CountdownObjectives.h"
#include "level/patience/Satisfaction.h"
#include "level/products/Inventory.h"

#include <functional>
#include <ostream>
#include <vector>

namespace nk::testing {
namespace {

// The fixture sets the score to 0 before each test, so the final score must be exactly this when
// kept and exactly 0 when broken.
constexpr int kReward = 250;

// Declared ahead because the step signature names the class before it is defined, and the class
// itself is parameterised with HeldCase, which holds such steps.
class HeldObjectivesTest;
using Step = std::function<void(HeldObjectivesTest&)>;

/// One objective class: its data, the scene it needs, real game events that must leave
/// it kept, and real game events that break it (none for a class that cannot fail).
struct HeldCase {
    // Used both to create the component by name and as the start of the test's name, so it must
    // match the registered spelling, whatever that is, and hold only characters GoogleTest accepts
    // in a name.
    const char* className;
    ObjectiveData data;
    // May be empty. It runs after the objective is made but before gameplay starts.
    Step setUp;
    // Called without a check, so each case must supply it; an empty std::function would throw.
    Step harmless;
    // Runs after the harmless step in the same scene, so it starts from the stocks, tables and
    // tray that step left behind.
    Step breakIt;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of HeldCase.
void PrintTo(const HeldCase& c, std::ostream* out) {
    *out << c.className << " (" << c.data.param << ")";
}

/// A level in Gameplay with the pieces the held objectives watch: stocks, stations
/// whose states start, customers whose actions fire and end, the heroine and her tray.
class HeldScene : public ObjectiveFixture {
public:
    HeldScene() {
        RegisterActions();
        RegisterStations();
        RegisterService();
        RegisterCharacters();
        RegisterLevel();
        TMGameConsts::Reset();
    }
    // The constants are static and outlive the fixture. Resetting them at both ends keeps a test
    // that changes useGracePeriod from affecting its neighbours.
    ~HeldScene() override { TMGameConsts::Reset(); }

    using LevelFixture::Frame;
    using LevelFixture::world;
    using ObjectiveFixture::Completed;

    void Step(double seconds) { Run(seconds); }
    void NextFrame() { Frame(); }
    // The steps in the table are lambdas, not members, and cannot reach the fixture's protected
    // pointer; this passes it on. MakeObjective must have run first.
    SideObjective& Objective() { return *objective; }
    // The meter is chosen by the case's count, and the display has meters for 1 to 10 only; for
    // another count the result is -1.
    float Fill() const { return MeterFill(objective->sideObjectiveInfo.timesToService); }

    Stocker& AddStocker(const std::string& name, int count, int capacity) {
        auto* stocker = world.CreateObject(name).AddComponent<Stocker>();
        stocker->maxItemsAmount = capacity;
        stocker->stockerCount(count);
        Frame();
        return *stocker;
    }
    // Neither lookup is checked, so the stocker must already have been added under this name.
    Stocker& GetStocker(const std::string& name) { return *world.FindByName(name)->GetComponent<Stocker>(); }

    /// A station called `name` whose state machine enters a plain state.
    void StartState(const std::string& name) {
        world.CreateObject(name).AddComponent<StateSimple>();
        Frame();
    }

    /// A customer with patience at `patience`; with an animator, so that it shows moods.
    Character& Customer(const std::string& name, int patience = 100, std::vector<std::string> carried = {}) {
        Object& object = world.CreateObject(name);
        object.AddComponent<Animator>();
        auto* character = object.AddComponent<Character>();
        character->characterData.walkSpeed = "1";
        object.AddComponent<Inventory>()->items = std::move(carried);
        object.AddComponent<Satisfaction>();
        Frame();
        object.GetComponent<Satisfaction>()->Init(1000, true);
        SetPatience(*character, patience);
        return *character;
    }
    void SetPatience(Character& customer, int level) {
        customer.GetComponent<Satisfaction>()->SetSatisfaction(level);
        Frame();
        Frame();
    }

    /// A simple action of `seconds` fired by the customer, without patience waiting, so
    /// that it times out (and completes) when its time has passed.
    ActionSimple& Act(Character& customer, const std::string& seconds) {
        // Each call adds a new action and runs no frame. The caller can therefore still call
        // Service() before any time passes, or let the duration run out.
        auto* action = customer.GetObject().AddComponent<ActionSimple>();
        action->aData.id = "actionWait";
        action->aData.duration = seconds;
        action->Fire();
        return *action;
    }
    // The action lasts 0.1 s and the run 0.3 s, so it times out with time to spare for whatever
    // follows from that.
    void ActAndWait(Character& customer) {
        Act(customer, "0.1");
        Run(0.3);
    }

    // Finds the heroine or creates her on first use. The carried items count only when she is
    // created; a later call returns her with the tray as it stands.
    Object& Heroine(std::vector<std::string> carried = {}) {
        if (Object* known = world.FindByName("Nelka"))
            return *known;
        Object& object = world.CreateObject("Nelka");
        object.AddComponent<Character>()->characterType = Character::CharacterType::playable;
        object.AddComponent<Inventory>()->items = std::move(carried);
        Frame();
        return object;
    }
    Inventory& Tray() { return *Heroine().GetComponent<Inventory>(); }

    /// The heroine's streak of deliveries, `length` long, left to run out.
    void DeliveryStreak(int length) {
        // One delivery action is reused for the whole streak, and all counts are made without a
        // frame between them, so they cannot be split by time running out.
        Object& nelka = Heroine();
        auto* delivery = nelka.GetComponent<ActionDeliverItem>();
        if (!delivery)
            delivery = nelka.AddComponent<ActionDeliverItem>();
        for (int i = 0; i < length; ++i)
            ComboInARow::Count(*delivery);
        Run(0.3);
    }

    void Bonus(BonusManagerV2::BonusType type) {
        BonusManagerV2::Instance()->VisualizeBonus(Heroine(), type, 5, 0);
        Frame();
    }

    /// A table of the canteen that gets dirty.
    Usable& DirtyTable(const std::string& name) {
        Object& table = world.CreateObject(name);
        auto* usable = table.AddComponent<Usable>();
        table.AddComponent<StateTableRequireCleaning>();
        Frame();
        return *usable;
    }
    void StartCleaning(Usable& table) {
        auto* clean = Heroine().AddComponent<ActionCleanTable>();
        clean->targetUsable = &table;
        clean->aData.id = "controllableClean";
        // Far longer than the 40 s the tests run afterwards, so the cleaning is still going on
        // when they check. It is the start of the cleaning that has to stop the table's clock.
        clean->aData.duration = "100";
        clean->Fire();
        Frame();
    }
};

// The bool of the parameter tells whether the breaking step is to run.
class HeldObjectivesTest : public HeldScene,
                           public ::testing::WithParamInterface<std::pair<HeldCase, bool>> {};

const std::vector<HeldCase>& Cases() {
    using BT = BonusManagerV2::BonusType;
    static const std::vector<HeldCase> cases = {
        {"SideObjectiveStockerCondition",
         {"", "", "Coffee<2 Tea>4"},
         [](HeldObjectivesTest& t) {
             // The parameter lists what breaks the objective: fewer than 2 Coffee or more than 4
             // Tea. Coffee goes from 3 to 2 in the harmless step and to 1 in the breaking one.
             t.AddStocker("Coffee", 3, 5);
             t.AddStocker("Tea", 3, 5);
             t.AddStocker("Milk", 1, 5);
         },
         [](HeldObjectivesTest& t) {
             t.GetStocker("Coffee").DecrementVal(1);  // 2 is still allowed
             t.GetStocker("Tea").IncrementVal(true);  // so is 4
             t.GetStocker("Milk").DecrementVal(1);    // not watched
         },
         [](HeldObjectivesTest& t) { t.GetStocker("Coffee").DecrementVal(1); }},
        {"SideObjectiveStockerCondition",
         {"", "", "Coffee<2 Tea>4"},
         [](HeldObjectivesTest& t) { t.AddStocker("Tea", 4, 5); },
         [](HeldObjectivesTest& t) { t.GetStocker("Tea").DecrementVal(1); },
         [](HeldObjectivesTest& t) {
             // The harmless step left 3, so the first increment only returns to the allowed 4 and
             // the second, to 5, breaks the limit.
             t.GetStocker("Tea").IncrementVal(true);
             t.GetStocker("Tea").IncrementVal(true);
         }},
        {"SideObjectiveNegative",
         {"StateSimple", "usable", "Counter"},
         {},
         [](HeldObjectivesTest& t) { t.StartState("Counter"); },
         [](HeldObjectivesTest& t) { t.StartState("Grill"); }},
        {"SideObjectiveStartNegative",
         {"StateSimple", "usable", "Grill"},
         {},
         [](HeldObjectivesTest& t) { t.StartState("Counter"); },
         [](HeldObjectivesTest& t) { t.StartState("Grill"); }},
        {"SideObjectiveCompleteNegative",
         {"ActionSimple", "actor", "Gus"},
         {},
         [](HeldObjectivesTest& t) { t.ActAndWait(t.Customer("Otto")); },
         [](HeldObjectivesTest& t) { t.ActAndWait(t.Customer("Gus")); }},
        {"SideObjectiveChangeMoodNegative",
         {"Character", "mood", "angry"},
         [](HeldObjectivesTest& t) { t.Customer("Otto"); },
         [](HeldObjectivesTest& t) {
             t.SetPatience(*t.world.FindByName("Otto")->GetComponent<Character>(), 50);
         },
         [](HeldObjectivesTest& t) {
             // The watched mood is angry: a patience of 50 did not reach it, 20 does.
             t.SetPatience(*t.world.FindByName("Otto")->GetComponent<Character>(), 20);
         }},
        {"SideObjectiveTimeout",
         {"ActionRequireItem ActionSimple ActionCleanTable", "event", "OnFire"},
         {},
         [](HeldObjectivesTest& t) {
             t.Act(t.Customer("Otto"), "5").Service();  // served in time
             t.Frame();
         },
         [](HeldObjectivesTest& t) { t.ActAndWait(t.Customer("Gus")); }},
        {"SideObjectiveDirectorsMoodNegative",
         {"", "", "Pepp"},
         [](HeldObjectivesTest& t) {
             // Both customers drop to a patience of 10, one in each step; only the one named in
             // the parameter matters.
             t.Customer("Pepp");
             t.Customer("Otto");
         },
         [](HeldObjectivesTest& t) {
             t.SetPatience(*t.world.FindByName("Otto")->GetComponent<Character>(), 10);
         },
         [](HeldObjectivesTest& t) {
             t.SetPatience(*t.world.FindByName("Pepp")->GetComponent<Character>(), 10);
         }},
        {"SideObjectiveServiceItemNegative",
         {"ActionSimple", "itemID", "Donut Cake"},
         {},
         [](HeldObjectivesTest& t) {
             // Each harmless customer meets half of the condition: KidTom has the Kid name but no
             // listed item, Otto has a listed item but not the name. KidAnn meets both, and the
             // unlisted Coffee beside her Cake does not save the objective.
             t.Act(t.Customer("KidTom", 100, {"Coffee"}), "5").Service();
             t.Act(t.Customer("Otto", 100, {"Donut"}), "5").Service();
             t.Frame();
         },
         [](HeldObjectivesTest& t) {
             t.Act(t.Customer("KidAnn", 100, {"Coffee", "Cake"}), "5").Service();
             t.Frame();
         }},
        {"SideObjectiveBonusNegative",
         {"", "", "Quick"},
         {},
         [](HeldObjectivesTest& t) {
             t.Bonus(BT::Tip);
             t.Bonus(BT::FullOrder);
         },
         [](HeldObjectivesTest& t) { t.Bonus(BT::Quick); }},
        {"SideObjectiveOnlyComboNegative",
         {},
         {},
         [](HeldObjectivesTest& t) { t.DeliveryStreak(2); },
         [](HeldObjectivesTest& t) { t.DeliveryStreak(1); }},
        {"SideObjectiveDontWasteItemsNegative",
         {},
         [](HeldObjectivesTest& t) {
             // Created here because later calls ignore the list. Each step then takes its own
             // item: Coffee leaves by RemoveItem, Donut by DropFromTray.
             t.Heroine({"Coffee", "Donut"});
         },
         [](HeldObjectivesTest& t) { t.Tray().RemoveItem("Coffee"); },  // handed over
         [](HeldObjectivesTest& t) { t.Tray().DropFromTray("Donut"); }},
        {"SideObjectiveHaveXItemsNegative",
         {"", "", "", 3},
         [](HeldObjectivesTest& t) { t.Heroine(); },
         [](HeldObjectivesTest& t) {
             // Three items are at the limit and still allowed. Removing Donut leaves two and Tea
             // makes three again, so the Pie of the breaking step is the fourth.
             for (const char* item : {"Coffee", "Donut", "Cake"})
                 t.Tray().AddItem(item);
             EXPECT_FLOAT_EQ(t.Fill(), 1) << "three of three carried";
             t.Tray().RemoveItem("Donut");
             EXPECT_FLOAT_EQ(t.Fill(), 2.f / 3) << "a delivery lowers the meter";
             t.Tray().AddItem("Tea");
         },
         [](HeldObjectivesTest& t) { t.Tray().AddItem("Pie"); }},
        {"SideObjectiveDirectorAngry",
         {"ActionSimple", "", "50"},
         {},
         [](HeldObjectivesTest& t) { t.ActAndWait(t.Customer("Otto", 30)); },
         [](HeldObjectivesTest& t) { t.ActAndWait(t.Customer("Pepp", 80)); }},
        {"SideObjectiveSimpleNegative",
         {},
         {},
         [](HeldObjectivesTest& t) { t.ActAndWait(t.Customer("Otto")); },
         [](HeldObjectivesTest& t) { t.Objective().Fail(); }},  // as a scripted customer does
        {"SideObjectivePointsByMood",
         {"ActionCashRegister", "", "60"},
         {},
         [](HeldObjectivesTest& t) {
             // Only the named action is blocked, and only below the limit: 40 is under 60, while
             // 60 itself passes.
             EXPECT_TRUE(t.Objective().BlockActioon("ActionCashRegister", "40"));
             EXPECT_FALSE(t.Objective().BlockActioon("ActionCashRegister", "60"));
             EXPECT_FALSE(t.Objective().BlockActioon("ActionSimple", "40"));
         },
         {}},
        {"SideObjectiveCleanInTime",
         {"", "", "30", 1},
         {},
         [](HeldObjectivesTest& t) {
             Usable& first = t.DirtyTable("Table1");
             t.Step(10);
             t.DirtyTable("Table2");
             t.Step(10);
             // The expected figures count one second as gone at the start: the first table has
             // been dirty for 20 s, so 30 - 1 - 20 leaves 9. The second, dirty for 10 s, has 19
             // left.
             EXPECT_NEAR(t.Fill(), 9.f / 30, 1e-4) << "the meter follows the older table";
             t.StartCleaning(first);
             t.NextFrame();
             EXPECT_NEAR(t.Fill(), 19.f / 30, 1e-4) << "then the one left";
             t.StartCleaning(*t.world.FindByName("Table2")->GetComponent<Usable>());
             // Longer than either table's limit, so a clock that was not stopped would break the
             // objective here.
             t.Step(40);
         },
         [](HeldObjectivesTest& t) {
             t.DirtyTable("Table3");
             // With that first second counted, the limit falls at 29 s: 28.9 s is still inside it,
             // and 0.2 s more crosses it.
             t.Step(28.9);
             EXPECT_TRUE(t.Completed()) << "still a second left";
             t.Step(0.2);
         }},
        {"SideObjetiveRestockInTime",
         {"", "", "15", 1},
         [](HeldObjectivesTest& t) { t.AddStocker("Coffee", 5, 5); },
         [](HeldObjectivesTest& t) {
             Stocker& coffee = t.GetStocker("Coffee");
             // The first drop below capacity starts the clock. Both items are back after 5 + 8.5 =
             // 13.5 s, inside the limit of 15, and the 20 s that follow show that a full stocker
             // is no longer timed.
             coffee.DecrementVal(1);
             t.Step(5);
             coffee.DecrementVal(1);  // the clock of the first drop keeps running
             t.Step(8.5);
             coffee.IncrementVal(true);
             coffee.IncrementVal(true);
             t.Step(20);
         },
         [](HeldObjectivesTest& t) {
             Stocker& coffee = t.GetStocker("Coffee");
             coffee.DecrementVal(1);
             t.Step(5);
             coffee.DecrementVal(1);
             coffee.IncrementVal(true);  // not full yet
             // Makes 14.5 s since the first drop, enough to fail. Had the second drop or the
             // partial refill restarted the clock, only 9.5 s would have passed and the objective
             // would be kept.
             t.Step(9.5);
         }},
        {"SideObjectiveEmtpyMeterNegative",
         {"", "", "90", 1},
         {},
         [](HeldObjectivesTest& t) {
             // The meter falls in whole seconds, so 60.05 s reads as 90 - 60 = 30; the small extra
             // puts the reading just past the 60th step.
             t.Step(60.05);
             EXPECT_NEAR(t.Fill(), 30.f / 90, 1e-4);
             static_cast<SideObjectiveEmtpyMeterNegative&>(t.Objective()).ResetMeter();
             // Without the reset this would pass 90 s in total and fail. With it about 30 s
             // remain, which the 31 s of the breaking step use up.
             t.Step(60);
         },
         [](HeldObjectivesTest& t) { t.Step(31); }},
    };
    return cases;
}

std::vector<std::pair<HeldCase, bool>> Runs() {
    std::vector<std::pair<HeldCase, bool>> runs;
    for (const HeldCase& c : Cases()) {
        runs.emplace_back(c, false);
        // A case without a breaking step, such as SideObjectivePointsByMood, gets only the kept
        // run.
        if (c.breakIt)
            runs.emplace_back(c, true);
    }
    return runs;
}

TEST_P(HeldObjectivesTest, IsKeptToTheLevelsEndUnlessARealEventBreaksIt) {
    const auto& [c, broken] = GetParam();
    MakeObjective(c.className, c.data, kReward);
    if (c.setUp)
        c.setUp(*this);
    StartGameplay();
    ASSERT_TRUE(Active());
    EXPECT_TRUE(Completed()) << "held from the start";

    // Runs in the broken variant too, which proves that the failure comes from the breaking step
    // alone.
    c.harmless(*this);
    EXPECT_TRUE(Completed());
    EXPECT_TRUE(Active());
    EXPECT_FALSE(ShowsFailed());
    if (broken) {
        c.breakIt(*this);
        EXPECT_FALSE(Completed());
        EXPECT_FALSE(Active());
        EXPECT_TRUE(ShowsFailed());
    }

    EndLevel();
    // The completed mark and the reward are checked after the level's end, since that is when the
    // objective is settled.
    EXPECT_EQ(ShowsCompleted(), !broken);
    EXPECT_EQ(Completed(), !broken);
    EXPECT_EQ(level->Score(), broken ? 0 : kReward);
}

INSTANTIATE_TEST_SUITE_P(EveryClass, HeldObjectivesTest, ::testing::ValuesIn(Runs()), [](const auto& info) {
    // The run's index keeps names unique although a class can have several cases; the first two
    // runs end in 0Kept and 1Broken.
    return std::string(info.param.first.className) + std::to_string(info.index) +
           (info.param.second ? "Broken" : "Kept");
});

using HeldObjectiveEdgeTest = HeldScene;

// Both limits name Coffee, so the objective logs the fault and stays inactive. Emptying the
// stocker from 3 to 0 then changes nothing, and an objective that never started earns no reward
// even though nothing broke it.
TEST_F(HeldObjectiveEdgeTest, AStockerLimitedTwiceNeverStartsAndDoesNotCountAsKept) {
    MakeObjective("SideObjectiveStockerCondition", {"", "", "Coffee<2 Coffee<4"}, kReward);
    AddStocker("Coffee", 3, 5);
    StartGameplay();
    EXPECT_TRUE(log.Has({"Coffee"})) << "the data fault is logged";
    EXPECT_FALSE(Active());
    EXPECT_FALSE(Completed());
    GetStocker("Coffee").DecrementVal(3);
    EndLevel();
    EXPECT_FALSE(Completed());
    EXPECT_EQ(level->Score(), 0);
}

TEST_F(HeldObjectiveEdgeTest, TheModifierTurnsTheGracePeriodOffForItsLevelOnly) {
    // The parameter is a list of settings separated by semicolons; the one that matters is found
    // after another entry and with spaces around its equals sign. It takes effect when gameplay
    // starts, not when the objective is made.
    MakeObjective("SideObjectiveModifier", {"", "", "other=1; useGracePeriod = false;"}, kReward);
    EXPECT_TRUE(TMGameConsts::useGracePeriod);
    StartGameplay();
    EXPECT_FALSE(TMGameConsts::useGracePeriod);
    // Has no effect on this class: it still counts as completed, shows neither mark and adds no
    // score.
    objective->Fail();
    EndLevel();
    EXPECT_FALSE(ShowsFailed());
    EXPECT_FALSE(ShowsCompleted());
    EXPECT_TRUE(Completed()) << "the level counts it as done";
    EXPECT_EQ(level->Score(), 0);
    // Destroying the objective is what restores the constant, seen after the next frame. The
    // fixture's pointer is not cleared, so nothing after this may use Completed() or Active().
    world.Destroy(*objective);
    Frame();
    EXPECT_TRUE(TMGameConsts::useGracePeriod);
}

TEST_F(HeldObjectiveEdgeTest, AFourthDirtyTableIsNeverTimed) {
    MakeObjective("SideObjectiveCleanInTime", {"", "", "30", 1}, kReward);
    StartGameplay();
    std::vector<Usable*> tables;
    for (int i = 0; i < 4; ++i)
        tables.push_back(&DirtyTable("Table" + std::to_string(i)));
    // Three tables are cleaned and the fourth stays dirty for 40 s, past the limit of 30. The
    // objective is kept and the meter full, because no clock was started for the fourth.
    for (int i = 0; i < 3; ++i)
        StartCleaning(*tables[size_t(i)]);
    Run(40);
    EXPECT_TRUE(Completed());
    EXPECT_FLOAT_EQ(Fill(), 1);
}

TEST_F(HeldObjectiveEdgeTest, ATableThatGetsDirtyAgainKeepsItsRunningClock) {
    MakeObjective("SideObjectiveCleanInTime", {"", "", "30", 1}, kReward);
    StartGameplay();
    Usable& table = DirtyTable("Table1");
    Run(20);
    // A second dirty state on the same table must not restart its clock: 20 + 9.5 = 29.5 s is past
    // the limit, while a fresh clock would have run for only 9.5 s.
    table.GetObject().AddComponent<StateTableRequireCleaning>();
    Frame();
    Run(9.5);
    EXPECT_TRUE(ShowsFailed());
}

}  // namespace
}  // namespace nk::testing
