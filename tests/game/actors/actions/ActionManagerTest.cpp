/*
 * Checks the manager that turns action records into components on actors. The tests cover looking
 * up rows by id, refusing records that cannot be built, replacing what an actor was doing,
 * resolving actor texts and copying state machine templates from disk. They rely on the fixture
 * for the world, the registered classes and the captured log, and write their own tables or
 * template files.
 */
#include "game/actors/actions/ActionsFixture.h"

#include "engine/motion/MotionAssets.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

namespace nk::testing {
namespace {

using ActionManagerTest = ActionsFixture;

TEST_F(ActionManagerTest, LookupsGiveFreshRecordsAndNothingForUnknownIds) {
    SetActions({{"actionPay", "ProbeAction", "3"}});
    std::optional<ActionData> first = Manager()["actionPay"];
    ASSERT_TRUE(first);
    // Edits the returned record. The next lookup must still say "3", so a caller may change its
    // record without touching the table.
    first->duration = "99";
    EXPECT_EQ(Manager()["actionPay"]->duration, "3");
    EXPECT_FALSE(Manager()["actionNone"]);
    EXPECT_FALSE(Manager()[""]);
}

TEST_F(ActionManagerTest, RefusesUnknownClassesAndActors) {
    Object& actor = world.CreateObject("Anna");
    // `Marker` is registered, but not as an action, so it is refused with the same message as a
    // name that is not registered at all. The count below shows that neither attempt leaves a
    // component behind.
    EXPECT_EQ(Manager().CreateAction(Data({"x", "Marker"}), &actor, nullptr), nullptr);
    EXPECT_TRUE(log.Has({"Could not create Action of type 'Marker' (class not found)"}));
    EXPECT_EQ(Manager().CreateAction(Data({"x", "Nope"}), &actor, nullptr), nullptr);
    EXPECT_TRUE(log.Has({"Could not create Action of type 'Nope' (class not found)"}));
    EXPECT_EQ(actor.ComponentCount(), 0u);

    // Without an actor argument the manager looks for the object named in the record, and no
    // "Ghost" exists.
    ActionData ghost = Data({"x"});
    ghost.actor = "Ghost";
    EXPECT_EQ(Manager().CreateAction(ghost), nullptr);
    EXPECT_TRUE(log.Has({"No actor Ghostfor action, returning"}));
}

TEST_F(ActionManagerTest, ReplacingAnActorsActionsTakesWhatCameAfterTheFirstAction) {
    Object& actor = world.CreateObject("Anna");
    AddMachine(actor, "actionWait", {});
    // The list becomes marker, marker, action, marker. Replacing cuts from index 2 on and appends
    // the new action, which leaves three components with the new one at index 2.
    auto* before = actor.AddComponent<Marker>();
    auto* second = actor.AddComponent<Marker>();
    Ref<Action> old = Manager().CreateAction(Data({"actionWait", "ProbeAction", "", "yes"}), &actor, nullptr);
    Ref<Marker> after = actor.AddComponent<Marker>();

    ActionData next = Data({"actionWait", "ProbeAction", "", "yes"});
    next.actor = "Anna";
    Ref<Action> made = Manager().CreateAction(next);
    ASSERT_TRUE(made);
    EXPECT_FALSE(old);
    EXPECT_FALSE(after);
    EXPECT_EQ(actor.ChildCount(), 0u);  // the state machine copy went too
    ASSERT_EQ(actor.ComponentCount(), 3u);
    EXPECT_EQ(actor.ComponentAt(0), before);
    EXPECT_EQ(actor.ComponentAt(1), second);
    EXPECT_EQ(actor.ComponentAt(2), made.Get());
}

TEST_F(ActionManagerTest, ActorTextsNameAGroupMember) {
    // The text after "%" names a group row, and the item put in its place is cut at the first "_":
    // "Zarad%drinks" finds "cola_big" and becomes "Zaradcola".
    balance->groupItemSheet =
        Sheet(MakeTable("GroupItem", {{"#id", "#items"}, {"drinks", "cola_big"}, {"snacks", "bun"}}),
              "BalanceSheet");
    EXPECT_EQ(ActionManager::ResolveActorText("Zarad%drinks"), "Zaradcola");
    EXPECT_EQ(ActionManager::ResolveActorText("Zarad%snacks"), "Zaradbun");
    EXPECT_EQ(ActionManager::ResolveActorText("Zarad"), "Zarad");
    EXPECT_EQ(ActionManager::ResolveActorText("%playable"), "Nelka");
}

TEST_F(ActionManagerTest, StateMachineTemplatesAreCopiedAndMissesRemembered) {
    WriteFile(folder / "fsm" / "order.xml",
              "<machine start=\"actionOrder\"><state name=\"actionOrder\"/></machine>");
    WriteFile(folder / "templates" / "Prefabs" / "ActionFSM" / "actionOrderFSM.xml",
              "<template><object name=\"actionOrderFSM\"><StateMachine "
              "graph=\"fsm/order.xml\"/></object></template>");
    MotionAssets::UseFolder(assets);
    Object& actor = world.CreateObject("Anna");
    // Moves the actor off the origin, so a copy that kept its world place would read (-3, -4, 0)
    // locally instead of zero.
    actor.SetLocalPosition(Vec3(3, 4, 0));

    StateMachine* machine = Manager().TryCreateActionFSM("actionOrderFSM", &actor);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetObject().Parent(), &actor);
    EXPECT_EQ(machine->GetObject().LocalPosition(), Vec3(0));
    EXPECT_EQ(machine->ActiveStateName(), "actionOrder");

    // The first miss is remembered: the file written next would satisfy the same request, yet the
    // second call still gives null. A missing template is an ordinary case, so nothing is logged.
    EXPECT_EQ(Manager().TryCreateActionFSM("actionPayFSM", &actor), nullptr);
    WriteFile(folder / "templates" / "Prefabs" / "ActionFSM" / "actionPayFSM.xml",
              "<template><object name=\"actionPayFSM\"><StateMachine "
              "graph=\"fsm/order.xml\"/></object></template>");
    EXPECT_EQ(Manager().TryCreateActionFSM("actionPayFSM", &actor), nullptr);
    EXPECT_TRUE(log.lines.empty());
    // The cache is reached through static calls and is emptied here so that it carries nothing
    // into later tests.
    MotionAssets::ClearCache();
}

}  // namespace
}  // namespace nk::testing
