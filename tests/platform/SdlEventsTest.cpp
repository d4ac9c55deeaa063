/*
 * Feeds hand-made SDL events to the translation functions and checks the engine events that come
 * out. No window is opened: the EventSpace passed in supplies the scale and framebuffer size that
 * positions depend on. Events without a meaning for the engine must come back empty.
 */
#include "platform/SdlEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace nk {
namespace {

TEST(SdlEventsTest, KeysAreNamedForWhatIsPrintedOnThem) {
    const struct {
        SDL_Keycode code;
        Key key;
    } cases[] = {
        {SDLK_a, Key::A},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Num0},
        {SDLK_9, Key::Num9},
        {SDLK_F1, Key::F1},
        {SDLK_F12, Key::F12},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_KP_ENTER, Key::Return},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_END, Key::End},
        {SDLK_F13, Key::Unknown},
        {SDLK_LSHIFT, Key::Unknown},
    };
    for (const auto& test : cases)
        EXPECT_EQ(KeyFromSdl(test.code), test.key) << SDL_GetKeyName(test.code);
}

// A HiDPI window: two framebuffer pixels per window unit.
const EventSpace Doubled{.pixelsPerUnit = {2, 2}, .pixelSize = {200, 100}};

// Leaving out which gives 0, an ordinary mouse; SDL_TOUCH_MOUSEID marks a click that SDL derived
// from a touch.
SDL_Event Button(uint32_t type, uint8_t button, int x, int y, uint32_t which = 0) {
    SDL_Event event{};
    event.button = {.type = type, .which = which, .button = button, .x = x, .y = y};
    return event;
}

TEST(SdlEventsTest, PointerPositionsComeOutInFramebufferPixels) {
    auto down = TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40), Doubled);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputEvent::Type::PointerDown);
    EXPECT_EQ(down->button, PointerButton::Right);
    // 30 * 2 = 60 and 40 * 2 = 80.
    EXPECT_EQ(down->position, Vec2(60, 80));

    SDL_Event motion{};
    motion.motion = {.type = SDL_MOUSEMOTION, .x = 5, .y = 7};
    auto moved = TranslateSdlEvent(motion, Doubled);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->type, InputEvent::Type::PointerMove);
    EXPECT_EQ(moved->position, Vec2(10, 14));

    SDL_Event finger{};
    // SDL gives finger positions as fractions of the window, so they scale by the framebuffer
    // size: 0.5 * 200 = 100 and 0.25 * 100 = 25.
    finger.tfinger = {.type = SDL_FINGERUP, .fingerId = 7, .x = 0.5f, .y = 0.25f};
    auto lifted = TranslateSdlEvent(finger, Doubled);
    ASSERT_TRUE(lifted);
    EXPECT_EQ(lifted->type, InputEvent::Type::TouchUp);
    EXPECT_EQ(lifted->touchId, 7);
    EXPECT_EQ(lifted->position, Vec2(100, 25));
}

TEST(SdlEventsTest, WheelIsPositiveAwayFromThePlayerEitherWay) {
    for (uint32_t direction : {uint32_t(SDL_MOUSEWHEEL_NORMAL), uint32_t(SDL_MOUSEWHEEL_FLIPPED)}) {
        SDL_Event wheel{};
        // With a flipped wheel SDL reports the opposite sign, so the input is negated here while
        // the expected result stays the same.
        float sign = direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        wheel.wheel = {
            .type = SDL_MOUSEWHEEL, .direction = direction, .preciseX = 0.5f * sign, .preciseY = 2 * sign};
        auto event = TranslateSdlEvent(wheel, Doubled);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->type, InputEvent::Type::Wheel);
        // For a wheel event the position holds the scroll amount. It is not a place, so the
        // doubled scale must not touch it: 0.5 stays 0.5.
        EXPECT_EQ(event->position, Vec2(0.5f, 2));
    }
}

TEST(SdlEventsTest, KeysTextAndQuitCarryTheirContent) {
    SDL_Event key{};
    key.key = {.type = SDL_KEYUP, .repeat = 1, .keysym = {.sym = SDLK_q}};
    auto up = TranslateSdlEvent(key, Doubled);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, InputEvent::Type::KeyUp);
    EXPECT_EQ(up->key, Key::Q);
    EXPECT_TRUE(up->repeat);

    SDL_Event text{};
    text.text.type = SDL_TEXTINPUT;
    // One character of two UTF-8 bytes, which must arrive whole.
    std::strcpy(text.text.text, "\xc3\xa9");
    auto typed = TranslateSdlEvent(text, Doubled);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->type, InputEvent::Type::Text);
    EXPECT_EQ(typed->text, "\xc3\xa9");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    auto request = TranslateSdlEvent(quit, Doubled);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->type, InputEvent::Type::QuitRequested);
}

TEST(SdlEventsTest, EventsTheEngineDoesNotReadAreDropped) {
    SDL_Event joystick{};
    joystick.type = SDL_JOYAXISMOTION;
    // Only the mouse id rules out the first event; a left click from a real mouse is translated.
    const SDL_Event cases[] = {
        Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID),  // made up from a touch
        Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 1, 1),
        joystick,
    };
    for (const SDL_Event& event : cases)
        EXPECT_FALSE(TranslateSdlEvent(event, Doubled)) << event.type;
}

}  // namespace
}  // namespace nk
