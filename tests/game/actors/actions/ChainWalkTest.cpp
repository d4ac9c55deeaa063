/*
 * Checks actions together with characters that walk through the world over time. The tests cover
 * requests held back by a walk, cancelling by tray tap, waypoints made from offsets, and the end
 * of the level. Each starts with a heroine who owns a request queue, and time advances through
 * `Run`, given in seconds.
 */
#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/actions/Controllable.h"
#include "level/products/InventorySlot.h"

#include "engine/scene/Registry.h"

#include "game/actors/characters/CharacterFixture.h"

#include <gtest/gtest.h>

namespace nk::testing {
namespace {

class WalkProbeAction : public Action {};

/// Actions and the chain on characters that really walk.
class ChainWalkTest : public CharacterWorld {
protected:
    ChainWalkTest() {
        Registry::Add<WalkProbeAction, Action>("WalkProbeAction");
        Object& object = world.CreateObject("Nelka");
        heroine = object.AddComponent<Character>();
        heroine->characterType = Character::CharacterType::playable;
        heroine->characterData.walkSpeed = "1";
        heroine->characterData.storySpeed = "1";
        chain = object.AddComponent<Controllable>();
        Frame();
    }

    // "yes" makes the action run on patience, so it does not time out on its first frame and lasts
    // until something ends it.
    static ActionData Request(std::string id, std::string visualId = {}) {
        ActionData data;
        data.id = std::move(id);
        data.type = "WalkProbeAction";
        data.usessatisfaction = visualId.empty() ? "yes" : visualId;
        return data;
    }

    // Gives null while no action on the heroine is enabled, which is how a test sees that a
    // request is still waiting.
    Action* Running() const { return heroine->GetObject().GetEnabledComponent<Action>(); }

    Character* heroine = nullptr;
    Controllable* chain = nullptr;
};

TEST_F(ChainWalkTest, ARequestMadeDuringAWalkStartsOnArrival) {
    // A walk that belongs to no action, as after a recovery.
    Object& spot = world.CreateObject("Spot");
    spot.SetWorldPosition(Vec3(3, 0, 0));
    heroine->MoveToNode(spot.AddComponent<Node>());
    ASSERT_TRUE(heroine->IsMoving());

    // The request enters the queue at once, but no action is made for it while the walk goes on.
    chain->AddtoChain(nullptr, Request("shelf"));
    EXPECT_EQ(Running(), nullptr);
    EXPECT_FALSE(chain->ActionChain().front().started);

    // Enough time to arrive. The head of the queue then starts without another call.
    Run(3);
    EXPECT_FALSE(heroine->IsMoving());
    ASSERT_NE(Running(), nullptr);
    EXPECT_EQ(Running()->aData.id, "shelf");
}

TEST_F(ChainWalkTest, TrayTapsCancelByTheTappedEntry) {
    for (const char* id : {"a", "b", "c"})
        chain->AddtoChain(nullptr, Request(id));
    const char* visual[] = {"cola:4", "cola:4", "bun:5"};
    for (size_t i = 0; i < 3; ++i)
        chain->EditActionChain()[i].actionId = visual[i];

    InventorySlot::OnClickEv.Raise(nullptr, "");
    EXPECT_EQ(chain->ActionChain().size(), 3u);
    // Both "a" and "b" carry this id. "a" is already running, so just "b" is removed and "c" moves
    // up to index 1. The tap reaches the queue through the event, not by a direct call.
    InventorySlot::OnClickEv.Raise(nullptr, "cola:4");
    ASSERT_EQ(chain->ActionChain().size(), 2u);  // the running head stays
    EXPECT_EQ(chain->ActionChain()[1].actionData.id, "c");
}

TEST_F(ChainWalkTest, AnOffsetTargetMakesAWaypoint) {
    struct Case {
        const char* name;
        std::string offset;
        std::string target;
        Vec3 expected;
    };
    Object& door = world.CreateObject("Door");
    door.SetWorldPosition(Vec3(1, 1, 0));
    // Fifty offset units make one world unit. From the door at (1, 1), "50 50" gives (2, 2), and a
    // lone -25 shifts x by -0.5 and leaves y alone. Without a target, -50 lowers y by 1 from a
    // base of -13.8, giving -14.8.
    const std::vector<Case> cases = {
        {"from the field's bottom", "100:-50", "", Vec3(2, -14.8f, 0)},
        {"from a named object", "50 50", "Door", Vec3(2, 2, 0)},
        {"other separators and one number", "?-25_", "Door", Vec3(0.5f, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Character& walker = AddCustomer("Walker");
        walker.characterType = Character::CharacterType::npc;
        ActionData data = Request("actionWalk");
        data.offset = c.offset;
        data.target = c.target;
        ActionManager::Instance()->CreateAction(data, &walker.GetObject(), nullptr);
        // The waypoint's name ends in the walker's name, which is the same in each case. The old
        // one must therefore be gone before the next case looks it up.
        Object* waypoint = world.FindByName("TempNode_Walker");
        ASSERT_NE(waypoint, nullptr);
        EXPECT_NEAR(waypoint->WorldPosition().x, c.expected.x, 1e-4);
        EXPECT_NEAR(waypoint->WorldPosition().y, c.expected.y, 1e-4);
        EXPECT_EQ(walker.GetTargetNode(), waypoint->GetComponent<Node>());
        world.DestroyNow(walker.GetObject());
        Frame();
        EXPECT_EQ(world.FindByName("TempNode_Walker"), nullptr);  // goes with its action
    }
}

TEST_F(ChainWalkTest, GameplayEndsOnceOnlyTheHeroinesActionsAreLeft) {
    int ends = 0;
    ActionManager::OnLevelEnd.Subscribe(level, [&] { ++ends; });
    chain->AddtoChain(nullptr, Request("shelf"));
    Character& customer = AddCustomer("Anna");
    ActionData waits = Request("actionOrder");
    waits.duration = "100";  // seconds of patience
    Ref<Action> order = ActionManager::Instance()->CreateAction(waits, &customer.GetObject(), nullptr);
    // One call is enough: the check goes on by itself and ends the level during a later `Run`.
    ActionManager::Instance()->CheckLastTLActionIsCompleted();

    // The customer's order, with its 100 seconds of patience, holds the level open.
    Run(1.5);
    EXPECT_EQ(ends, 0);
    // Removes the order by hand. The heroine's "shelf" is still running, yet it does not keep the
    // level from ending.
    world.Destroy(*order);
    Run(1.2);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(level->hasLevelEnded);
    // More time passes to show that the end is not raised again.
    Run(1);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace nk::testing
