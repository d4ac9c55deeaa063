#pragma once

#include "engine/input/PointerHandler.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/SceneCall.h"

namespace nk {

class Scrollbar;

enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };
template <>
struct EnumNames<MovementType> {
    static constexpr std::pair<std::string_view, MovementType> values[] = {
        {"unrestricted", MovementType::Unrestricted},
        {"elastic", MovementType::Elastic},
        {"clamped", MovementType::Clamped}};
};

/// Moves a content rectangle inside a viewport by dragging and the mouse wheel.
/// The content is the `content` field, else the first child, else the object
/// itself (then its parent is the viewport); the viewport is the `viewport` field,
/// else the object. Put a Mask on the viewport to clip.
///
/// Elastic movement lets the content be pulled past its edges and springs it back
/// (`elasticity` seconds); clamped keeps it inside; unrestricted lets it go. With
/// inertia the content keeps moving after a drag, slowing by `decelerationRate` per
/// second. Motion runs on real time, so it works while the game is paused.
///
/// Optional scroll bars follow the content: each frame, and whenever the content
/// moves, the area sets a bar's size to the part of the content the viewport shows
/// and its value to the normalised position; moving a bar (the player or code)
/// scrolls the content along that axis.
class ScrollArea final : public Component, public PointerHandler {
public:
    static constexpr float kWheelStep = 40;  // canvas units per wheel notch

    CallList onBeginDrag;
    Event<> dragBegan;
    /// Raised with the normalised position whenever the content moved.
    Event<Vec2> scrolled;

    bool Horizontal() const { return _horizontal; }
    bool Vertical() const { return _vertical; }
    void SetHorizontal(bool enabled) { _horizontal = enabled; }
    void SetVertical(bool enabled) { _vertical = enabled; }
    MovementType Movement() const { return _movementType; }
    void SetMovement(MovementType type) { _movementType = type; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds) { _elasticity = seconds; }

    /// Canvas units per second.
    Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = Vec2(0); }
    /// 0..1 per axis: 0 shows the left / bottom end of the content, 1 the right / top.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    bool IsDragging() const { return _dragging; }

    RectTransform* Content() const;
    RectTransform* Viewport() const;
    Scrollbar* VerticalScrollbar() const;
    Scrollbar* HorizontalScrollbar() const;
    /// Null unhooks; the bar is brought in step at once.
    void SetVerticalScrollbar(Scrollbar* bar) { Hook(1, bar); }
    void SetHorizontalScrollbar(Scrollbar* bar) { Hook(0, bar); }
    /// How far the content must move (viewport units) to sit inside its limits after moving by `delta`.
    Vec2 OffsetToLimits(Vec2 delta) const;

    bool HandlesDrag() const override { return true; }
    void OnDragBegin(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnd(const PointerEvent& event) override;
    bool HandlesScroll() const override { return true; }
    void OnScroll(const PointerEvent& event, Vec2 wheel) override;

    static void Describe(Schema<ScrollArea>& schema);

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The bar of an axis that this area listens to, and its subscription.
    struct BarHook {
        Ref<Scrollbar> subscribed;
        SubscriptionId subscription = 0;
    };

    Ref<Scrollbar>& Bar(int axis) { return axis == 0 ? _horizontalScrollbar : _verticalScrollbar; }
    void Hook(int axis, Scrollbar* bar);
    void Unhook(BarHook& hook);
    void UpdateScrollbars();
    void OnScrollbarMoved(int axis, float value);
    /// The content's rectangle in the viewport's space, grown to the viewport's size when smaller.
    nk::Rect ContentBounds() const;
    std::optional<Vec2> ViewportPoint(Vec2 pixel) const;
    void SetNormalizedPosition(Vec2 position, bool horizontal, bool vertical);
    void MoveContent(Vec2 position);
    Vec2 Mask(Vec2 v) const { return {_horizontal ? v.x : 0.f, _vertical ? v.y : 0.f}; }

    Ref<RectTransform> _content, _viewport;
    Ref<Scrollbar> _horizontalScrollbar, _verticalScrollbar;
    BarHook _hooks[2];  // horizontal, vertical
    bool _horizontal = true, _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1;

    Vec2 _velocity{0};
    bool _dragging = false;
    Vec2 _dragStartPointer{0};
    Vec2 _dragStartContent{0};
    Vec2 _previousPosition{0};
    bool _hasPrevious = false;
};

enum class PointerEventType : uint8_t { Down, Up, Enter, Exit, Click, Count };
template <>
struct EnumNames<PointerEventType> {
    static constexpr std::pair<std::string_view, PointerEventType> values[] = {
        {"down", PointerEventType::Down},
        {"up", PointerEventType::Up},
        {"enter", PointerEventType::Enter},
        {"exit", PointerEventType::Exit},
        {"click", PointerEventType::Click}};
};

struct TriggerEntry {
    PointerEventType type = PointerEventType::Click;
    CallList calls;

    static void Describe(Schema<TriggerEntry>& schema);
};

/// Runs calls on pointer events of its object, whatever the widgets there think:
/// it fires on non-interactable buttons too. Entries come from data
/// (<entries><item type="click"><calls><item target=... handler=.../></calls></item></entries>)
/// or are added at run time; C++ code may also listen to On(type).
class PointerTrigger final : public Component, public PointerHandler {
public:
    std::vector<TriggerEntry> entries;

    void AddEntry(PointerEventType type, SceneCall call);
    Event<const PointerEvent&>& On(PointerEventType type) { return _events[size_t(type)]; }

    void OnPointerDown(const PointerEvent& event) override { Fire(PointerEventType::Down, event); }
    void OnPointerUp(const PointerEvent& event) override { Fire(PointerEventType::Up, event); }
    void OnPointerEnter(const PointerEvent& event) override { Fire(PointerEventType::Enter, event); }
    void OnPointerExit(const PointerEvent& event) override { Fire(PointerEventType::Exit, event); }
    void OnPointerClick(const PointerEvent& event) override { Fire(PointerEventType::Click, event); }

    static void Describe(Schema<PointerTrigger>& schema);

private:
    void Fire(PointerEventType type, const PointerEvent& event);

    Event<const PointerEvent&> _events[size_t(PointerEventType::Count)];
};

}  // namespace nk
