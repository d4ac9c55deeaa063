/*
 * Moves a content rectangle within a viewport in answer to drags, the wheel, scrollbars and code.
 * Drag and wheel handlers compute a wanted position, correct it by what OffsetToLimits reports,
 * and pass it to MoveContent, which applies it, updates the bars and raises the event. The late
 * update springs content back, lets it coast, and measures its velocity during a drag. The pointer
 * trigger at the end maps event types to calls bound in data and to events for code.
 */
#include "engine/widgets/ScrollArea.h"

#include "engine/scene/World.h"
#include "engine/widgets/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace nk {
namespace {

constexpr float kStopSpeed = 1;  // canvas units per second
constexpr float kRubberStiffness = 0.55f;
constexpr float kDragVelocityBlend = 10;  // per second

/// How far content pulled `overStretch` past an edge shows, for a viewport `viewSize` long.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0)
        return 0;
    // The result grows ever more slowly and stays below the viewport's length. A pull of 100 in a
    // viewport of 400 shows as about 48.
    float sign = overStretch < 0 ? -1.f : 1.f;
    return (1 - 1 / (std::abs(overStretch) * kRubberStiffness / viewSize + 1)) * viewSize * sign;
}

/// A critically damped approach of `target`, `smoothTime` seconds, updating `velocity`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps a smooth time of zero from dividing by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side; it then lands there and
    // stops.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

}  // namespace

void ScrollArea::Describe(Schema<ScrollArea>& schema) {
    schema.Field("content", &ScrollArea::_content)
        .Field("viewport", &ScrollArea::_viewport)
        .Field("horizontal", &ScrollArea::_horizontal)
        .Field("vertical", &ScrollArea::_vertical)
        .Field("movementType", &ScrollArea::_movementType)
        .Field("elasticity", &ScrollArea::_elasticity)
        .Field("inertia", &ScrollArea::_inertia)
        .Field("decelerationRate", &ScrollArea::_decelerationRate)
        .Field("scrollSensitivity", &ScrollArea::_scrollSensitivity)
        .Field("horizontalScrollbar", &ScrollArea::_horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollArea::_verticalScrollbar)
        .Field("onBeginDrag", &ScrollArea::onBeginDrag);
}

void ScrollArea::OnCreate() {
    // References read from data have no subscription yet; Hook adds it.
    for (int axis = 0; axis < 2; ++axis)
        Hook(axis, Bar(axis).Get());
}

// The callbacks capture this area, so they are taken off bars that outlive it.
void ScrollArea::OnDestroy() {
    for (BarHook& hook : _hooks)
        Unhook(hook);
}

Scrollbar* ScrollArea::HorizontalScrollbar() const {
    return _horizontalScrollbar.Get();
}

Scrollbar* ScrollArea::VerticalScrollbar() const {
    return _verticalScrollbar.Get();
}

// Works from the bar that was subscribed, which may differ from the current reference or be gone
// already.
void ScrollArea::Unhook(BarHook& hook) {
    if (Scrollbar* old = hook.subscribed.Get())
        old->changed.Unsubscribe(hook.subscription);
    hook.subscribed.Reset();
}

void ScrollArea::Hook(int axis, Scrollbar* bar) {
    BarHook& hook = _hooks[axis];
    // Done first, so that setting the same bar again does not subscribe twice.
    Unhook(hook);
    Bar(axis) = Ref<Scrollbar>(bar);
    if (!bar)
        return;
    hook.subscribed = Bar(axis);
    hook.subscription =
        bar->changed.Subscribe(this, [this, axis](float value) { OnScrollbarMoved(axis, value); });
    UpdateScrollbars();
}

void ScrollArea::UpdateScrollbars() {
    RectTransform* viewport = Viewport();
    if (!viewport)
        return;
    nk::Rect bounds = ContentBounds();
    nk::Rect view = viewport->LocalRect();
    Vec2 position = NormalizedPosition();
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = (axis == 0 ? _horizontalScrollbar : _verticalScrollbar).Get();
        if (!bar)
            continue;
        float shown = axis == 0 ? view.width : view.height;
        float whole = axis == 0 ? bounds.width : bounds.height;
        // The handle covers the visible share: 200 of 800 gives 0.25. Content without length fills
        // the bar.
        bar->SetSize(whole > 0 ? std::clamp(shown / whole, 0.f, 1.f) : 1.f);
        // Set silently, or the bar would report back to OnScrollbarMoved. The clamp matters while
        // content is pulled past an edge, when the position leaves 0 to 1.
        bar->SetValueWithoutNotify(std::clamp(position[axis], 0.f, 1.f));
    }
}

