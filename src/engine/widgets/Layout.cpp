/*
 * Measures and places UI rectangles. Placement runs from the top down: LayoutChildren places and
 * fits the children of a rectangle, lets its enabled group arrange them, and then descends into
 * each child. Measurement runs the other way: GetLayoutSizes asks a group for its sizes, the
 * linear group asks GetLayoutSizes about its children, and so nested groups are measured through
 * recursion. Nothing measured is stored, so each query reflects the rectangles as they stand at
 * that moment, which makes the order of the steps matter. Enabling or disabling a group, or
 * enabling a fitter, marks its rectangle dirty.
 */
#include "engine/widgets/Layout.h"

#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"

#include <algorithm>
#include <cmath>

namespace nk {
namespace {

// A disabled group counts as no group: its object is then measured by its graphics and its
// children are not arranged.
LayoutGroup* EnabledGroup(const Object& object) {
    auto* group = object.GetComponent<LayoutGroup>();
    return group && group->IsEnabled() ? group : nullptr;
}

float Along(Vec2 v, RectAxis axis) {
    return axis == RectAxis::Horizontal ? v.x : v.y;
}

/// Padding before and after along the axis, measured from the left or the top edge.
std::pair<float, float> PaddingOn(const Vec4& padding, RectAxis axis) {
    return axis == RectAxis::Horizontal ? std::pair{padding.x, padding.y} : std::pair{padding.z, padding.w};
}

/// The alignment as a fraction from the left or the top edge.
float AlignOn(Alignment alignment, RectAxis axis) {
    Vec2 fraction = AlignmentFraction(alignment);
    // The vertical fraction is flipped because positions here run down from the top edge: a
    // fraction of 1 becomes 0, which leaves no space above.
    return axis == RectAxis::Horizontal ? fraction.x : 1.f - fraction.y;
}

/// Puts the child `position` from the parent's left (or top) edge, `size` long.
void SetChildAlongAxis(RectTransform& child, RectAxis axis, float position, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == RectAxis::Horizontal ? RectEdge::Left : RectEdge::Top,
                                        position, size);
}

void ApplyFitter(RectTransform& rect) {
    auto* fitter = rect.GetObject().GetComponent<ContentSizeFitter>();
    if (!fitter || !fitter->IsEnabled())
        return;
    // Horizontal must come before vertical, because a height can depend on the width just set: a
    // flexible grid counts its columns from its current width, and its rows follow from that.
    for (RectAxis axis : {RectAxis::Horizontal, RectAxis::Vertical}) {
        FitMode mode = axis == RectAxis::Horizontal ? fitter->horizontalFit : fitter->verticalFit;
        if (mode == FitMode::Unconstrained)
            continue;
        LayoutSizes sizes = GetLayoutSizes(rect, axis);
        rect.SetSizeWithCurrentAnchors(axis, mode == FitMode::MinSize ? sizes.min : sizes.preferred);
    }
}

}  // namespace

// An enabled group's sizes take the place of those of the graphics on the same object. Without a
// group, the largest preferred size among the enabled graphics counts, while min and flexible stay
// 0. An enabled LayoutElement then has the last word on each value it sets to 0 or more.
LayoutSizes GetLayoutSizes(RectTransform& rect, RectAxis axis) {
    Object& object = rect.GetObject();
    LayoutSizes sizes;
    if (LayoutGroup* group = EnabledGroup(object)) {
        sizes = group->Sizes(rect, axis);
    } else {
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            if (graphic->IsEnabled())
                sizes.preferred = std::max(sizes.preferred, Along(graphic->PreferredSize(), axis));
        }
    }
    if (auto* element = object.GetComponent<LayoutElement>(); element && element->IsEnabled()) {
        bool horizontal = axis == RectAxis::Horizontal;
        float min = horizontal ? element->minWidth : element->minHeight;
        float preferred = horizontal ? element->preferredWidth : element->preferredHeight;
        float flexible = horizontal ? element->flexibleWidth : element->flexibleHeight;
        if (min >= 0)
            sizes.min = min;
        if (preferred >= 0)
            sizes.preferred = preferred;
        if (flexible >= 0)
            sizes.flexible = flexible;
    }
    // Callers rely on preferred being no smaller than min, even after overrides: a minWidth of 120
    // over a preferred width of 80 yields 120 for both.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

