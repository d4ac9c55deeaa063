#pragma once

#include "engine/base/Math.h"
#include "engine/motion/Easing.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Routine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace nk {

class Object;
class World;

/// Identifies a running tween; 0 is none. Stopping an id that has finished does nothing.
using TweenId = uint64_t;

/// Which position a move changes.
enum class Space : uint8_t { World, Local };

/// How a tween runs and whom it tells. Write them inline:
///     Tween::MoveTo(card, target, {.duration = 0.3, .ease = Ease::OutBack, .onComplete = [&] { ... }});
struct TweenSettings {
    double duration = 0.5;  // seconds
    double speed = 0;       // units (or degrees) per second; above 0 it sets the duration from the distance
    double delay = 0;       // seconds before the start callback and the first step
    Ease ease = Ease::OutExpo;
    TimeKind time = TimeKind::Scaled;
    std::function<void()> onStart;
    /// Each step's value: the value itself for a value tween, else the eased progress.
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    /// Handlers called on every component of the tween's object (Registry::Broadcast).
    std::string startHandler;
    std::string completeHandler;
    HandlerArgument handlerArgument;
};

/// Changes a value of an object smoothly over time. Tweens belong to their object's
/// World, which runs them once per frame in its update pass, and to their object:
/// one whose object is gone stops silently. They run whether or not the object is active.
///
/// Guarantees:
/// - The start value is written when the tween is made; the first step comes on the
///   next frame. A tween of duration 0 still makes that step, which, like the last
///   step of every tween, writes the exact end value, then completes.
/// - Stopping never completes. Callbacks may start, stop or destroy anything, the
///   running tween and its object included; each runs guarded, so a throw is logged.
/// - Several tweens may run on one object; the later one wins where they overlap.
/// - Nothing is made while the World tears down: the calls then return 0.
class Tween {
public:
    /// Moves to `to` (z kept as given).
    static TweenId MoveTo(Object& object, Vec3 to, TweenSettings settings = {}, Space space = Space::World);
    /// Moves along a smooth curve through the three points, starting at the first.
    static TweenId MovePath(Object& object, const std::array<Vec3, 3>& points, TweenSettings settings = {},
                            Space space = Space::World);
    static TweenId ScaleTo(Object& object, Vec2 to, TweenSettings settings = {});
    /// Local rotation in degrees, taking the short or long way exactly as written.
    static TweenId RotateTo(Object& object, float degrees, TweenSettings settings = {});
    /// Calls `step` with a value from `from` to `to`; the tween lives as long as `owner`.
    static TweenId Value(Object& owner, float from, float to, std::function<void(float)> step,
                         TweenSettings settings = {});
    /// The "color" property of the object's first component that has one (a sprite renderer).
    static TweenId ColorTo(Object& object, Color to, TweenSettings settings = {});
    static TweenId AlphaTo(Object& object, float to, TweenSettings settings = {});

    static void Stop(TweenId id);
    static bool IsRunning(TweenId id);
    static void StopAll(Object& object);
    static void StopAll(World& world);
    static bool IsTweening(const Object& object);
    /// Tweens of the world not yet finished or stopped.
    static size_t Count(World& world);
};

}  // namespace nk
