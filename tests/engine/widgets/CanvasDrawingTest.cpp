#include "WidgetFixture.h"

namespace nk::testing {
namespace {

// An image without a sprite is a plain quad of its colour, and a filled one is still
// cut by its fill: a clock's sweep drawn as a flat colour shows only the part of its
// rectangle the fill has reached, not the whole square.
TEST_F(WidgetTest, ImagesWithoutASpriteKeepTheirFill) {
    struct Case {
        ImageType type;
        FillMethod method;
        FillOrigin origin;
        float amount;
        Vec2 drawn;  // pixel size of what is drawn; 0 for nothing
    };
    const Case cases[] = {
        {ImageType::Simple, FillMethod::Radial360, FillOrigin::Top, 0.25f, {100, 100}},
        {ImageType::Filled, FillMethod::Radial360, FillOrigin::Top, 1, {100, 100}},
        {ImageType::Filled, FillMethod::Radial360, FillOrigin::Top, 0.25f, {50, 50}},
        {ImageType::Filled, FillMethod::Radial360, FillOrigin::Top, 0, {0, 0}},
        {ImageType::Filled, FillMethod::Horizontal, FillOrigin::Left, 0.3f, {30, 100}},
        {ImageType::Filled, FillMethod::Vertical, FillOrigin::Bottom, 0.6f, {100, 60}},
    };
    UiImage& image = Box("Fill", {500, 250}, {100, 100});
    for (const Case& c : cases) {
        image.SetType(c.type);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        Layout();
        Vec2 drawn = DrawnExtent(Draw());
        EXPECT_NEAR(drawn.x, c.drawn.x, 0.5f) << int(c.method) << " " << c.amount;
        EXPECT_NEAR(drawn.y, c.drawn.y, 0.5f) << int(c.method) << " " << c.amount;
    }
}

// A new window size is laid out in the frame that brings it, not when the canvas is
// next drawn: whatever answers the resize (a panel switching its arrangement, the
// animations it starts) has had its frame before the first picture of the new size.
TEST_F(WidgetTest, ANewScreenSizeIsLaidOutBeforeTheNextDraw) {
    auto* full = &Widget("Full", nullptr, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    for (Vec2 screen : {kScreen, Vec2(800, 600), Vec2(1600, 500)}) {
        ui.screenSize = screen;
        Frame();
        EXPECT_EQ(full->Size(), screen);
        Draw(screen);  // the drawn size is the canvas's from then on
        EXPECT_EQ(full->Size(), screen);
    }
}

}  // namespace
}  // namespace nk::testing