void LayoutChildren(RectTransform& rect) {
    Object& object = rect.GetObject();
    Rect local = rect.LocalRect();
    std::vector<RectTransform*> children;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (auto* child = object.Child(i)->GetComponent<RectTransform>())
            children.push_back(child);
    }
    // All children are placed and fitted before the group runs, since the group reads their
    // current sizes on axes it does not control. This loop also covers children the group will
    // skip, such as ignored ones, which keep this placement.
    for (RectTransform* child : children) {
        child->ApplyPendingOffsets();
        child->Place(local);
        ApplyFitter(*child);
    }
    if (LayoutGroup* group = EnabledGroup(object))
        group->Arrange(rect);
    // Recursion comes last because the group may have changed the children's rectangles, and each
    // child's own children are placed against its LocalRect.
    for (RectTransform* child : children)
        LayoutChildren(*child);
}

// LayoutGroup -----------------------------------------------------------------

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> children;
    Object& object = GetObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Object& child = *object.Child(i);
        auto* rect = child.GetComponent<RectTransform>();
        if (!child.IsActiveSelf() || !rect)
            continue;
        // The ignoreLayout flag counts only while its LayoutElement is enabled.
        if (auto* element = child.GetComponent<LayoutElement>();
            element && element->IsEnabled() && element->ignoreLayout) {
            continue;
        }
        children.push_back(rect);
    }
    return children;
}

// Whether the group is enabled decides how this rectangle is measured and whether its children are
// arranged, so both switching on and switching off mark it dirty.
void LayoutGroup::OnEnable() {
    if (auto* rect = GetComponent<RectTransform>())
        rect->MarkDirty();
}

void LayoutGroup::OnDisable() {
    if (auto* rect = GetComponent<RectTransform>())
        rect->MarkDirty();
}

// LinearLayoutGroup -----------------------------------------------------------

namespace {

struct LinearSettings {
    bool control;
    bool expand;
};

LinearSettings SettingsOn(const LinearLayoutGroup& group, RectAxis axis) {
    return axis == RectAxis::Horizontal ? LinearSettings{group.controlChildWidth, group.forceExpandWidth}
                                        : LinearSettings{group.controlChildHeight, group.forceExpandHeight};
}

/// A child's sizes as the group sees them: its layout sizes when the group controls
/// the axis, else its own size.
LayoutSizes ChildSizes(RectTransform& child, RectAxis axis, LinearSettings settings) {
    LayoutSizes sizes = GetLayoutSizes(child, axis);
    // On an uncontrolled axis the child's current size is both min and preferred, so the child is
    // never counted as shrinkable; its flexible value is kept.
    if (!settings.control)
        sizes.min = sizes.preferred = Along(child.Size(), axis);
    // Force-expand gives each child at least one share of the spare room; a child with a flexible
    // value of 3 keeps its 3.
    if (settings.expand)
        sizes.flexible = std::max(sizes.flexible, 1.f);
    return sizes;
}

}  // namespace

// Sizes add up along the group's own axis, while across it the largest child decides. Three
// children 50 wide in a row, with spacing 10 and padding 5 on each side, need 150 + 20 + 10 = 180.
LayoutSizes LinearLayoutGroup::Sizes(RectTransform&, RectAxis axis) {
    auto [before, after] = PaddingOn(padding, axis);
    LinearSettings settings = SettingsOn(*this, axis);
    LayoutSizes total;
    std::vector<RectTransform*> children = Children();
    for (RectTransform* child : children) {
        LayoutSizes sizes = ChildSizes(*child, axis, settings);
        if (axis == _axis) {
            total.min += sizes.min;
            total.preferred += sizes.preferred;
            total.flexible += sizes.flexible;
        } else {
            total.min = std::max(total.min, sizes.min);
            total.preferred = std::max(total.preferred, sizes.preferred);
            total.flexible = std::max(total.flexible, sizes.flexible);
        }
    }
    // The empty check matters: size() is unsigned, so subtracting 1 from 0 would wrap to a huge
    // count of gaps.
    float gaps = axis == _axis && !children.empty() ? spacing * float(children.size() - 1) : 0;
    total.min += before + after + gaps;
    total.preferred += before + after + gaps;
    return total;
}

