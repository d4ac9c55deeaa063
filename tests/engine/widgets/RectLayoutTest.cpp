/*
 * Checks how anchors, pivot, offsets and size become a rectangle, how the canvas scale turns that
 * into pixels, and which changes call for a new layout. The tests set values on widgets from the
 * shared fixture and lay the canvas out before they read any rect. Several keep their inputs and
 * expected results in tables whose rows are named in the failure message. The last tests turn to
 * notifications: what components hear about their size, and when the canvas becomes dirty.
 */
#include "WidgetFixture.h"

#include "engine/widgets/Layout.h"
#include "engine/widgets/Text.h"

#include <functional>

namespace nk::testing {
namespace {

// Allows a thousandth of a unit, since fractions of a size need not come out exact in float. A
// failure reports these lines, so callers with several cases add a scoped trace to tell them
// apart.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

using RectLayoutTest = WidgetTest;

TEST_F(RectLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectInItsParent) {
    struct Case {
        Vec2 parentSize, anchorMin, anchorMax, pivot, position, size;
        Rect expected;  // in the parent's space, origin at its lower-left corner
    };
    // Along each axis the size is the anchors' span plus the size value, and the pivot point sits
    // at the position counted from the anchors. In the last row, anchors 0.25 to 0.75 of 300 span
    // 75 to 225: the width is 150 + 10 = 160 and, with pivot x 0, the left edge is 75 + 5 = 80.
    // Pivot y 1 puts the top at 150, so the bottom is 150 - 60 = 90.
    const Case cases[] = {
        {{400, 200}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 75, 100, 50}},
        {{400, 200}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {{400, 200}, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 50}, {295, 145, 100, 50}},
        {{400, 200}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 380, 160}},
        {{400, 200}, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 30}, {0, 10, 400, 30}},
        {{300, 300}, {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 1}, {5, 0}, {10, 60}, {80, 90, 160, 60}},
    };
    for (const Case& c : cases) {
        Object& parentObject = world.CreateObject("Parent", canvasObject);
        auto* parent = parentObject.AddComponent<RectTransform>();
        // Zero anchors and pivot put the parent's lower-left corner on the canvas's own, so the
        // child's canvas rect can be compared with a rect given in the parent's space.
        parent->SetAnchors(Vec2(0), Vec2(0));
        parent->SetPivot(Vec2(0));
        parent->SetSizeDelta(c.parentSize);
        RectTransform& child = Widget("Child", &parentObject, c.anchorMin, c.anchorMax, c.position, c.size);
        child.SetPivot(c.pivot);
        Layout();
        SCOPED_TRACE(::testing::Message() << "anchors " << c.anchorMin.x << "," << c.anchorMin.y << " - "
                                          << c.anchorMax.x << "," << c.anchorMax.y);
        ExpectRect(child.CanvasRect(), c.expected);
        // Removes the row's parent so that rows do not pile up under the canvas.
        world.DestroyNow(parentObject);
    }
}

TEST_F(RectLayoutTest, OffsetsEdgesAndHeightKeepTheAnchors) {
    RectTransform& rect = Widget("Panel", nullptr, Vec2(0), Vec2(1));
    // Offsets run from the anchors to the rect's corners, so a positive minimum and a negative
    // maximum both pull inwards: 1000 - 10 - 30 = 960 wide and 500 - 20 - 40 = 440 high.
    rect.SetOffsetMin({10, 20});
    rect.SetOffsetMax({-30, -40});
    Layout();
    ExpectRect(rect.CanvasRect(), {10, 20, 1000 - 40, 500 - 60});
    EXPECT_EQ(rect.OffsetMin(), Vec2(10, 20));

    // Only the vertical axis moves: the left edge at 10 and the width of 960 stay, and the bottom
    // becomes 500 - 15 - 80 = 405.
    rect.SetInsetAndSizeFromParentEdge(RectEdge::Top, 15, 80);
    Layout();
    ExpectRect(rect.CanvasRect(), {10, 500 - 15 - 80, 960, 80});

    // The vertical anchors coincide, so the span adds nothing to the height and 120 can be reached
    // without moving them.
    RectTransform& stretched = Widget("Stretched", nullptr, Vec2(0, 0.5f), Vec2(1, 0.5f));
    Layout();
    stretched.SetHeight(120);
    Layout();
    EXPECT_EQ(stretched.AnchorMin(), Vec2(0, 0.5f));
    EXPECT_NEAR(stretched.Size().y, 120, 1e-4f);
}

