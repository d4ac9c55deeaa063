#pragma once

#include "engine/app/Platform.h"
#include "engine/input/InputEvent.h"

#include <cstdint>
#include <optional>

union SDL_Event;

namespace nk {

/// How window units map to framebuffer pixels at the moment an event arrives.
struct EventSpace {
    Vec2 pixelsPerUnit{1};  // framebuffer pixels per window unit (2 on a doubled HiDPI screen)
    DisplayMode pixelSize;  // the framebuffer, for touch positions given in 0..1
};

/// The key printed where `keycode` (an SDL_Keycode) lies on the player's layout;
/// Key::Unknown for keys the game has no name for.
Key KeyFromSdl(int32_t keycode);

/// The engine's view of one SDL input event: pointer, wheel, touch, key, text and quit
/// events. Positions come out in framebuffer pixels; the wheel's amount has y positive
/// away from the player whatever the system's scroll direction. Mouse events that SDL
/// makes up from touches are dropped (the touch events stand for them), as are window
/// events, which the window handles itself, and anything else the engine does not read.
std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, const EventSpace& space);

}  // namespace nk