void LinearLayoutGroup::Arrange(RectTransform& self) {
    std::vector<RectTransform*> children = Children();
    if (children.empty())
        return;
    // Reversing the list changes only the order along the group's axis; across it each child is
    // placed independently.
    if (reverseArrangement)
        std::reverse(children.begin(), children.end());
    for (RectAxis axis : {RectAxis::Horizontal, RectAxis::Vertical}) {
        auto [before, after] = PaddingOn(padding, axis);
        float inner = Along(self.Size(), axis) - before - after;
        float align = AlignOn(childAlignment, axis);
        LinearSettings settings = SettingsOn(*this, axis);
        if (axis != _axis) {
            for (RectTransform* child : children) {
                LayoutSizes sizes = ChildSizes(*child, axis, settings);
                float size = Along(child->Size(), axis);
                if (settings.control) {
                    // A flexible child fills the inner space, others stop at preferred, and none
                    // goes below min. With min 50 and preferred 120, an inner size of 200 gives
                    // 120, or 200 if flexible, and an inner size of 30 gives 50. The inner max
                    // keeps the upper bound from falling under the lower one, which std::clamp
                    // requires.
                    size = std::clamp(inner, sizes.min,
                                      std::max(sizes.min, sizes.flexible > 0 ? inner : sizes.preferred));
                }
                SetChildAlongAxis(*child, axis, before + (inner - size) * align, size);
            }
            continue;
        }
        // Along the group's axis each child gets a slot first. The totals must be complete before
        // the slots are shared out, hence the separate passes.
        std::vector<LayoutSizes> sizes;
        LayoutSizes total;
        for (RectTransform* child : children) {
            sizes.push_back(ChildSizes(*child, axis, settings));
            total.min += sizes.back().min;
            total.preferred += sizes.back().preferred;
            total.flexible += sizes.back().flexible;
        }
        float available = inner - spacing * float(children.size() - 1);
        std::vector<float> slots;
        for (const LayoutSizes& s : sizes) {
            if (available >= total.preferred) {
                float extra = available - total.preferred;
                // Room beyond the preferred sizes is split by flexible share: preferred 100 and 50
                // with one share each and 250 available leave 100 extra, giving slots of 150 and
                // 100. If nobody is flexible, the extra stays unassigned and is used for alignment
                // below.
                slots.push_back(s.preferred + (total.flexible > 0 ? extra * s.flexible / total.flexible : 0));
            } else if (available > total.min && total.preferred > total.min) {
                // Between the totals, all children move from min towards preferred by the same
                // fraction: totals of 100 and 200 with 150 available give t = 0.5, so a child with
                // min 40 and preferred 80 gets 60.
                float t = (available - total.min) / (total.preferred - total.min);
                slots.push_back(s.min + (s.preferred - s.min) * t);
            } else {
                // When even the minimums do not fit, children keep them and run past the far edge.
                slots.push_back(s.min);
            }
        }
        float used = spacing * float(children.size() - 1);
        for (float slot : slots)
            used += slot;
        // Spare room shifts the whole run by the alignment. Clamping at 0 makes an overflowing run
        // start at the leading padding whatever the alignment.
        float position = before + std::max(0.f, inner - used) * align;
        for (size_t i = 0; i < children.size(); ++i) {
            // An uncontrolled child keeps its size and is aligned within its slot: 100 long in a
            // slot of 150, centred, it starts 25 in. The position still advances by the slot, not
            // by the child's size.
            float size = settings.control ? slots[i] : Along(children[i]->Size(), axis);
            SetChildAlongAxis(*children[i], axis, position + (slots[i] - size) * align, size);
            position += slots[i] + spacing;
        }
    }
}

// GridLayoutGroup ---------------------------------------------------------------

std::pair<int, int> GridLayoutGroup::GridShape(RectTransform& self, int count) const {
    int columns = 1;
    int fixed = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = fixed;
    } else if (constraint == GridConstraint::FixedRowCount) {
        // Rounds up so that the children fit in the given rows: 7 children in 3 rows need (7 + 2)
        // / 3 = 3 columns.
        columns = (count + fixed - 1) / fixed;
    } else {
        float inner = self.Size().x - padding.x - padding.y;
        // Since n cells have only n - 1 gaps, one spacing is added to the width before dividing:
        // 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The small addend keeps a
        // quotient just under a whole number from losing a column.
        columns = int(std::floor((inner + spacing.x) / (cellSize.x + spacing.x) + 0.001f));
    }
    // Columns never exceed the number of children, so alignment works on cells in use. With no
    // children the shape is 1 column and 0 rows, and the divisor below stays above 0.
    columns = std::max(1, std::min(columns, std::max(count, 1)));
    int rows = (count + columns - 1) / columns;
    return {columns, rows};
}