void ScrollArea::OnScrollbarMoved(int axis, float value) {
    if (!IsActiveAndEnabled())
        return;
    // Using the bar ends any coasting on its axis.
    _velocity[axis] = 0;
    Vec2 position = NormalizedPosition();
    if (std::abs(position[axis] - value) < 1e-5f)
        return;
    position[axis] = value;
    // Only the bar's own axis is written, so the other keeps its exact position.
    SetNormalizedPosition(position, axis == 0, axis == 1);
}

// Falls back from the bound reference to the first child with a rectangle, then to the area's own
// rectangle.
RectTransform* ScrollArea::Content() const {
    if (RectTransform* content = _content.Get())
        return content;
    Object& object = GetObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (auto* rect = object.Child(i)->GetComponent<RectTransform>())
            return rect;
    }
    return GetComponent<RectTransform>();
}

RectTransform* ScrollArea::Viewport() const {
    if (RectTransform* viewport = _viewport.Get())
        return viewport;
    RectTransform* own = GetComponent<RectTransform>();
    // When the area itself is the content, its parent acts as the viewport. The result is null if
    // that parent has no rectangle.
    if (Content() == own && GetObject().Parent())
        return GetObject().Parent()->GetComponent<RectTransform>();
    return own;
}

nk::Rect ScrollArea::ContentBounds() const {
    RectTransform* content = Content();
    RectTransform* viewport = Viewport();
    if (!content || !viewport || content == viewport)
        return {};
    // Measured in the viewport's own space, so that scale and rotation between the two are taken
    // in.
    Mat3 toViewport = glm::inverse(viewport->GetObject().WorldMatrix()) * content->GetObject().WorldMatrix();
    nk::Rect r = content->LocalRect();
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (Vec2 corner : {r.Min(), r.Max(), Vec2(r.x, r.y + r.height), Vec2(r.x + r.width, r.y)}) {
        Vec2 p = Vec2(toViewport * Vec3(corner, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    nk::Rect view = viewport->LocalRect();
    Vec2 viewSize{view.width, view.height};
    Vec2 pivot = content->Pivot();
    for (int a = 0; a < 2; ++a) {
        // Content shorter than the viewport counts as filling it, with the slack shared out by its
        // pivot. For content of 100 in a view of 400 with pivot 1, all 300 go below, so it rests
        // at the top with no room to scroll.
        float excess = viewSize[a] - (hi[a] - lo[a]);
        if (excess > 0) {
            lo[a] -= excess * pivot[a];
            hi[a] += excess * (1 - pivot[a]);
        }
    }
    return nk::Rect::FromMinMax(lo, hi);
}

// Gives the correction that brings content, once moved by delta, back over the viewport. Axes that
// do not scroll get zero.
Vec2 ScrollArea::OffsetToLimits(Vec2 delta) const {
    Vec2 offset{0};
    RectTransform* viewport = Viewport();
    if (_movementType == MovementType::Unrestricted || !viewport)
        return offset;
    nk::Rect bounds = ContentBounds();
    nk::Rect view = viewport->LocalRect();
    Vec2 lo = bounds.Min() + delta, hi = bounds.Max() + delta;
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? _horizontal : _vertical))
            continue;
        // With a view from 0 to 400 and content from 0 to 1000, a delta of 50 leaves a gap at the
        // low edge and returns -50. The bounds are at least as long as the view, so closing one
        // gap cannot open the other.
        if (lo[a] > view.Min()[a]) {
            offset[a] = view.Min()[a] - lo[a];
        } else if (hi[a] < view.Max()[a]) {
            offset[a] = view.Max()[a] - hi[a];
        }
    }
    return offset;
}

