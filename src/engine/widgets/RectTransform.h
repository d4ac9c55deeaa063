#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Registry.h"

#include <array>
#include <optional>

namespace nk {

class Canvas;

/// Implemented by components that want to hear when their object's rectangle
/// changes size. The first layout of a canvas tells every rectangle, before the
/// start hooks of the components beside it.
class RectListener {
public:
    virtual ~RectListener() = default;
    virtual void OnRectResized() = 0;
};

enum class RectEdge : uint8_t { Left, Right, Bottom, Top };
enum class RectAxis : uint8_t { Horizontal = 0, Vertical = 1 };

/// Where content sits in a box: texts in their rectangle, children in a layout group.
enum class Alignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumNames<Alignment> {
    static constexpr std::pair<std::string_view, Alignment> values[] = {
        {"upperLeft", Alignment::UpperLeft},       {"upperCenter", Alignment::UpperCenter},
        {"upperRight", Alignment::UpperRight},     {"middleLeft", Alignment::MiddleLeft},
        {"middleCenter", Alignment::MiddleCenter}, {"middleRight", Alignment::MiddleRight},
        {"lowerLeft", Alignment::LowerLeft},       {"lowerCenter", Alignment::LowerCenter},
        {"lowerRight", Alignment::LowerRight}};
};
/// The alignment as fractions: x 0 left .. 1 right, y 0 bottom .. 1 top.
inline Vec2 AlignmentFraction(Alignment alignment) {
    int index = int(alignment);
    return {float(index % 3) * 0.5f, 1.f - float(index / 3) * 0.5f};
}

/// A value given in data that is applied once, at the next layout (offsets are
/// derived from position and size, so they are not stored as such).
struct PendingVec2 {
    std::optional<Vec2> value;
};
template <>
struct FieldCodec<PendingVec2> {
    static void Parse(PendingVec2& field, const FieldSource& source, LoadContext& context) {
        Vec2 value{0};
        FieldCodec<Vec2>::Parse(value, source, context);
        field.value = value;
    }
    static void Copy(PendingVec2& to, const PendingVec2& from, const CopyContext&) { to = from; }
};

/// The rectangle of a widget object, placed inside its parent's rectangle.
///
/// Units are canvas units (pixels at scale factor 1); y goes up. The anchors are
/// fractions of the parent's rectangle; `anchoredPosition` is the pivot's offset
/// from the point the anchors give, and `sizeDelta` is how much larger the
/// rectangle is than the span of its anchors. The object's local position is kept
/// at the pivot, so its pose (rotation, scale) applies about the pivot.
///
/// Layout runs per canvas when something is dirty: at the canvas's enabling, at
/// each rectangle's start, once a frame, before drawing and before hit tests.
/// Setters apply to this rectangle at once and mark the canvas for the rest; once
/// laid out, a setter that leaves the rectangle as it was marks nothing.
class RectTransform final : public Component {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _position; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    void SetAnchoredPosition(Vec2 position);
    void SetSizeDelta(Vec2 size);
    /// The lower-left corner from the lower-left anchor point, and the upper-right from the upper-right one.
    Vec2 OffsetMin() const { return _position - _sizeDelta * _pivot; }
    Vec2 OffsetMax() const { return _position + _sizeDelta * (Vec2(1) - _pivot); }
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);
    /// Anchors the rectangle to one edge of the parent, `inset` from it, `size` across.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
    /// Makes the rectangle `size` long along `axis` without moving its anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    void SetHeight(float height) { SetSizeWithCurrentAnchors(RectAxis::Vertical, height); }
    void SetWidth(float width) { SetSizeWithCurrentAnchors(RectAxis::Horizontal, width); }

    /// The rectangle about the pivot in the object's own space (canvas units).
    Rect LocalRect() const { return _rect; }
    Vec2 Size() const { return {_rect.width, _rect.height}; }
    /// The bounding box in the root canvas's units, origin at its lower-left corner.
    Rect CanvasRect() const;
    /// The bounding box in framebuffer pixels: x, y are the top-left corner, y downwards.
    Rect ScreenRect() const;
    /// Corners in world space: lower-left, upper-left, upper-right, lower-right. For a
    /// screen overlay canvas world units are pixels from the screen's lower-left corner.
    std::array<Vec2, 4> WorldCorners() const;
    /// Own space to framebuffer pixels.
    Mat3 LocalToPixels() const;
    /// A pixel in own space; nothing when the canvas cannot say (not drawn yet, degenerate pose).
    std::optional<Vec2> PixelsToLocal(Vec2 pixel) const;
    bool ContainsPixel(Vec2 pixel) const;

    /// The nearest canvas at or above this object, and the root canvas of the tree.
    Canvas* GetCanvas() const;
    Canvas* RootCanvas() const;
    /// Asks the canvas to lay out again; also done by every setter.
    void MarkDirty();

    /// Raised after the rectangle changed size (and at its first layout).
    Event<> resized;

    static void Describe(Schema<RectTransform>& schema);

    // For the layout pass.
    /// Places the rectangle inside the parent's local rectangle and moves the object to the pivot.
    void Place(const Rect& parentRect);
    /// Takes `rect` (own space) as is, for root canvases.
    void SetRootRect(const Rect& rect);
    Rect ParentRect() const { return _parentRect; }
    void ApplyPendingOffsets();

protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
    void OnStart() override;

private:
    /// The values the setters change, to tell whether a setter changed anything.
    struct Shape {
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        bool operator==(const Shape&) const = default;
    };
    Shape CurrentShape() const;
    void RefreshIfChanged(const Shape& before);
    void Refresh();
    void NotifyIfResized();

    Vec2 _anchorMin{0.5f};
    Vec2 _anchorMax{0.5f};
    Vec2 _pivot{0.5f};
    Vec2 _position{0};
    Vec2 _sizeDelta{100};
    PendingVec2 _pendingOffsetMin;
    PendingVec2 _pendingOffsetMax;
    Rect _rect{};
    Rect _parentRect{};
    bool _placed = false;
    bool _hasParentRect = false;
    Vec2 _notifiedSize{-1};
};

}  // namespace nk
