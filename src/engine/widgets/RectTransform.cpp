/*
 * Turns anchors, pivot, position and size delta into a rectangle about the pivot plus a local
 * position for the object. Setters snapshot these values, write, and recompute at once against the
 * parent rectangle kept from the last placement. The layout pass comes in through Place or
 * SetRootRect, which store the result and announce a changed size. The queries carry the stored
 * rectangle through the world matrices into canvas units or pixels.
 */
#include "engine/widgets/RectTransform.h"

#include "engine/widgets/Canvas.h"
#include "engine/widgets/Layout.h"

#include <cmath>

namespace nk {

void RectTransform::Describe(Schema<RectTransform>& schema) {
    // The two offsets go to pending fields, because turning them into position and size needs the
    // pivot and the opposite offset, which may be read later.
    schema.Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("pivot", &RectTransform::_pivot)
        .Field("position", &RectTransform::_position)
        .Field("size", &RectTransform::_sizeDelta)
        .Field("offsetMin", &RectTransform::_pendingOffsetMin)
        .Field("offsetMax", &RectTransform::_pendingOffsetMax);
}

void RectTransform::OnStart() {
    if (Canvas* root = RootCanvas())
        root->LayoutIfDirty();
}

// Setters -----------------------------------------------------------------

void RectTransform::SetAnchorMin(Vec2 anchor) {
    Shape before = CurrentShape();
    _anchorMin = anchor;
    RefreshIfChanged(before);
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
    Shape before = CurrentShape();
    _anchorMax = anchor;
    RefreshIfChanged(before);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Shape before = CurrentShape();
    _anchorMin = min;
    _anchorMax = max;
    RefreshIfChanged(before);
}

void RectTransform::SetPivot(Vec2 pivot) {
    Shape before = CurrentShape();
    _pivot = pivot;
    RefreshIfChanged(before);
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    Shape before = CurrentShape();
    _position = position;
    RefreshIfChanged(before);
}

void RectTransform::SetSizeDelta(Vec2 size) {
    Shape before = CurrentShape();
    _sizeDelta = size;
    RefreshIfChanged(before);
}

// Keeps the upper-right corner still, so its offset is read before the size changes. With pivot
// 0.5, position 0 and size 100, an offset of -30 gives size 80 and position 10, and the upper
// offset stays 50.
void RectTransform::SetOffsetMin(Vec2 offset) {
    Shape before = CurrentShape();
    Vec2 max = OffsetMax();
    _sizeDelta = max - offset;
    _position = offset + _sizeDelta * _pivot;
    RefreshIfChanged(before);
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    Shape before = CurrentShape();
    Vec2 min = OffsetMin();
    _sizeDelta = offset - min;
    _position = min + _sizeDelta * _pivot;
    RefreshIfChanged(before);
}

// Changes only the stored values; the rectangle follows at the next Place.
void RectTransform::ApplyPendingOffsets() {
    if (!_pendingOffsetMin.value && !_pendingOffsetMax.value)
        return;
    // An offset that was not given comes from the current position and size, so both are read
    // before either is written.
    Vec2 min = _pendingOffsetMin.value.value_or(OffsetMin());
    Vec2 max = _pendingOffsetMax.value.value_or(OffsetMax());
    _pendingOffsetMin.value.reset();
    _pendingOffsetMax.value.reset();
    _sizeDelta = max - min;
    _position = min + _sizeDelta * _pivot;
}

// The other axis is left alone. For the right edge with inset 10, size 100 and pivot 0.5, the
// position is -60, so the rectangle spans -110 to -10 from that edge.
void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    Shape before = CurrentShape();
    int axis = (edge == RectEdge::Left || edge == RectEdge::Right) ? 0 : 1;
    bool farEdge = edge == RectEdge::Right || edge == RectEdge::Top;
    float anchor = farEdge ? 1.f : 0.f;
    _anchorMin[axis] = anchor;
    _anchorMax[axis] = anchor;
    _sizeDelta[axis] = size;
    _position[axis] = farEdge ? -inset - size * (1 - _pivot[axis]) : inset + size * _pivot[axis];
    RefreshIfChanged(before);
}

// Takes the anchor span off the wanted size: 200 in a parent 800 wide with anchors 0 and 1 gives a
// delta of -600. Before the first Place the parent size is zero and the size is stored unchanged.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Shape before = CurrentShape();
    int a = int(axis);
    float parentSize = a == 0 ? _parentRect.width : _parentRect.height;
    _sizeDelta[a] = size - parentSize * (_anchorMax[a] - _anchorMin[a]);
    RefreshIfChanged(before);
}

RectTransform::Shape RectTransform::CurrentShape() const {
    return {_anchorMin, _anchorMax, _pivot, _position, _sizeDelta};
}

void RectTransform::RefreshIfChanged(const Shape& before) {
    // Once placed, a rectangle set to what it already is stays as it is and leaves
    // the canvas clean; before its first layout it takes the provisional rectangle.
    if (_placed && before == CurrentShape())
        return;
    Refresh();
}

void RectTransform::Refresh() {
    // The remembered parent rectangle lets a setter take effect without a layout pass. Resize
    // listeners can therefore run inside the setter.
    if (_hasParentRect) {
        Place(_parentRect);
    } else if (Canvas* canvas = GetObject().GetComponent<Canvas>(); canvas && canvas->IsRoot()) {
        // A root canvas is laid out by the canvas itself.
    } else {
        // Not laid out yet: a provisional rectangle, announced at the first layout.
        _rect = {-_pivot.x * _sizeDelta.x, -_pivot.y * _sizeDelta.y, _sizeDelta.x, _sizeDelta.y};
    }
    MarkDirty();
}

