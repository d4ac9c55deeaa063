#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <string>

namespace nk {

/// Keys the game reads, named for what is printed on them.
enum class Key : uint16_t {
    Unknown,
    Escape,
    Return,
    Tab,
    Space,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class PointerButton : uint8_t { Left, Right, Middle };

/// One thing the player did, as the platform reports it. Positions are in framebuffer
/// pixels (top-left origin, y down), the same space as the draw list's vertices, so
/// HiDPI screens need no scaling in the engine.
struct InputEvent {
    enum class Type : uint8_t {
        PointerDown,
        PointerUp,
        PointerMove,
        Wheel,
        TouchDown,
        TouchUp,
        TouchMove,
        KeyDown,
        KeyUp,
        Text,
        Resized,
        FocusGained,
        FocusLost,
        Minimized,
        Restored,
        QuitRequested
    };
    Type type = Type::PointerMove;
    Vec2 position{0};  // pointer or touch position; wheel delta for Wheel
    PointerButton button = PointerButton::Left;
    int64_t touchId = 0;
    Key key = Key::Unknown;
    bool repeat = false;
    std::string text;           // UTF-8, for Text
    int width = 0, height = 0;  // for Resized: the new framebuffer size in pixels
};

}  // namespace nk
