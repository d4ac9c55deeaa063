/*
 * Turns SDL input events into the engine's InputEvent. TranslateSdlEvent picks a helper by event
 * type, and an empty result means the event is dropped. Nothing is remembered between calls: the
 * scale for positions comes in with each call as an EventSpace, so the caller must keep that
 * current.
 */
#include "platform/SdlEvents.h"

#include <SDL.h>

namespace nk {
namespace {

// Counts on Key's enumerators running in the same unbroken order as SDL's keycodes: SDLK_c is 2
// steps past SDLK_a and so gives the value of Key::A plus 2.
Key Offset(Key first, int32_t steps) {
    return Key(int(first) + steps);
}

// Side buttons and the like come back empty, which makes FromButton drop the whole event.
std::optional<PointerButton> ButtonFromSdl(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return PointerButton::Left;
        case SDL_BUTTON_RIGHT:
            return PointerButton::Right;
        case SDL_BUTTON_MIDDLE:
            return PointerButton::Middle;
        default:
            return std::nullopt;
    }
}

InputEvent Make(InputEvent::Type type) {
    InputEvent event;
    event.type = type;
    return event;
}

// With 2 pixels per unit, a pointer at (100, 50) comes out at (200, 100).
Vec2 Scaled(int x, int y, const EventSpace& space) {
    return Vec2(float(x), float(y)) * space.pixelsPerUnit;
}

std::optional<InputEvent> FromButton(const SDL_MouseButtonEvent& button, const EventSpace& space) {
    std::optional<PointerButton> which = ButtonFromSdl(button.button);
    // The event's own `which` is the id of the mouse, while the local `which` is the button.
    if (button.which == SDL_TOUCH_MOUSEID || !which)
        return std::nullopt;
    InputEvent event = Make(button.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                               : InputEvent::Type::PointerUp);
    event.button = *which;
    event.position = Scaled(button.x, button.y, space);
    return event;
}

std::optional<InputEvent> FromMotion(const SDL_MouseMotionEvent& motion, const EventSpace& space) {
    if (motion.which == SDL_TOUCH_MOUSEID)
        return std::nullopt;
    InputEvent event = Make(InputEvent::Type::PointerMove);
    event.position = Scaled(motion.x, motion.y, space);
    return event;
}

std::optional<InputEvent> FromWheel(const SDL_MouseWheelEvent& wheel) {
    if (wheel.which == SDL_TOUCH_MOUSEID)
        return std::nullopt;
    // A flipped direction means SDL's amounts have the opposite sign, so -1 under a flipped wheel
    // becomes 1.
    float direction = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
    InputEvent event = Make(InputEvent::Type::Wheel);
    // For wheel events `position` carries the scroll amount, not a place, and so is not scaled to
    // pixels.
    event.position = Vec2(wheel.preciseX, wheel.preciseY) * direction;
    return event;
}

InputEvent FromFinger(const SDL_TouchFingerEvent& finger, const EventSpace& space) {
    InputEvent::Type type = finger.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                            : finger.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                          : InputEvent::Type::TouchMove;
    InputEvent event = Make(type);
    event.touchId = int64_t(finger.fingerId);
    // SDL gives fingers as fractions of the window, so they are multiplied by the framebuffer size
    // rather than by pixelsPerUnit: 0.5 across 1920 pixels is 960.
    event.position = Vec2(finger.x * float(space.pixelSize.width), finger.y * float(space.pixelSize.height));
    return event;
}

InputEvent FromKey(const SDL_KeyboardEvent& key) {
    InputEvent event = Make(key.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp);
    // A key without a name still produces an event, with Key::Unknown.
    event.key = KeyFromSdl(key.keysym.sym);
    event.repeat = key.repeat != 0;
    return event;
}

}  // namespace

Key KeyFromSdl(int32_t keycode) {
    // Letters, digits and F1 to F12 are each consecutive in SDL, so one subtraction serves a whole
    // range. Later function keys lie outside the last range and end as Unknown.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return Offset(Key::A, keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return Offset(Key::Num0, keycode - SDLK_0);
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return Offset(Key::F1, keycode - SDLK_F1);
    switch (keycode) {
        case SDLK_ESCAPE:
            return Key::Escape;
        // Both Enter keys count as one, so bindings need not tell them apart.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        default:
            return Key::Unknown;
    }
}

std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, const EventSpace& space) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return FromButton(event.button, space);
        case SDL_MOUSEMOTION:
            return FromMotion(event.motion, space);
        case SDL_MOUSEWHEEL:
            return FromWheel(event.wheel);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return FromFinger(event.tfinger, space);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return FromKey(event.key);
        // Typed text arrives as UTF-8, apart from the key events, so one key press can give both a
        // KeyDown and a Text.
        case SDL_TEXTINPUT: {
            InputEvent text = Make(InputEvent::Type::Text);
            text.text = event.text.text;
            return text;
        }
        case SDL_QUIT:
            return Make(InputEvent::Type::QuitRequested);
        default:
            return std::nullopt;
    }
}

}  // namespace nk
