#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nk {

class Collider2D;
class Object;
class Selectable;
class World;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
    int64_t id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};  // framebuffer pixels
    Vec2 delta{0};     // movement this frame
};

/// The player's input for one World, fed by the engine once a frame (before the
/// updates) with what the platform reported.
///
/// It keeps key states (down this frame, held, up this frame), the pointer, and the
/// touches; a left-mouse drag is also reported as a one-finger touch (id
/// kMouseTouchId), so code reading a swipe works with a mouse. The first finger of a
/// touch screen also drives the pointer.
///
/// Pointer dispatch: the widgets come first, canvases from the topmost, each from
/// its topmost graphic; the first raycast target under the pointer inside its masks
/// wins, a blocker swallows. The event goes to the nearest object at or above the
/// hit that has pointer handlers. If no widget was hit, the 2D colliders under the
/// pointer (through the screen-to-world conversion) are ranked: higher sorting
/// layer, then higher order of the object's renderer (objects without one count as
/// "Default", order 0), then the nearer (smaller) world z, then later in hierarchy
/// order; the first wins. Press, release, enter, leave and click go to every
/// enabled pointer handler component of the receiving object, taken before the
/// first is called. Only the left button presses and clicks. Dispatch does not
/// depend on the time scale.
///
/// Keys: Tab selects the next interactable selectable in hierarchy order, Return
/// submits the selected one (clicks a button), and typed text and editing keys go
/// to a selected input field. All keys are also ordinary keys.
class InputSystem {
public:
    static constexpr int64_t kMouseTouchId = -1;
    static constexpr float kDragThresholdPx = 8;

    explicit InputSystem(World& world);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// The world's input system, or null when it has none.
    static InputSystem* Find(const World& world);

    /// Starts a frame: forgets last frame's edges, then applies and dispatches the
    /// events in order.
    void ProcessFrame(std::span<const InputEvent> events);

    // Keys and buttons.
    bool KeyDown(Key key) const { return _keys[Index(key)].down; }
    bool KeyHeld(Key key) const { return _keys[Index(key)].held; }
    bool KeyUp(Key key) const { return _keys[Index(key)].up; }
    bool PointerDown(PointerButton button = PointerButton::Left) const {
        return _buttons[size_t(button)].down;
    }
    bool PointerHeld(PointerButton button = PointerButton::Left) const {
        return _buttons[size_t(button)].held;
    }
    bool PointerUp(PointerButton button = PointerButton::Left) const { return _buttons[size_t(button)].up; }
    Vec2 PointerPosition() const { return _pointer; }
    /// The wheel's movement this frame.
    Vec2 Wheel() const { return _wheel; }
    /// The text typed this frame, UTF-8.
    const std::string& TypedText() const { return _typed; }

    // Touches: active ones and those that ended this frame.
    std::span<const Touch> Touches() const { return _touches; }
    int TouchCount() const { return int(_touches.size()); }
    const Touch* FindTouch(int64_t id) const;
    /// Whether a touch began this frame.
    bool TouchBegan() const { return _touchBegan; }

    // What the pointer is over.
    bool IsPointerOverUI() const { return _overUi; }
    /// The object receiving pointer events under the pointer, or null.
    Object* Hovered() const { return _hover.Get(); }
    /// Screen pixels to world units: the function set by the engine, else the main camera, else as is.
    Vec2 ScreenToWorld(Vec2 screen) const;
    void SetScreenToWorld(std::function<Vec2(Vec2)> convert) { _screenToWorld = std::move(convert); }
    Vec2 PointerWorldPosition() const { return ScreenToWorld(_pointer); }
    /// The object a press at this screen point would reach (widgets first, then
    /// colliders, as dispatch ranks them), or null when nothing would take it.
    Object* ReceiverAt(Vec2 screen);
    /// Enabled colliders on active objects containing the point, topmost first (see above).
    std::vector<Collider2D*> CollidersAt(Vec2 world) const;
    static std::vector<Collider2D*> CollidersAt(const World& world, Vec2 point);

    // Selection.
    Selectable* Selected() const;
    /// Selects the widget (null clears); the previous one is told.
    void Select(Selectable* selectable);
    /// The next interactable selectable after the selected one, wrapping around.
    void SelectNext();

private:
    struct KeyState {
        bool down = false, held = false, up = false;
    };
    struct Target {
        Ref<Object> receiver;  // has the handlers
        Ref<Object> hit;       // what was hit, for drags and the wheel
        bool ui = false;
    };
    enum class Call { Down, Up, Enter, Exit, Click, DragBegin, Drag, DragEnd };

    static size_t Index(Key key) { return size_t(key) < size_t(Key::Count) ? size_t(key) : 0; }
    void BeginFrame();
    void Apply(const InputEvent& event);
    void ApplyKey(const InputEvent& event);
    void PointerMoved(Vec2 position);
    void PointerPressed(Vec2 position);
    void PointerReleased(Vec2 position);
    void Scrolled(Vec2 wheel);
    void MouseTouch(TouchPhase phase);
    void UpdateTouch(int64_t id, TouchPhase phase, Vec2 position);
    Target Pick(Vec2 position);
    void Hover(const Target& target);
    void Deliver(Object* object, Call call);
    PointerEvent MakeEvent(Object* target) const;

    World& _world;
    std::array<KeyState, size_t(Key::Count)> _keys{};
    std::array<KeyState, 3> _buttons{};
    Vec2 _pointer{0};
    Vec2 _lastPointer{0};
    Vec2 _wheel{0};
    std::string _typed;
    std::vector<Touch> _touches;
    bool _touchBegan = false;
    std::optional<int64_t> _primaryTouch;
    bool _pointerEvents = false;
    bool _hasPointer = false;

    bool _overUi = false;
    Ref<Object> _hover;
    Ref<Object> _press;
    Ref<Object> _drag;
    bool _dragging = false;
    bool _pressing = false;
    Vec2 _pressPosition{0};
    Ref<Component> _selected;  // a Selectable
    std::function<Vec2(Vec2)> _screenToWorld;
};

}  // namespace nk
