/*
 * Converts between a rectangle's anchored position and its pivot in the parent's space. Both
 * directions use the same anchor point, one adding and the other subtracting it.
 */
#include "ui/galleries/scrolling/LocalPlacement.h"

#include "engine/scene/Object.h"
#include "engine/widgets/RectTransform.h"

namespace nk {
namespace {

/// Where the anchors put the pivot before the anchored position is added.
Vec2 AnchorPoint(const RectTransform& rect) {
    const Object* parent = rect.GetObject().Parent();
    const RectTransform* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!parentRect)
        return Vec2(0);
    Rect area = parentRect->LocalRect();
    Vec2 size{area.width, area.height};
    Vec2 low = area.Min() + rect.AnchorMin() * size;
    Vec2 high = area.Min() + rect.AnchorMax() * size;
    // A parent from -50 to 50 with anchors 0 and 1 and pivot 0.5 gives low -50, high 50 and the
    // point 0.
    return low + (high - low) * rect.Pivot();
}

}  // namespace

Vec2 LocalPositionOf(const RectTransform& rect) {
    return AnchorPoint(rect) + rect.AnchoredPosition();
}

void SetLocalPositionOf(RectTransform& rect, Vec2 local) {
    rect.SetAnchoredPosition(local - AnchorPoint(rect));
}

}  // namespace nk
