#include "engine/app/NullPlatform.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

InputEvent Of(InputEvent::Type type) {
    InputEvent event;
    event.type = type;
    return event;
}

TEST(NullWindowTest, PushedEventsComeOutOnceInOrder) {
    NullWindow window({640, 400});
    window.Push(Of(InputEvent::Type::PointerDown));
    window.Push(Of(InputEvent::Type::Minimized));
    // The minimized state changes at the push, before anything is polled.
    EXPECT_TRUE(window.IsMinimized());
    // The list starts with one event to show that polling appends: the two pushed events land at
    // indexes 1 and 2.
    std::vector<InputEvent> events{Of(InputEvent::Type::FocusLost)};
    window.PollEvents(events);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(events[2].type, InputEvent::Type::Minimized);
    events.clear();
    window.PollEvents(events);
    EXPECT_TRUE(events.empty());
    window.Push(Of(InputEvent::Type::Restored));
    EXPECT_FALSE(window.IsMinimized());
}

TEST(NullWindowTest, SetModeResizesLikeARealWindow) {
    NullWindow window({640, 400});
    // Only the fullscreen flag changes here. The size stays the same, so no Resized event may
    // follow.
    window.SetMode({640, 400}, true);
    EXPECT_TRUE(window.IsFullscreen());
    std::vector<InputEvent> events;
    window.PollEvents(events);
    EXPECT_TRUE(events.empty());

    window.SetMode({800, 600}, false);
    window.PollEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEvent::Type::Resized);
    EXPECT_EQ(events[0].width, 800);
    EXPECT_EQ(window.PixelSize(), (DisplayMode{800, 600}));
    EXPECT_FALSE(window.IsFullscreen());
}

TEST(ManualClockTest, MovesOnlyForwardAndOnlyWhenTold) {
    ManualClock clock(2);
    clock.SleepUntil(1);
    EXPECT_EQ(clock.Seconds(), 2);
    clock.SleepUntil(2.5);
    EXPECT_EQ(clock.Seconds(), 2.5);
    clock.Advance(-1);
    EXPECT_EQ(clock.Seconds(), 2.5);
    clock.Advance(0.25);
    EXPECT_EQ(clock.Seconds(), 2.75);
}

TEST(ManualClockTest, CalendarSecondsStartFixedAndCountWholeSecondsMoved) {
    ManualClock clock(2);
    EXPECT_EQ(clock.UnixSeconds(), ManualClock::kDefaultUnixStart);
    clock.Advance(1.5);
    EXPECT_EQ(clock.UnixSeconds(), ManualClock::kDefaultUnixStart + 1);
    clock.SetUnixStart(100);
    // Calendar time counts from the clock's starting point of 2, not from the SetUnixStart call:
    // 12.25 - 2 = 10.25 seconds moved, cut to 10, gives 100 + 10 = 110.
    clock.SleepUntil(12.25);
    EXPECT_EQ(clock.UnixSeconds(), 110);
}

}  // namespace
}  // namespace nk