Vec2 ScrollArea::NormalizedPosition() const {
    RectTransform* viewport = Viewport();
    if (!viewport)
        return Vec2(0);
    nk::Rect bounds = ContentBounds();
    nk::Rect view = viewport->LocalRect();
    Vec2 n{0};
    for (int a = 0; a < 2; ++a) {
        float room = (a == 0 ? bounds.width - view.width : bounds.height - view.height);
        // 0 is the left or bottom end and 1 the right or top. Content from -300 to 700 in a view
        // from 0 to 400 has room 600 and stands at 0.5. Without room the answer is 0, and past an
        // edge it falls outside 0 to 1.
        n[a] = std::abs(room) < 1e-4f ? 0.f : (view.Min()[a] - bounds.Min()[a]) / room;
    }
    return n;
}

void ScrollArea::SetNormalizedPosition(Vec2 position) {
    SetNormalizedPosition(position, true, true);
}

void ScrollArea::SetNormalizedPosition(Vec2 position, bool horizontal, bool vertical) {
    RectTransform* content = Content();
    RectTransform* viewport = Viewport();
    if (!content || !viewport)
        return;
    nk::Rect bounds = ContentBounds();
    nk::Rect view = viewport->LocalRect();
    Vec2 moved = content->AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical))
            continue;
        float room = (a == 0 ? bounds.width - view.width : bounds.height - view.height);
        // The inverse of NormalizedPosition: 0.5 with room 600 wants the low edge 300 below the
        // view's, and the content moves by the difference. Nothing is clamped, so values outside 0
        // to 1 go past the edge.
        float wantedMin = view.Min()[a] - position[a] * room;
        moved[a] += wantedMin - bounds.Min()[a];
    }
    MoveContent(moved);
}

void ScrollArea::MoveContent(Vec2 position) {
    RectTransform* content = Content();
    // An unchanged position raises no event, which keeps idle frames quiet.
    if (!content || content->AnchoredPosition() == position)
        return;
    content->SetAnchoredPosition(position);
    // Before the event, so that its listeners find the bars already in step.
    UpdateScrollbars();
    scrolled.Raise(NormalizedPosition());
}

std::optional<Vec2> ScrollArea::ViewportPoint(Vec2 pixel) const {
    RectTransform* viewport = Viewport();
    return viewport ? viewport->PixelsToLocal(pixel) : std::nullopt;
}

void ScrollArea::OnDragBegin(const PointerEvent& event) {
    RectTransform* content = Content();
    auto point = ViewportPoint(event.pressPosition);  // the pointer moved a little before the drag began
    if (!IsActiveAndEnabled() || !content || !point)
        return;
    _dragging = true;
    _velocity = Vec2(0);
    // Pointer and content are both remembered from the start, and OnDrag works from these instead
    // of adding up steps.
    _dragStartPointer = *point;
    _dragStartContent = content->AnchoredPosition();
    onBeginDrag.Invoke();
    dragBegan.Raise();
}

void ScrollArea::OnDrag(const PointerEvent& event) {
    RectTransform* content = Content();
    auto point = ViewportPoint(event.screenPosition);
    if (!_dragging || !content || !point)
        return;
    // Measured from the start of the drag, so the limits lose no pointer travel and the content
    // meets the pointer again on the way back.
    Vec2 position = _dragStartContent + Mask(*point - _dragStartPointer);
    Vec2 offset = OffsetToLimits(position - content->AnchoredPosition());
    position += offset;
    // The position now sits at the limit, and a damped part of the pull is put back. The offset
    // points against the pull, hence the minus: an offset of -100 in a view of 400 leaves the
    // content about 48 past the edge.
    if (_movementType == MovementType::Elastic) {
        nk::Rect view = Viewport()->LocalRect();
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, view.height);
    }
    MoveContent(position);
}

// The velocity is kept, and the late update coasts on with it.
void ScrollArea::OnDragEnd(const PointerEvent&) {
    _dragging = false;
}

void ScrollArea::OnDisable() {
    _dragging = false;
    _velocity = Vec2(0);
}

