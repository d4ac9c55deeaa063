/*
 * Checks the rectangles that layout groups and the size fitter give to a panel and its children.
 * Each test builds one panel through Panel, adds a component, sets its fields, marks the panel
 * dirty and lays out again before reading sizes. The panel sits at the canvas origin, so canvas
 * coordinates are also panel coordinates; y runs upwards, which is why upper edges are compared as
 * y plus height. Expected values are worked out by hand.
 */
#include "WidgetFixture.h"

#include "engine/widgets/Layout.h"

namespace nk::testing {
namespace {

class LayoutGroupTest : public WidgetTest {
protected:
    /// A 400x200 panel at the canvas's lower-left corner with `count` children.
    RectTransform& Panel(int count, Vec2 childSize = Vec2(50, 20)) {
        // Centred on (200, 100) with size 400x200, the panel covers 0..400 by 0..200. The children
        // are added to the fixture's list, so a second call in one test would mix two panels.
        RectTransform& panel = Widget("Panel", nullptr, Vec2(0), Vec2(0), Vec2(200, 100), Vec2(400, 200));
        for (int i = 0; i < count; ++i) {
            children.push_back(
                &Widget("Item", &panel.GetObject(), Vec2(0.5f), Vec2(0.5f), Vec2(0), childSize));
        }
        return panel;
    }
    std::vector<Rect> ChildRects() {
        // Rectangles are read after a layout pass, so changes marked dirty before the call are
        // included.
        Layout();
        std::vector<Rect> rects;
        for (RectTransform* child : children)
            rects.push_back(child->CanvasRect());
        return rects;
    }
    std::vector<RectTransform*> children;
};

TEST_F(LayoutGroupTest, HorizontalGroupControlsAndExpands) {
    RectTransform& panel = Panel(3);
    auto* group = panel.GetObject().AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 10, 5, 5};
    group->spacing = 20;
    group->controlChildWidth = group->controlChildHeight = true;
    group->forceExpandWidth = group->forceExpandHeight = true;
    // The other two children have no element of their own and get a share of 1 from the forced
    // expansion. One share is 340 / 4 = 85, so the widths are 85, 170 and 85, and the second child
    // starts at 10 + 85 + 20 = 115.
    children[1]->GetObject().AddComponent<LayoutElement>()->flexibleWidth = 2;
    panel.MarkDirty();
    // 400 - 20 padding - 40 spacing = 340, shared 1:2:1.
    std::vector<Rect> expected = {{10, 5, 85, 190}, {115, 5, 170, 190}, {305, 5, 85, 190}};
    std::vector<Rect> rects = ChildRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_NEAR(rects[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(rects[i].width, expected[i].width, 1e-3f) << i;
        EXPECT_NEAR(rects[i].y, expected[i].y, 1e-3f) << i;
        EXPECT_NEAR(rects[i].height, expected[i].height, 1e-3f) << i;
    }
}

TEST_F(LayoutGroupTest, VerticalGroupKeepsChildSizesAndAligns) {
    struct Case {
        Alignment alignment;
        // The first child's left and upper edges. Centred, they are (400 - 50) / 2 = 175 and 200 -
        // (200 - 50) / 2 = 125.
        float firstX, firstTop;
    };
    // Two 50x20 children, spacing 10: a block 50 wide and 50 tall in a 400x200 panel.
    const Case cases[] = {{Alignment::UpperLeft, 0, 200},
                          {Alignment::MiddleCenter, 175, 125},
                          {Alignment::LowerRight, 350, 50}};
    RectTransform& panel = Panel(2);
    auto* group = panel.GetObject().AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    // Without expansion the spare space stays outside the block, where the alignment decides its
    // place.
    group->forceExpandWidth = group->forceExpandHeight = false;
    for (const Case& c : cases) {
        group->childAlignment = c.alignment;
        panel.MarkDirty();
        std::vector<Rect> rects = ChildRects();
        SCOPED_TRACE(int(c.alignment));
        EXPECT_NEAR(rects[0].x, c.firstX, 1e-3f);
        EXPECT_NEAR(rects[0].y + rects[0].height, c.firstTop, 1e-3f);
        // One child height and one spacing lower: 20 + 10.
        EXPECT_NEAR(rects[1].y + rects[1].height, c.firstTop - 30, 1e-3f);
        EXPECT_NEAR(rects[1].width, 50, 1e-3f);
    }
}

TEST_F(LayoutGroupTest, GridFillsRowsByConstraint) {
    struct Case {
        GridConstraint constraint;
        int count;
        std::pair<int, int> shape;
    };
    // Five cells need two rows at three columns, and three columns at two rows. The flexible grid
    // goes by width: three columns take 3 * 100 + 2 * 30 = 360 of 400, four would take 490.
    const Case cases[] = {{GridConstraint::FixedColumnCount, 3, {3, 2}},
                          {GridConstraint::FixedRowCount, 2, {3, 2}},
                          {GridConstraint::Flexible, 0, {3, 2}}};
    RectTransform& panel = Panel(5);
    auto* grid = panel.GetObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 40};
    grid->spacing = {30, 10};
    for (const Case& c : cases) {
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        EXPECT_EQ(grid->GridShape(panel, 5), c.shape) << int(c.constraint);
    }
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 2;
    panel.MarkDirty();
    std::vector<Rect> rects = ChildRects();
    // With two columns, index 3 is in the second column and second row, so it starts at 100 + 30.
    // Index 4 is alone in the third row, back at the left edge.
    EXPECT_NEAR(rects[3].x, 130, 1e-3f);                    // second column
    EXPECT_NEAR(rects[3].y + rects[3].height, 150, 1e-3f);  // second row: 200 - 40 - 10
    EXPECT_NEAR(rects[4].x, 0, 1e-3f);
    EXPECT_NEAR(GetLayoutSizes(panel, RectAxis::Vertical).preferred, 3 * 40 + 2 * 10, 1e-3f);
}

TEST_F(LayoutGroupTest, FitterSizesToPreferredSizeOfElements) {
    RectTransform& panel = Panel(3);
    auto* group = panel.GetObject().AddComponent<VerticalLayoutGroup>();
    group->controlChildHeight = true;
    group->forceExpandHeight = false;
    group->spacing = 5;
    group->padding = {0, 0, 10, 10};
    for (RectTransform* child : children)
        child->GetObject().AddComponent<LayoutElement>()->preferredHeight = 30;
    // An inactive child takes neither height nor spacing, so the panel is fitted to two children:
    // 85 in place of its 200.
    children[2]->GetObject().SetActive(false);
    panel.GetObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    panel.MarkDirty();
    Layout();
    EXPECT_NEAR(panel.Size().y, 10 + 30 + 5 + 30 + 10, 1e-3f);
    // The group controls heights, so the child grows from 20 to its preferred 30.
    EXPECT_NEAR(children[1]->Size().y, 30, 1e-3f);
}

}  // namespace
}  // namespace nk::testing
