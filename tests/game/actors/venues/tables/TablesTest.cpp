/*
 * Covers tables that wait for guests and the endless eater, whose table never empties. The eater
 * is found by a tag that his booth and its other children share, so the lookup must also ask for a
 * Character. His orders pass through a holder, an ActionOrderInfinite on the level's object, which
 * ends his meal and hands its items to the next order he makes. The tests follow that path with
 * handles, since holders, meals and machines may be destroyed on the way.
 */
#include "actors/venues/tables/InfiniteEating.h"
#include "actors/venues/tables/TableStates.h"

#include "game/actors/venues/VenueFixture.h"

#include "engine/app/RegisterEngine.h"
#include "engine/app/SceneLoader.h"
#include "engine/motion/MotionAssets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace nk::testing {
namespace {

class TablesTest : public VenueWorld {
protected:
    TablesTest() {
        // The first state's row names "controllableOther" as its click action, which the click
        // test relies on to show that the state does not use it.
        SetStates({{"tableWait", "StateTableRequireCustomers", "", "controllableOther"},
                   {"tableServe", "StateSimple", "", ""},
                   {"tableGone", "StateSimple", "", ""}});
    }

    Usable& Table(const std::string& name) {
        // The two transitions tell the table's reactions apart: "tableServe" is reached only by
        // OnService and "tableGone" only by OnTimeout.
        return MachineStation(
            name, "tableWait",
            {{"tableWait", "OnService", "tableServe"}, {"tableWait", "OnTimeout", "tableGone"}});
    }

    /// The endless eater at his table, eating; its booth (the table's parent) and the booth's
    /// other child carry the eater's tag as well, and come first in the scene.
    Character& Eater() {
        Object& booth = world.CreateObject("Booth");
        booth.SetTag(std::string(InfiniteEating::kTag));
        world.CreateObject("Bench", &booth).SetTag(std::string(InfiniteEating::kTag));
        Character& eater = AddCustomer("Ambrose");
        eater.GetObject().SetTag(std::string(InfiniteEating::kTag));
        return eater;
    }

