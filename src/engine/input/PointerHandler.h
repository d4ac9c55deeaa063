#pragma once

#include "engine/base/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Handle.h"

namespace nk {

class Object;

/// What a pointer handler is told: where the pointer is (framebuffer pixels and
/// world units), how far it moved since the last report, where the press began,
/// and which object the dispatch chose.
struct PointerEvent {
    Vec2 screenPosition{0};
    Vec2 worldPosition{0};
    Vec2 delta{0};
    Vec2 pressPosition{0};
    PointerButton button = PointerButton::Left;
    Ref<Object> target;
};

/// Implemented by components that react to the pointer: widgets, event triggers and
/// game pieces with colliders. The input system calls every enabled handler of the
/// object it picked; a handler may disable or destroy things, the others are still called.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    virtual void OnPointerEnter(const PointerEvent& /*event*/) {}
    virtual void OnPointerExit(const PointerEvent& /*event*/) {}
    /// A release over the object that had the press.
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}

    /// Handlers that want drags say so; the nearest such object above the pressed one gets them.
    virtual bool HandlesDrag() const { return false; }
    virtual void OnDragBegin(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnDragEnd(const PointerEvent& /*event*/) {}

    /// The nearest object with such a handler above the one under the pointer gets the wheel.
    virtual bool HandlesScroll() const { return false; }
    virtual void OnScroll(const PointerEvent& /*event*/, Vec2 /*wheel*/) {}
};

}  // namespace nk
