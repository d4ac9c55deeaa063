#include "../render/text/TextFixture.h"
#include "WidgetFixture.h"

#include "engine/render/DrawBuilder.h"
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
        DrawList list;
        DrawBuilder builder(list);
        RenderView view;
        view.width = int(kScreen.x);
        view.height = int(kScreen.y);
        canvas->Draw(builder, view);
        ASSERT_FALSE(list.commands.empty()) << text;
        ASSERT_EQ(atlas.PageCount(), 1);
        auto page = atlas.PagePixels(0);
        const auto& texels = device.textures.at(atlas.PageTexture(0)).texels;
        EXPECT_TRUE(std::equal(page.begin(), page.end(), texels.begin())) << text;
    }
}

}  // namespace
}  // namespace nk::testing
