#include "../render/text/TextFixture.h"
#include "WidgetFixture.h"

#include "engine/render/text/GlyphAtlas.h"
#include "engine/widgets/Text.h"

namespace nk::testing {
namespace {

struct SystemFonts : TextTest {
    using TextTest::Shared;
};

// The frame is drawn from the list right after it is built, so a label's glyphs,
// rasterised while it is drawn, must be on the page texture by then: a label shown
// in only one frame (a screenshot, the first frame of a scene) is not blank.
TEST_F(WidgetTest, LabelsUploadTheirNewGlyphsInTheFrameThatDrawsThem) {
    if (!SystemFonts::Shared())
        GTEST_SKIP() << "the game's font packages are not installed";
    RecordingDevice device;
    GlyphAtlas atlas(device, 256);
    ui.fonts = SystemFonts::Shared();
    ui.atlas = &atlas;
    Object& object = Widget("Label", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 60)).GetObject();
    auto* label = object.AddComponent<Text>();
    label->SetFont("Comfortaa-Bold");
    label->SetText("Play 你好");
    Layout();

    for (const char* text : {"Play 你好", "Quit"}) {
        label->SetText(text);
        Layout();
        DrawList list = Draw();
        ASSERT_FALSE(list.commands.empty()) << text;
        ASSERT_EQ(atlas.PageCount(), 1);
        auto page = atlas.PagePixels(0);
        const auto& texels = device.textures.at(atlas.PageTexture(0)).texels;
        EXPECT_TRUE(std::equal(page.begin(), page.end(), texels.begin())) << text;
    }
}

// A label squashes with the panel it sits on, and one scaled to nothing on either
// axis, by its parent or by anything further up, draws nothing at all.
TEST_F(WidgetTest, LabelsFollowTheScaleOfWhatTheySitOn) {
    if (!SystemFonts::Shared())
        GTEST_SKIP() << "the game's font packages are not installed";
    RecordingDevice device;
    GlyphAtlas atlas(device, 256);
    ui.fonts = SystemFonts::Shared();
    ui.atlas = &atlas;
    Object& outer = Widget("Outer").GetObject();
    Object& panel = Widget("Panel", &outer).GetObject();
    auto* label = Widget("Label", &panel, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 60))
                      .GetObject()
                      .AddComponent<Text>();
    label->SetFont("Comfortaa-Bold");
    label->SetFontSize(40);
    label->SetText("Hello");
    auto drawnSize = [&] {
        Layout();
        return DrawnExtent(Draw());
    };
    const Vec2 full = drawnSize();
    ASSERT_GT(full.y, 10);
    struct Case {
        Vec2 outerScale, panelScale;
        Vec2 drawn;  // of the unscaled size
    };
    const Case cases[] = {
        {{1, 1}, {1, 0}, {0, 0}},       {{1, 1}, {0, 1}, {0, 0}},    {{1, 1}, {0, 0}, {0, 0}},
        {{1, 0}, {1, 1}, {0, 0}},       {{0.5f, 1}, {1, 0}, {0, 0}}, {{1, 1}, {1, 0.5f}, {1, 0.5f}},
        {{1, 0.5f}, {2, 1}, {2, 0.5f}},
    };
    for (const Case& c : cases) {
        outer.SetLocalScale(c.outerScale);
        panel.SetLocalScale(c.panelScale);
        const Vec2 drawn = drawnSize();
        SCOPED_TRACE(::testing::Message() << "outer " << c.outerScale.x << "x" << c.outerScale.y << ", panel "
                                          << c.panelScale.x << "x" << c.panelScale.y);
        const Vec2 expected = full * c.drawn;
        const Vec2 slack = Vec2(2) + expected * 0.03f;  // glyphs rasterised at another size
        EXPECT_NEAR(drawn.x, expected.x, slack.x);
        EXPECT_NEAR(drawn.y, expected.y, slack.y);
    }
}

}  // namespace
}  // namespace nk::testing