    ActionOrderInfinite& Holder(const std::string& items) {
        // The holder sits on the level's object, not on the eater, so it outlives the eater unless
        // it is collected or removed.
        auto* holder = level->GetObject().AddComponent<ActionOrderInfinite>();
        holder->Init(Data("actionOrderInfinite", "100", items));
        return *holder;
    }
};

/// A file of the data folder the build ships.
std::string ShippedFile(const std::string& relative) {
    // A file that cannot be opened yields an empty string, which the caller checks for.
    std::ifstream in(std::filesystem::path(NELKA_BUILD_DATA) / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(TablesTest, TheEndlessEaterTurnsHisTableIntoOneThatNeverEmpties) {
    for (const char* file :
         {"templates/Prefabs/UsableFSM/usableInfiniteTableFSM.xml", "fsm/Stations/infiniteTable.xml"}) {
        const std::string text = ShippedFile(file);
        ASSERT_FALSE(text.empty()) << file << ": build the content first";
        // Copied under the test's own folder with the same relative path, so the test runs on the
        // shipped machine and not on one made up here.
        WriteFile(folder / file, text);
    }
    RegisterEngineClasses();
    SceneLoader loader{world, assets, true};
    world.SetService<SceneLoader>(&loader);
    MotionAssets::UseFolder(assets);
    // Replaces the rows set by the constructor. "tableInfinite" has no transition in the machine
    // built below; it can only be reached through the shipped one.
    SetStates({{"tableSeat", "StateSimple", "", ""},
               {"tableDirty", "StateSimple", "", ""},
               {"tableInfinite", "StateTableRequireService", "", ""}});
    Object& booth = world.CreateObject("Booth");
    Object& bench = world.CreateObject("Bench", &booth);
    Usable& table = MachineStation("Table", "tableSeat", {{"tableSeat", "OnComplete", "tableDirty"}});
    // MachineStation creates the table without a parent, so it is moved under the booth here,
    // beside the bench.
    table.GetObject().SetParent(&booth);
    Ref<Object> oldMachine(table.GetStateMachine() ? &table.GetStateMachine()->GetObject() : nullptr);
    Character& eater = Seat("Ambrose", table);

    eater.GetObject().AddComponent<ActionInitiateInfiniteEating>()->Init(
        Data("actionInitiateInfiniteEating", "100"));
    EXPECT_FALSE(oldMachine) << "the table's own machine is gone";
    EXPECT_EQ(table.ActiveStateName(), "tableInfinite");
    EXPECT_NE(dynamic_cast<StateTableRequireService*>(table.GetCurrentState()), nullptr);
    // In the old machine this event led to "tableDirty"; the new one has to stay where it is.
    table.SendFSMEvent("OnComplete");
    EXPECT_EQ(table.ActiveStateName(), "tableInfinite") << "never dirty";
    for (const Object* tagged : {&eater.GetObject(), &booth, &bench, &table.GetObject()})
        EXPECT_EQ(tagged->Tag(), InfiniteEating::kTag) << tagged->Name();
    // All four objects carry the tag by now, but only the eater has a Character.
    EXPECT_EQ(InfiniteEating::FindEater(world), &eater);
    // The loader is a local that the world knows as a service, so the world is shut down while the
    // loader still exists.
    world.Shutdown();
    MotionAssets::ClearCache();
}

TEST_F(TablesTest, ATableWaitingForGuestsMovesOnOnlyWithTheirActions) {
    struct Case {
        const char* what;
        bool guest;
        bool fire;
        const char* expected;
    };
    // A guest's action moves the table with OnService when it fires and with OnTimeout when it is
    // served. The heroine's actions leave it waiting in both cases.
    const std::vector<Case> cases = {{"a guest's action fires", true, true, "tableServe"},
                                     {"a guest's action is served", true, false, "tableGone"},
                                     {"the heroine's action fires", false, true, "tableWait"},
                                     {"the heroine's action is served", false, false, "tableWait"}};
    int n = 0;
    for (const Case& c : cases) {
        // Tables of earlier passes stay in the world, so the number keeps their names apart.
        Usable& table = Table("Table" + std::to_string(n));
        Object& actor = c.guest ? Seat("Guest" + std::to_string(n), table).GetObject() : Heroine();
        auto* action = actor.AddComponent<ActionSimple>();
        action->aData = Data("actionSit", "100");
        if (c.fire)
            table.OnActionFire(action);
        else
            table.OnActionService(action);
        EXPECT_EQ(table.ActiveStateName(), c.expected) << c.what;
        ++n;
    }
}

TEST_F(TablesTest, ClickingATableWaitingForGuestsAlwaysAsksForTheEmptyAction) {
    // The first row holds the column names, and the rows below must list their cells in the same
    // order.
    std::vector<std::vector<std::string>> cells{ActionData::filter};
    for (const char* id : {"controllableEmpty", "controllableOther"})
        cells.push_back({id, "", "ActionSimple", "%playable", "", "", "1", "", "", "", "", "", ""});
    balance->actionSheet = Sheet(MakeTable("Action", std::move(cells)), "BalanceSheet");
    level->currentTimelineType = TimelineType::Gameplay;
    Object& nelka = Heroine();
    Usable& table = Table("Table");
    table.GetCurrentState()->MouseUpHandler();
    const auto& chain = nelka.GetComponent<Controllable>()->ActionChain();
    ASSERT_EQ(chain.size(), 1u);
    // Both rows could be played and the state's own row names "controllableOther", yet the click
    // must queue kClickRow.
    EXPECT_EQ(chain.front().actionData.id, StateTableRequireCustomers::kClickRow);
}

TEST_F(TablesTest, AnOrderForTheEaterGoesToTheTaggedObjectWithACharacter) {
    struct Case {
        const char* what;
        bool eater;
        bool ordering;
        bool kept;
    };
    // A holder is kept only for an eater who is there and has no order yet; otherwise it is gone
    // after one frame.
    const std::vector<Case> cases = {{"an eating eater", true, false, true},
                                     {"no eater", false, false, false},
                                     {"an eater who orders already", true, true, false}};
    for (const Case& c : cases) {
        Ref<Action> eating;
        if (c.eater) {
            Character& eater = Eater();
            eating = &Fired<ActionSimple>(eater.GetObject(), Data("actionEat", "100"));
            // Added without Init: its presence on the eater is enough to turn the new holder away.
            if (c.ordering)
                eater.GetObject().AddComponent<ActionOrderInfinite>();
        }
        Ref<ActionOrderInfinite> holder(&Holder("soup pie"));
        Frame();
        EXPECT_EQ(bool(holder), c.kept) << c.what;
        if (c.eater) {
            // Only a holder that is kept ends the meal, so an eater who orders already goes on
            // eating.
            EXPECT_EQ(!eating || eating->IsFinished(), c.kept) << c.what << ": the meal ends as served";
        }
        if (Object* eater = world.FindByName("Ambrose"))
            world.DestroyNow(*eater);
        if (Object* booth = world.FindByName("Booth"))
            world.DestroyNow(*booth);
        // The level's object lasts through all cases, so a holder kept in one would still be there
        // in the next.
        for (ActionOrderInfinite* left : level->GetObject().GetComponents<ActionOrderInfinite>())
            world.DestroyNow(*left);
        Frame();
    }
}

TEST_F(TablesTest, TheEatersNextOrderTakesTheHoldersItemsAndHasNoPatience) {
    Character& eater = Eater();
    Fired<ActionSimple>(eater.GetObject(), Data("actionEat", "100", "", "1"));
    // The meal's last argument, "1", gives the eater a Satisfaction, so its absence at the end
    // shows that the order removed it.
    ASSERT_NE(eater.GetComponent<Satisfaction>(), nullptr);
    Ref<ActionOrderInfinite> holder(&Holder("soup pie"));
    // Lets the holder settle in and end the meal before the eater orders.
    Frame();

    auto* order = eater.GetObject().AddComponent<ActionOrderInfinite>();
    // The items are left empty on purpose and satisfaction is asked for with "1"; the order must
    // fill in the first from the holder and clear the second.
    order->Init(Data("actionOrderInfinite", "100", "", "1"));
    Frame();
    EXPECT_EQ(order->aData.item, "soup pie");
    EXPECT_TRUE(order->aData.usessatisfaction.empty());
    EXPECT_FALSE(holder) << "collected";
    EXPECT_EQ(eater.GetComponent<Satisfaction>(), nullptr);
}

TEST_F(TablesTest, TheDayEndEndsTheEatersOrderAndMeal) {
    Character& eater = Eater();
    auto* order = eater.GetObject().AddComponent<ActionOrderInfinite>();
    order->Init(Data("actionOrderInfinite", "1000", "soup"));
    Character& other = AddCustomer("Second");
    // The meal runs on a second tagged character, so that one event can be checked against an
    // order and a meal running side by side.
    other.GetObject().SetTag(std::string(InfiniteEating::kTag));
    auto& meal = Fired<ActionEatInfinite>(other.GetObject(), Data("actionEatInfinite", "1000"));
    Frame();
    Ref<Action> ordering(order);
    Ref<Action> eating(&meal);
    // Both must still be running here, or the checks after the event would prove nothing.
    ASSERT_TRUE(ordering && !ordering->IsFinished());
    ASSERT_TRUE(eating && !eating->IsFinished());
    TMLevel::OnDayEnd.Raise();
    // No frame has run since the event, so both have to end inside its handlers.
    EXPECT_TRUE(!ordering || ordering->IsFinished());
    EXPECT_TRUE(!eating || eating->IsFinished());
}

}  // namespace
}  // namespace nk::testing