TEST_F(RectLayoutTest, ScreenRectFollowsScaleFactorAndGuardsZero) {
    RectTransform& rect = Widget("Box", nullptr, Vec2(0), Vec2(0), Vec2(50, 50), Vec2(100, 100));
    struct Case {
        float factor;
        Rect pixels;  // top-left corner, y down
    };
    // The box covers canvas 0 to 100 on both axes. At factor 2 it is 200 pixels high on a 500
    // pixel screen, so its top edge lies at 500 - 200 = 300. Zero and negative factors give the
    // same pixels as factor 1.
    const Case cases[] = {
        {1, {0, 400, 100, 100}}, {2, {0, 300, 200, 200}}, {0, {0, 400, 100, 100}}, {-3, {0, 400, 100, 100}}};
    for (const Case& c : cases) {
        canvas->SetScaleFactor(c.factor);
        Layout();
        SCOPED_TRACE(c.factor);
        ExpectRect(rect.ScreenRect(), c.pixels);
        EXPECT_GT(canvas->ScaleFactor(), 0);
    }
}

TEST(CanvasScaler, ScaleFromScreenAgainstReference) {
    struct Case {
        Vec2 screen, reference;
        float match, expected;
    };
    // Match 0 takes the ratio of the widths, match 1 that of the heights. Between them the blend
    // is geometric: ratios 2 and 1 at 0.5 give the square root of 2, not 1.5. A zero screen width
    // or a zero reference falls back to 1.
    const Case cases[] = {
        {{1280, 800}, {1280, 800}, 0, 1},
        {{2560, 1600}, {1280, 800}, 0.5f, 2},
        {{2560, 800}, {1280, 800}, 0, 2},
        {{2560, 800}, {1280, 800}, 1, 1},
        {{2560, 800}, {1280, 800}, 0.5f, std::sqrt(2.f)},
        {{0, 800}, {1280, 800}, 0, 1},
        {{1280, 800}, {0, 0}, 0.5f, 1},
        {{2048, 1380}, {2048, 1380}, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CanvasScaler::ScaleWithScreen(c.screen, c.reference, c.match), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST_F(RectLayoutTest, ScalerDrivesTheCanvasAndConstantZeroIsGuarded) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    // Both ratios are 2 here (1000 / 500 and 500 / 250), so the match setting cannot affect the
    // result.
    scaler->SetReferenceResolution({500, 250});
    Layout();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
    EXPECT_NEAR(canvasObject->GetComponent<RectTransform>()->Size().x, 500, 1e-3f);
    scaler->SetMode(ScaleMode::ConstantFactor);
    scaler->SetScaleFactor(0);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
}

/// Records the order of its rect notification and its start.
class SizeWatcher : public Component, public RectListener {
public:
    // Must be set before the first notification, as both callbacks write through it unchecked.
    std::vector<std::string>* journal = nullptr;
    void OnRectResized() override {
        journal->push_back("resized " + std::to_string(int(GetComponent<RectTransform>()->Size().x)));
    }

protected:
    void OnStart() override { journal->push_back("start"); }
};

TEST_F(RectLayoutTest, FirstLayoutReachesComponentsBeforeTheirStart) {
    std::vector<std::string> journal;
    Object& panel = world.CreateObject("Panel", canvasObject);
    // Kept inactive until the size and the journal are in place, so the first notification already
    // finds both.
    panel.SetActive(false);
    panel.AddComponent<RectTransform>()->SetSizeDelta({240, 40});
    panel.AddComponent<SizeWatcher>()->journal = &journal;
    panel.SetActive(true);
    world.Step(0.02);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "resized 240");
    EXPECT_EQ(journal.back(), "start");

    // The rect's own signal is separate from the listener interface; one size change followed by
    // one layout raises it once.
    int resizedEvents = 0;
    panel.GetComponent<RectTransform>()->resized.Subscribe(nullptr, [&] { ++resizedEvents; });
    panel.GetComponent<RectTransform>()->SetSizeDelta({300, 40});
    Layout();
    EXPECT_EQ(resizedEvents, 1);
}

TEST_F(RectLayoutTest, OnlyRealChangesMarkTheCanvasForLayout) {
    RectTransform& rect = Widget("Panel", nullptr, Vec2(0.25f), Vec2(0.75f), Vec2(5, 6), Vec2(10, 20));
    rect.SetPivot(Vec2(0.5f));
    Object& labelObject = world.CreateObject("Label", &rect.GetObject());
    labelObject.AddComponent<RectTransform>();
    auto* label = labelObject.AddComponent<Text>();
    label->SetText("Score");
    Layout();
    // Taken after a layout, these are the values the offset and width rows set again; the width is
    // half of 1000 plus 10, or 510.
    const Vec2 min = rect.OffsetMin(), max = rect.OffsetMax();
    const float width = rect.Size().x;
    struct Case {
        const char* setter;
        std::function<void()> same, changed;
    };
    const Case cases[] = {
        {"anchors", [&] { rect.SetAnchors(Vec2(0.25f), Vec2(0.75f)); },
         [&] { rect.SetAnchors(Vec2(0), Vec2(1)); }},
        {"anchor min", [&] { rect.SetAnchorMin(Vec2(0.25f)); }, [&] { rect.SetAnchorMin(Vec2(0.2f)); }},
        {"anchor max", [&] { rect.SetAnchorMax(Vec2(0.75f)); }, [&] { rect.SetAnchorMax(Vec2(0.8f)); }},
        {"pivot", [&] { rect.SetPivot(Vec2(0.5f)); }, [&] { rect.SetPivot(Vec2(0)); }},
        {"position",
         [&] {
             rect.SetAnchoredPosition({5, 6});
         },
         [&] {
             rect.SetAnchoredPosition({5, 7});
         }},
        {"size",
         [&] {
             rect.SetSizeDelta({10, 20});
         },
         [&] {
             rect.SetSizeDelta({10, 21});
         }},
        {"offset min", [&] { rect.SetOffsetMin(min); }, [&] { rect.SetOffsetMin(min + Vec2(1)); }},
        {"offset max", [&] { rect.SetOffsetMax(max); }, [&] { rect.SetOffsetMax(max + Vec2(1)); }},
        {"width", [&] { rect.SetWidth(width); }, [&] { rect.SetWidth(width + 1); }},
        {"text", [&] { label->SetText("Score"); }, [&] { label->SetText("Scores"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setter);
        // Each row must begin with a clean canvas and the starting values, which is why it ends by
        // restoring them and laying out.
        c.same();
        EXPECT_FALSE(canvas->IsDirty());
        c.changed();
        EXPECT_TRUE(canvas->IsDirty());
        Layout();
        c.same();  // back to the first value: a change again
        EXPECT_TRUE(canvas->IsDirty());
        Layout();
    }
    // A label given its own string again is still laid out afresh.
    label->Layout();
    // Read after a layout of the label alone, so any growth comes from the second one. Equal text
    // leaves the canvas clean, as the text row shows, but does not spare the label its own layout.
    const int layouts = label->LayoutCount();
    label->SetText(label->GetText());
    label->Layout();
    EXPECT_GT(label->LayoutCount(), layouts);
}

}  // namespace
}  // namespace nk::testing