void ScrollArea::OnScroll(const PointerEvent&, Vec2 wheel) {
    RectTransform* content = Content();
    if (!content)
        return;
    // Lets an ordinary vertical wheel move an area that scrolls only sideways.
    if (!_vertical && _horizontal && wheel.x == 0)
        wheel.x = wheel.y;
    Vec2 position = content->AnchoredPosition() - Mask(wheel) * kWheelStep * _scrollSensitivity;
    // The wheel stops hard at the limits, even with elastic movement.
    if (_movementType != MovementType::Unrestricted)
        position += OffsetToLimits(position - content->AnchoredPosition());
    MoveContent(position);
}

void ScrollArea::OnLateUpdate() {
    RectTransform* content = Content();
    float dt = float(GetWorld().GetTime().realDeltaTime);
    // Done each time, because content or viewport may have changed size without any scrolling.
    UpdateScrollbars();
    // A frame without duration has nothing to animate and would divide by zero in the velocity
    // below.
    if (!content || dt <= 0)
        return;
    Vec2 position = content->AnchoredPosition();
    Vec2 offset = OffsetToLimits(Vec2(0));
    if (!_dragging && (offset != Vec2(0) || _velocity != Vec2(0))) {
        for (int a = 0; a < 2; ++a) {
            if (!(a == 0 ? _horizontal : _vertical)) {
                _velocity[a] = 0;
            } else if (_movementType == MovementType::Elastic && offset[a] != 0) {
                // The spring takes the velocity over, so content that coasts past an edge slows
                // and returns without a jerk.
                float speed = _velocity[a];
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, _elasticity, dt);
                _velocity[a] = std::abs(speed) < kStopSpeed ? 0.f : speed;
            } else if (_inertia) {
                // The rate is the share left after one second, whatever the frame rate: at 0.25,
                // half a second leaves one half, in one step or two.
                _velocity[a] *= std::pow(_decelerationRate, dt);
                // Decay alone would never reach zero, and the content would creep on.
                if (std::abs(_velocity[a]) < kStopSpeed)
                    _velocity[a] = 0;
                position[a] += _velocity[a] * dt;
            } else {
                _velocity[a] = 0;
            }
        }
        // A coasting step may have overshot the edge, so it is pulled back before it shows.
        if (_movementType == MovementType::Clamped)
            position += OffsetToLimits(position - content->AnchoredPosition());
        MoveContent(position);
    }
    position = content->AnchoredPosition();
    if (_dragging && _inertia && _hasPrevious) {
        Vec2 measured = (position - _previousPosition) / dt;
        // Smooths the measured speed: a frame of 0.016 seconds moves the velocity 16 percent of
        // the way. The cap keeps frames longer than 0.1 seconds from overshooting.
        _velocity += (measured - _velocity) * std::min(1.f, dt * kDragVelocityBlend);
    }
    // Recorded outside drags too, so the first frame of a drag has a recent position to compare
    // with.
    _previousPosition = position;
    _hasPrevious = true;
}

// PointerTrigger --------------------------------------------------------------

void TriggerEntry::Describe(Schema<TriggerEntry>& schema) {
    schema.Field("type", &TriggerEntry::type).Field("calls", &TriggerEntry::calls);
}

void PointerTrigger::Describe(Schema<PointerTrigger>& schema) {
    schema.Field("entries", &PointerTrigger::entries);
}

void PointerTrigger::AddEntry(PointerEventType type, SceneCall call) {
    // A call joins the first entry of its type, behind those already there; a new entry is made
    // only if none matches.
    for (TriggerEntry& entry : entries) {
        if (entry.type == type) {
            entry.calls.Add(std::move(call));
            return;
        }
    }
    entries.push_back({type, CallList{{std::move(call)}}});
}

void PointerTrigger::Fire(PointerEventType type, const PointerEvent& event) {
    // The lists are copied before any call runs, since a handler may change the entries.
    std::vector<CallList> due;
    for (const TriggerEntry& entry : entries) {
        if (entry.type == type)
            due.push_back(entry.calls);
    }
    for (const CallList& calls : due)
        calls.Invoke();
    // Listeners in code hear of the event after the calls from data. The type's number is the
    // index here.
    _events[size_t(type)].Raise(event);
}

}  // namespace nk