// Placement ---------------------------------------------------------------

void RectTransform::Place(const Rect& parentRect) {
    _parentRect = parentRect;
    _hasParentRect = true;
    Vec2 parentSize{parentRect.width, parentRect.height};
    // Parent rectangle and result share the parent's own space, so the pivot point serves directly
    // as local position. In a parent from -400 to 400, anchors 0.5, position 10 and size 100 put
    // the pivot at 10 and the rectangle at -50 to 50 about it.
    Vec2 anchorMinPoint = parentRect.Min() + _anchorMin * parentSize;
    Vec2 anchorMaxPoint = parentRect.Min() + _anchorMax * parentSize;
    Vec2 size = anchorMaxPoint - anchorMinPoint + _sizeDelta;
    Vec2 pivotPoint = anchorMinPoint + (anchorMaxPoint - anchorMinPoint) * _pivot + _position;
    _rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    Object& object = GetObject();
    Vec3 local = object.LocalPosition();
    if (local.x != pivotPoint.x || local.y != pivotPoint.y)
        object.SetLocalPosition(Vec3(pivotPoint, local.z));
    _placed = true;
    NotifyIfResized();
}

// Leaves the parent rectangle unset, so that Refresh does not place a root canvas like a child.
void RectTransform::SetRootRect(const Rect& rect) {
    _rect = rect;
    _placed = true;
    NotifyIfResized();
}

void RectTransform::NotifyIfResized() {
    Vec2 size = Size();
    // The remembered size starts at -1, so the first layout notifies even for an empty rectangle.
    if (size == _notifiedSize)
        return;
    // Stored before the calls, so a listener that causes another placement at the same size does
    // not start a second round.
    _notifiedSize = size;
    Object& object = GetObject();
    // Collected first, because a listener may add or remove components while the calls run.
    std::vector<Ref<Component>> listeners;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        if (dynamic_cast<RectListener*>(object.ComponentAt(i)))
            listeners.emplace_back(object.ComponentAt(i));
    }
    for (auto& ref : listeners) {
        if (auto* listener = dynamic_cast<RectListener*>(ref.Get())) {
            Guarded("OnRectResized", [&] { listener->OnRectResized(); });
        }
    }
    resized.Raise();
}

// Queries -----------------------------------------------------------------

Canvas* RectTransform::GetCanvas() const {
    return GetObject().GetComponentInParent<Canvas>();
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->RootCanvas() : nullptr;
}

void RectTransform::MarkDirty() {
    if (Canvas* canvas = RootCanvas())
        canvas->MarkDirty();
}

namespace {

std::array<Vec2, 4> Corners(const Rect& r) {
    return {Vec2(r.x, r.y), Vec2(r.x, r.y + r.height), Vec2(r.x + r.width, r.y + r.height),
            Vec2(r.x + r.width, r.y)};
}

Rect Bounds(const Mat3& m, const Rect& r) {
    Vec2 lo(INFINITY), hi(-INFINITY);
    // All four corners are mapped, since under rotation any of them can be the outermost.
    for (Vec2 corner : Corners(r)) {
        Vec2 p = Vec2(m * Vec3(corner, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::FromMinMax(lo, hi);
}

}  // namespace

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    std::array<Vec2, 4> corners = Corners(_rect);
    for (Vec2& corner : corners)
        corner = GetObject().LocalToWorld(corner);
    return corners;
}

Rect RectTransform::CanvasRect() const {
    Canvas* root = RootCanvas();
    if (!root)
        return _rect;
    Object& rootObject = root->GetObject();
    Mat3 toRoot = glm::inverse(rootObject.WorldMatrix()) * GetObject().WorldMatrix();
    Rect bounds = Bounds(toRoot, _rect);
    // Moves the origin from the root's pivot to its lower-left corner: with a root rectangle
    // starting at -400, x -400 becomes 0.
    if (auto* rootRect = rootObject.GetComponent<RectTransform>()) {
        bounds.x -= rootRect->LocalRect().x;
        bounds.y -= rootRect->LocalRect().y;
    }
    return bounds;
}

Mat3 RectTransform::LocalToPixels() const {
    Canvas* root = RootCanvas();
    Mat3 worldToPixels = root ? root->WorldToPixels() : Mat3(1);
    return worldToPixels * GetObject().WorldMatrix();
}

Rect RectTransform::ScreenRect() const {
    return Bounds(LocalToPixels(), _rect);
}

std::optional<Vec2> RectTransform::PixelsToLocal(Vec2 pixel) const {
    Mat3 m = LocalToPixels();
    // A pose scaled to nothing has no inverse.
    if (std::abs(glm::determinant(m)) < 1e-12f)
        return std::nullopt;
    return Vec2(glm::inverse(m) * Vec3(pixel, 1));
}

// Tests in own space, so a rotated rectangle is hit exactly and not by its bounding box.
bool RectTransform::ContainsPixel(Vec2 pixel) const {
    auto local = PixelsToLocal(pixel);
    return local && _rect.Contains(*local);
}

}  // namespace nk
