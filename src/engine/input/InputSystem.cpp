/*
 * Turns a frame's platform events into key, button and touch state, and into calls on pointer
 * handlers and the selected widget. ProcessFrame clears the last frame's edges, then Apply records
 * each event before dispatching it. Pointer events go through Pick, which finds what lies under
 * the pointer; Hover and Deliver then make the calls. A press fills _press and _drag, later moves
 * may turn it into a drag, and the release clears both. The finger held in _primaryTouch takes the
 * same path as the left mouse button.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Guard.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/UiContext.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace nk {
namespace {

// Holds plain pointers keyed by world address, so each system has to take its entry out when it
// dies.
std::unordered_map<const World*, InputSystem*>& Systems() {
    static std::unordered_map<const World*, InputSystem*> systems;
    return systems;
}

/// The nearest object at or above `object` with a component that `wants`.
template <typename Wants>
Object* FindUp(Object* object, Wants&& wants) {
    // Disabled handlers are passed over, so an object whose only handler is disabled lets the
    // search rise to its parent.
    for (Object* at = object; at; at = at->Parent()) {
        for (size_t i = 0; i < at->ComponentCount(); ++i) {
            Component* component = at->ComponentAt(i);
            auto* handler = dynamic_cast<PointerHandler*>(component);
            if (handler && component->IsEnabled() && wants(*handler))
                return at;
        }
    }
    return nullptr;
}

bool IsEditKey(Key key) {
    switch (key) {
        case Key::Backspace:
        case Key::Delete:
        case Key::Left:
        case Key::Right:
        case Key::Home:
        case Key::End:
            return true;
        default:
            return false;
    }
}

}  // namespace

InputSystem::InputSystem(World& world) : _world(world) {
    Systems()[&world] = this;
}

InputSystem::~InputSystem() {
    auto found = Systems().find(&_world);
    // A second system for the same world replaces the first one's entry. The check keeps the
    // first, when destroyed later, from removing its successor.
    if (found != Systems().end() && found->second == this)
        Systems().erase(found);
}

InputSystem* InputSystem::Find(const World& world) {
    auto found = Systems().find(&world);
    return found != Systems().end() ? found->second : nullptr;
}

// Frame ---------------------------------------------------------------------

void InputSystem::BeginFrame() {
    // Only the edges are cleared; held lasts until a release or a loss of focus.
    for (KeyState& key : _keys)
        key.down = key.up = false;
    for (KeyState& button : _buttons)
        button.down = button.up = false;
    _wheel = Vec2(0);
    _typed.clear();
    _touchBegan = false;
    _pointerEvents = false;
    // An ended touch stays listed for the rest of its frame, so readers can see the Ended phase,
    // and goes here at the start of the next.
    std::erase_if(_touches, [](const Touch& touch) { return touch.phase == TouchPhase::Ended; });
    for (Touch& touch : _touches) {
        touch.phase = TouchPhase::Stationary;
        touch.delta = Vec2(0);
    }
}

void InputSystem::ProcessFrame(std::span<const InputEvent> events) {
    BeginFrame();
    for (const InputEvent& event : events)
        Guarded("input event", [&] { Apply(event); });
    // Widgets may have moved under a still pointer.
    if (!_pointerEvents && _hasPointer)
        Guarded("input hover", [&] { Hover(Pick(_pointer)); });
}

void InputSystem::Apply(const InputEvent& event) {
    using Type = InputEvent::Type;
    switch (event.type) {
        case Type::PointerMove:
            PointerMoved(event.position);
            break;
        case Type::PointerDown:
            // State is kept for every button, but only the left one goes on to touches and
            // handlers.
            _buttons[size_t(event.button)].down = _buttons[size_t(event.button)].held = true;
            if (event.button == PointerButton::Left) {
                // A press may arrive without a move before it. Catching up first gives hover and
                // delta the right values, and MouseTouch reads _pointer, so it has to come after.
                if (!_hasPointer || event.position != _pointer)
                    PointerMoved(event.position);
                MouseTouch(TouchPhase::Began);
                PointerPressed(event.position);
            }
            break;
        case Type::PointerUp:
            _buttons[size_t(event.button)].up = true;
            // Cleared before PointerMoved so that the last stretch is not reported as a Moved
            // touch; the Ended update below carries it. _pressing is still set, so that move can
            // still begin or continue a drag.
            _buttons[size_t(event.button)].held = false;
            if (event.button == PointerButton::Left) {
                if (!_hasPointer || event.position != _pointer)
                    PointerMoved(event.position);
                MouseTouch(TouchPhase::Ended);
                PointerReleased(event.position);
            }
            break;
        case Type::Wheel:
            Scrolled(event.position);
            break;
        case Type::TouchDown:
            UpdateTouch(event.touchId, TouchPhase::Began, event.position);
            // One finger at a time drives the pointer, and not while the left button is held. When
            // it lifts, fingers still down do not take over; the next TouchDown can.
            if (!_primaryTouch && !_buttons[0].held) {
                // Set before PointerMoved, which would otherwise treat the held button as a mouse
                // and update the mouse touch.
                _primaryTouch = event.touchId;
                _buttons[0].down = _buttons[0].held = true;
                if (!_hasPointer || event.position != _pointer)
                    PointerMoved(event.position);
                PointerPressed(event.position);
            }
            break;
        case Type::TouchMove:
            UpdateTouch(event.touchId, TouchPhase::Moved, event.position);
            if (_primaryTouch == event.touchId)
                PointerMoved(event.position);
            break;
        case Type::TouchUp:
            UpdateTouch(event.touchId, TouchPhase::Ended, event.position);
            if (_primaryTouch == event.touchId) {
                _primaryTouch.reset();
                _buttons[0].up = true;
                _buttons[0].held = false;
                if (event.position != _pointer)
                    PointerMoved(event.position);
                PointerReleased(event.position);
            }
            break;
        case Type::KeyDown:
        case Type::KeyUp:
        case Type::Text:
            ApplyKey(event);
            break;
        case Type::Resized:
            if (UiContext* ui = UiContext::Find(_world))
                ui->screenSize = Vec2(float(event.width), float(event.height));
            break;
        case Type::FocusLost:
            // No up edge is set here, so KeyUp does not report these keys as released.
            for (KeyState& key : _keys)
                key.held = false;
            break;
        default:
            break;
    }
}

void InputSystem::ApplyKey(const InputEvent& event) {
    Selectable* selected = Selected();
    if (event.type == InputEvent::Type::Text) {
        // Recorded even when no text field is selected, for readers of TypedText.
        _typed += event.text;
        if (selected && selected->TakesTextInput())
            selected->OnTextInput(event.text);
        return;
    }
    KeyState& key = _keys[Index(event.key)];
    if (event.type == InputEvent::Type::KeyUp) {
        key.up = true;
        key.held = false;
        return;
    }
    // Auto-repeat raises no new down edge. A press and release within one frame leave down and up
    // both true and held false.
    if (!event.repeat)
        key.down = key.held = true;
    // Repeats do reach OnEditKey, so a held Backspace keeps deleting, while Tab and Return act
    // once per press. Neither of those is an edit key, so they still work with a text field
    // selected.
    if (selected && selected->TakesTextInput() && IsEditKey(event.key)) {
        selected->OnEditKey(event.key);
    } else if (event.key == Key::Tab && !event.repeat) {
        SelectNext();
    } else if (event.key == Key::Return && !event.repeat && selected) {
        selected->OnSubmit();
    }
}

// Touches -------------------------------------------------------------------

const Touch* InputSystem::FindTouch(int64_t id) const {
    // The pointer returned leads into _touches, so it is good only until the list changes; do not
    // keep it past the next ProcessFrame.
    for (const Touch& touch : _touches) {
        if (touch.id == id)
            return &touch;
    }
    return nullptr;
}

void InputSystem::UpdateTouch(int64_t id, TouchPhase phase, Vec2 position) {
    auto found = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.id == id; });
    if (phase == TouchPhase::Began) {
        // A second Began with a known id replaces the old entry, so ids stay unique in the list.
        if (found != _touches.end())
            _touches.erase(found);
        _touches.push_back({id, TouchPhase::Began, position, Vec2(0)});
        _touchBegan = true;
        return;
    }
    if (found == _touches.end())
        return;
    // Sums all moves of the frame and needs the old position, so it runs before the overwrite.
    // With x going from 10 to 13 to 18, the delta is 3 + 5 = 8.
    found->delta += position - found->position;
    found->position = position;
    // A touch that began this frame stays "began" until the next, unless it ended.
    if (phase == TouchPhase::Ended || found->phase != TouchPhase::Began)
        found->phase = phase;
}

void InputSystem::MouseTouch(TouchPhase phase) {
    UpdateTouch(kMouseTouchId, phase, _pointer);
}

// Pointer dispatch -------------------------------------------------------------

Vec2 InputSystem::ScreenToWorld(Vec2 screen) const {
    if (_screenToWorld)
        return _screenToWorld(screen);
    if (Camera* camera = Camera::Main())
        return camera->ScreenToWorld(screen);
    return screen;
}

std::vector<Collider2D*> InputSystem::CollidersAt(Vec2 world) const {
    return CollidersAt(_world, world);
}

std::vector<Collider2D*> InputSystem::CollidersAt(const World& world, Vec2 point) {
    UiContext& ui = UiContext::Of(world);
    std::vector<std::tuple<int, int, float, int, Collider2D*>> ranked;
    int index = 0;
    for (Collider2D* collider : world.FindAll<Collider2D>()) {
        ++index;
        if (!collider->IsActiveAndEnabled() || !collider->OverlapPoint(point))
            continue;
        Object& receiver = collider->Receiver();
        Renderer* renderer = collider->GetObject().GetComponent<Renderer>();
        // A relaying child without a renderer ranks by its parent's. Without relaying the receiver
        // is the same object and this lookup changes nothing.
        if (!renderer)
            renderer = receiver.GetComponent<Renderer>();
        int layer = ui.SortingLayerIndex(renderer ? std::string_view(renderer->SortingLayer()) : "Default");
        int order = renderer ? renderer->SortingOrder() : 0;
        ranked.emplace_back(layer, order, -collider->GetObject().WorldPosition().z, index, collider);
    }
    // Sorts in descending order, which is why z was negated: z 1 and z 3 become -1 and -3, and the
    // nearer comes first. The index differs for each entry, so ties cannot remain.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a), std::get<3>(a)) >
               std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b), std::get<3>(b));
    });
    std::vector<Collider2D*> colliders;
    for (auto& entry : ranked)
        colliders.push_back(std::get<4>(entry));
    return colliders;
}

Object* InputSystem::ReceiverAt(Vec2 screen) {
    return Pick(screen).receiver.Get();
}

InputSystem::Target InputSystem::Pick(Vec2 position) {
    for (Canvas* canvas : Canvas::TopmostFirst(_world)) {
        std::optional<UiHit> hit = canvas->Raycast(position);
        if (!hit)
            continue;
        // A blocker has no receiver, but its hit object is still returned, and the drag and wheel
        // searches start from there.
        if (hit->blocker)
            return {Ref<Object>(), hit->object, true};
        // The receiver may be null when no ancestor has a handler. The widget still counts as UI
        // and keeps the pointer from the colliders behind it.
        Object* receiver = FindUp(hit->object.Get(), [](PointerHandler&) { return true; });
        return {Ref<Object>(receiver), hit->object, true};
    }
    std::vector<Collider2D*> colliders = CollidersAt(ScreenToWorld(position));
    if (colliders.empty())
        return {};
    Object& receiver = colliders.front()->Receiver();
    return {Ref<Object>(receiver), Ref<Object>(colliders.front()->GetObject()), false};
}

PointerEvent InputSystem::MakeEvent(Object* target) const {
    PointerEvent event;
    event.screenPosition = _pointer;
    event.worldPosition = ScreenToWorld(_pointer);
    event.delta = _pointer - _lastPointer;
    event.pressPosition = _pressPosition;
    event.button = PointerButton::Left;
    event.target = Ref<Object>(target);
    return event;
}

void InputSystem::Deliver(Object* object, Call call) {
    if (!object)
        return;
    // Taken first: a handler may disable, destroy or add components meanwhile.
    std::vector<Ref<Component>> receivers;
    // Enabled is checked only while collecting, so a handler disabled by an earlier one in this
    // round is still called. One whose Ref has become empty is skipped below.
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* component = object->ComponentAt(i);
        if (component->IsEnabled() && dynamic_cast<PointerHandler*>(component))
            receivers.emplace_back(component);
    }
    PointerEvent event = MakeEvent(object);
    for (const Ref<Component>& ref : receivers) {
        auto* handler = dynamic_cast<PointerHandler*>(ref.Get());
        if (!handler)
            continue;
        Guarded("pointer handler", [&] {
            switch (call) {
                case Call::Down:
                    handler->OnPointerDown(event);
                    break;
                case Call::Up:
                    handler->OnPointerUp(event);
                    break;
                case Call::Enter:
                    handler->OnPointerEnter(event);
                    break;
                case Call::Exit:
                    handler->OnPointerExit(event);
                    break;
                case Call::Click:
                    handler->OnPointerClick(event);
                    break;
                case Call::DragBegin:
                    // The object was chosen because one of its handlers wants drags; others on it
                    // may not, so each is asked again.
                    if (handler->HandlesDrag())
                        handler->OnDragBegin(event);
                    break;
                case Call::Drag:
                    if (handler->HandlesDrag())
                        handler->OnDrag(event);
                    break;
                case Call::DragEnd:
                    if (handler->HandlesDrag())
                        handler->OnDragEnd(event);
                    break;
            }
        });
    }
}

void InputSystem::Hover(const Target& target) {
    // Set before the early return: moving from a blocker to empty space leaves the receiver null
    // both times, yet the UI flag has to change.
    _overUi = target.ui;
    Object* now = target.receiver.Get();
    Object* before = _hover.Get();
    if (now == before)
        return;
    // Stored before the calls, so a handler that asks Hovered during Exit already gets the new
    // object.
    _hover = Ref<Object>(now);
    Deliver(before, Call::Exit);
    Deliver(now, Call::Enter);
}

void InputSystem::PointerMoved(Vec2 position) {
    // The first position ever seen counts as its own predecessor, which makes the first delta
    // zero.
    _lastPointer = _hasPointer ? _pointer : position;
    _pointer = position;
    _hasPointer = true;
    _pointerEvents = true;
    if (_buttons[0].held && !_primaryTouch)
        MouseTouch(TouchPhase::Moved);
    Hover(Pick(position));
    if (!_pressing)
        return;
    // The distance must exceed 8 pixels. From a press at (100, 100), (105, 106) is about 7.8 away
    // and does nothing; (106, 106) is about 8.5 and starts the drag. The same move then also
    // delivers the first Drag.
    if (!_dragging && _drag && glm::length(position - _pressPosition) > kDragThresholdPx) {
        _dragging = true;
        Deliver(_drag.Get(), Call::DragBegin);
        // When one object has both press and drag, _press is kept, so the release still sends it
        // Up, and Click if the pointer is over it.
        if (_press.Get() != _drag.Get()) {
            // The drag takes over: the pressed object is released without a click.
            Deliver(_press.Get(), Call::Up);
            _press.Reset();
        }
    }
    if (_dragging)
        Deliver(_drag.Get(), Call::Drag);
}

void InputSystem::PointerPressed(Vec2 position) {
    _pointerEvents = true;
    Target target = Pick(position);
    Hover(target);
    _pressing = true;
    _dragging = false;
    _pressPosition = position;
    _press = target.receiver;
    // Searched from the hit object, not the receiver, so the drag may belong to an ancestor of the
    // pressed object, such as a scrolling list around a button.
    _drag = Ref<Object>(FindUp(target.hit.Get(), [](PointerHandler& h) { return h.HandlesDrag(); }));
    Object* pressed = _press.Get();
    // Pressing empty space or something not selectable drops the selection. This comes before
    // Down, so a selection made by a Down handler stands.
    if (!pressed || !pressed->GetComponent<Selectable>())
        Select(nullptr);
    Deliver(pressed, Call::Down);
}

void InputSystem::PointerReleased(Vec2 position) {
    _pointerEvents = true;
    // Picked before any handler runs, so an Up handler that moves things does not change whether
    // this is a click.
    Target target = Pick(position);
    Object* pressed = _press.Get();
    Object* dragged = _dragging ? _drag.Get() : nullptr;
    // The press state is cleared before the calls, so handlers find no press in progress. The
    // order is Up, Click, DragEnd, then the hover change.
    _pressing = false;
    _dragging = false;
    _press.Reset();
    _drag.Reset();
    Deliver(pressed, Call::Up);
    if (pressed && target.receiver.Get() == pressed)
        Deliver(pressed, Call::Click);
    Deliver(dragged, Call::DragEnd);
    Hover(target);
}

void InputSystem::Scrolled(Vec2 wheel) {
    // The frame total is for polling through Wheel; handlers below get this event's movement
    // alone.
    _wheel += wheel;
    Target target = Pick(_pointer);
    Object* receiver = FindUp(target.hit.Get(), [](PointerHandler& h) { return h.HandlesScroll(); });
    if (!receiver)
        return;
    PointerEvent event = MakeEvent(receiver);
    std::vector<Ref<Component>> receivers;
    for (size_t i = 0; i < receiver->ComponentCount(); ++i) {
        auto* handler = dynamic_cast<PointerHandler*>(receiver->ComponentAt(i));
        if (handler && handler->HandlesScroll() && receiver->ComponentAt(i)->IsEnabled()) {
            receivers.emplace_back(receiver->ComponentAt(i));
        }
    }
    for (const Ref<Component>& ref : receivers) {
        if (auto* handler = dynamic_cast<PointerHandler*>(ref.Get())) {
            Guarded("scroll handler", [&] { handler->OnScroll(event, wheel); });
        }
    }
}

// Selection ---------------------------------------------------------------------

Selectable* InputSystem::Selected() const {
    return dynamic_cast<Selectable*>(_selected.Get());
}

void InputSystem::Select(Selectable* selectable) {
    Selectable* before = Selected();
    if (before == selectable)
        return;
    // Replaced before the old widget is told, so Selected already gives the new one inside
    // OnDeselected and ApplyState.
    _selected = Ref<Component>(selectable);
    if (before) {
        Guarded("deselect", [&] {
            before->OnDeselected();
            before->ApplyState();
        });
    }
}

void InputSystem::SelectNext() {
    std::vector<Selectable*> candidates;
    for (Selectable* selectable : _world.FindAll<Selectable>()) {
        if (selectable->IsInteractable())
            candidates.push_back(selectable);
    }
    if (candidates.empty())
        return;
    auto at = std::find(candidates.begin(), candidates.end(), Selected());
    // With no selection, or one that is not interactable, the search starts at the first
    // candidate. Otherwise it wraps: with three candidates and the last selected, (2 + 1) % 3 = 0.
    size_t next = at == candidates.end() ? 0 : size_t(at - candidates.begin() + 1) % candidates.size();
    candidates[next]->Select();
}

}  // namespace nk
