/*
 * Checks two small helpers: an order that is used up item by item while its first contents stay
 * known, and a switch that sets its object's active state when it starts.
 */
#include "game/actors/characters/CharacterFixture.h"

#include "actors/characters/Companions.h"

namespace nk::testing {
namespace {

using CompanionsTest = CharacterWorld;

TEST_F(CompanionsTest, OrderRemovesOneEntryAtATimeAndKeepsTheOriginal) {
    auto* order = world.CreateObject("Guest").AddComponent<TMOrder>();
    order->Init({"beer", "beer", "stew"});
    struct Case {
        const char* item;
        bool removed;
        int left;
    };
    // The cases share one order, so their sequence matters: two beers can be taken, the third
    // request fails, and the stew remains.
    for (const Case& c :
         {Case{"beer", true, 2}, Case{"wine", false, 2}, Case{"beer", true, 1}, Case{"beer", false, 1}})
        EXPECT_EQ(order->TryRemoveItem(c.item), c.removed) << c.item;
    EXPECT_EQ(order->Count(), 1);
    EXPECT_FALSE(order->IsEmpty());
    EXPECT_EQ(order->Original().size(), 3u);
}

TEST_F(CompanionsTest, SwitchStartsAsConfiguredUnlessToldToLeaveIt) {
    struct Case {
        bool skipStart;
        bool defaultState;
        bool activeAfterStart;
    };
    for (const Case& c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}}) {
        Object& lamp = world.CreateObject("Lamp");
        Object& light = world.CreateObject("Light", &lamp);
        auto* toggle = lamp.AddComponent<Togglable>();
        toggle->objectToToggle = &light;
        toggle->skipStart = c.skipStart;
        toggle->defaultState = c.defaultState;
        // The start state is applied during this frame, so the fields must be set before it. With
        // skipStart the light stays on although defaultState is false.
        Frame();
        EXPECT_EQ(light.IsActiveSelf(), c.activeAfterStart);
        toggle->Toggle(false);
        EXPECT_FALSE(light.IsActiveSelf());
        world.DestroyNow(lamp);
    }
}

}  // namespace
}  // namespace nk::testing
