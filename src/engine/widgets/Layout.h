#pragma once

#include "engine/widgets/RectTransform.h"

namespace nk {

/// What a rectangle asks of a layout group along one axis.
struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

/// Overrides the sizes layout groups and fitters see for its object; values below 0
/// leave the computed ones. An ignored object is left where it is.
class LayoutElement final : public Component {
public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    bool ignoreLayout = false;

    static void Describe(Schema<LayoutElement>& schema);
};

/// The base of components that place their object's children. Padding is left,
/// right, top, bottom. Inactive children and ignored ones take no part.
class LayoutGroup : public Component {
public:
    Vec4 padding{0};
    Alignment childAlignment = Alignment::UpperLeft;

    /// Rewrites the children's anchors, positions and sizes inside `self`.
    virtual void Arrange(RectTransform& self) = 0;
    virtual LayoutSizes Sizes(RectTransform& self, RectAxis axis) = 0;
    /// The children that take part, in order.
    std::vector<RectTransform*> Children() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Lines children up along one axis with spacing. With control on an axis the group
/// sets their sizes from their layout sizes (min, preferred, then flexible shares of
/// what is left); with force-expand they also take spare room. Otherwise they keep
/// their own sizes and are aligned by childAlignment.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool controlChildWidth = false, controlChildHeight = false;
    bool forceExpandWidth = true, forceExpandHeight = true;
    bool reverseArrangement = false;

    void Arrange(RectTransform& self) override;
    LayoutSizes Sizes(RectTransform& self, RectAxis axis) override;

    static void Describe(Schema<LinearLayoutGroup>& schema);

protected:
    explicit LinearLayoutGroup(RectAxis axis) : _axis(axis) {}

private:
    RectAxis _axis;
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(RectAxis::Horizontal) {}
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(RectAxis::Vertical) {}
};

enum class GridConstraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };
template <>
struct EnumNames<GridConstraint> {
    static constexpr std::pair<std::string_view, GridConstraint> values[] = {
        {"flexible", GridConstraint::Flexible},
        {"fixedColumns", GridConstraint::FixedColumnCount},
        {"fixedRows", GridConstraint::FixedRowCount}};
};

/// Places children in cells of one size, row by row from the upper left. The column
/// count is fixed, follows from a fixed row count, or (flexible) is as many as fit.
class GridLayoutGroup final : public LayoutGroup {
public:
    Vec2 cellSize{100};
    Vec2 spacing{0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Arrange(RectTransform& self) override;
    LayoutSizes Sizes(RectTransform& self, RectAxis axis) override;
    /// Columns and rows for `count` children inside `self`.
    std::pair<int, int> GridShape(RectTransform& self, int count) const;

    static void Describe(Schema<GridLayoutGroup>& schema);
};

enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };
template <>
struct EnumNames<FitMode> {
    static constexpr std::pair<std::string_view, FitMode> values[] = {
        {"unconstrained", FitMode::Unconstrained},
        {"min", FitMode::MinSize},
        {"preferred", FitMode::PreferredSize}};
};

/// Sizes its own rectangle to its content's min or preferred size, per axis.
class ContentSizeFitter final : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    static void Describe(Schema<ContentSizeFitter>& schema);

protected:
    void OnEnable() override;
};

/// The sizes of a rectangle along an axis: from its layout group or graphic, then
/// overridden by its LayoutElement.
LayoutSizes GetLayoutSizes(RectTransform& rect, RectAxis axis);

/// Lays out the rectangle's subtree: fitters, then the rectangle, then groups place
/// the children, who follow recursively. The root's own placement is the caller's.
void LayoutChildren(RectTransform& rect);

}  // namespace nk