LayoutSizes GridLayoutGroup::Sizes(RectTransform& self, RectAxis axis) {
    int count = int(Children().size());
    auto [columns, rows] = GridShape(self, count);
    LayoutSizes sizes;
    if (axis == RectAxis::Horizontal) {
        // The width a flexible grid asks for must not depend on the width it has now, so it aims
        // for a near-square shape: 7 children give ceil(2.65) = 3 columns. Its min is a single
        // column, as it can wrap down to that.
        if (constraint == GridConstraint::Flexible)
            columns = std::max(1, int(std::ceil(std::sqrt(float(count)))));
        float width =
            padding.x + padding.y + float(columns) * cellSize.x + float(std::max(0, columns - 1)) * spacing.x;
        sizes.min = constraint == GridConstraint::Flexible ? padding.x + padding.y + cellSize.x : width;
        sizes.preferred = width;
    } else {
        float height =
            padding.z + padding.w + float(rows) * cellSize.y + float(std::max(0, rows - 1)) * spacing.y;
        // Rows come from GridShape, which for a flexible grid uses the current width, so the
        // height is only right for the width set at the time of the call.
        sizes.min = sizes.preferred = height;
    }
    return sizes;
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    std::vector<RectTransform*> children = Children();
    int count = int(children.size());
    if (count == 0)
        return;
    auto [columns, rows] = GridShape(self, count);
    // The block spans the full columns and rows and is aligned as a whole; a last row with fewer
    // children still starts at the left of the block.
    Vec2 block{float(columns) * cellSize.x + float(columns - 1) * spacing.x,
               float(rows) * cellSize.y + float(rows - 1) * spacing.y};
    Vec2 inner{self.Size().x - padding.x - padding.y, self.Size().y - padding.z - padding.w};
    float startX = padding.x + (inner.x - block.x) * AlignOn(childAlignment, RectAxis::Horizontal);
    float startY = padding.z + (inner.y - block.y) * AlignOn(childAlignment, RectAxis::Vertical);
    for (int i = 0; i < count; ++i) {
        // Cells fill row by row: with 3 columns, index 4 lands in column 1 of row 1. Each child
        // takes the cell size, whatever its own layout sizes are.
        int column = i % columns, row = i / columns;
        SetChildAlongAxis(*children[size_t(i)], RectAxis::Horizontal,
                          startX + float(column) * (cellSize.x + spacing.x), cellSize.x);
        SetChildAlongAxis(*children[size_t(i)], RectAxis::Vertical,
                          startY + float(row) * (cellSize.y + spacing.y), cellSize.y);
    }
}

// Schemas -------------------------------------------------------------------------

void LayoutElement::Describe(Schema<LayoutElement>& schema) {
    schema.Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("ignoreLayout", &LayoutElement::ignoreLayout);
}

void LinearLayoutGroup::Describe(Schema<LinearLayoutGroup>& schema) {
    // The padding and childAlignment members are inherited, so their addresses have the type of
    // pointers to LayoutGroup members. Naming the value type explicitly avoids deducing it from a
    // pointer to the base class's member.
    schema.Field<Vec4>("padding", &LinearLayoutGroup::padding)
        .Field<Alignment>("childAlignment", &LinearLayoutGroup::childAlignment)
        .Field("spacing", &LinearLayoutGroup::spacing)
        .Field("controlChildWidth", &LinearLayoutGroup::controlChildWidth)
        .Field("controlChildHeight", &LinearLayoutGroup::controlChildHeight)
        .Field("forceExpandWidth", &LinearLayoutGroup::forceExpandWidth)
        .Field("forceExpandHeight", &LinearLayoutGroup::forceExpandHeight)
        .Field("reverseArrangement", &LinearLayoutGroup::reverseArrangement);
}

void GridLayoutGroup::Describe(Schema<GridLayoutGroup>& schema) {
    // The two inherited members need their value types named here for the same reason as in the
    // linear group.
    schema.Field<Vec4>("padding", &GridLayoutGroup::padding)
        .Field<Alignment>("childAlignment", &GridLayoutGroup::childAlignment)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

void ContentSizeFitter::Describe(Schema<ContentSizeFitter>& schema) {
    schema.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

// The fitter is applied only while the parent's children are being laid out, so enabling it marks
// the rectangle dirty instead of resizing it here.
void ContentSizeFitter::OnEnable() {
    if (auto* rect = GetComponent<RectTransform>())
        rect->MarkDirty();
}

}  // namespace nk
