#include "WidgetFixture.h"

#include "engine/widgets/Outline.h"

namespace nk::testing {
namespace {

/// The centre of the quad whose four vertices start at `first`.
Vec2 QuadCentre(const DrawList& list, size_t first) {
    Vec2 sum(0);
    for (size_t i = first; i < first + 4; ++i)
        sum += Vec2(list.vertices[i].x, list.vertices[i].y);
    return sum / 4.f;
}

// An outline draws four tinted copies of the graphic, shifted to the diagonals, under
// the graphic itself; the copies take the graphic's and the groups' alpha. Switched
// off it adds nothing. A greyed button and a black-rimmed one differ only in colour.
TEST_F(WidgetTest, AnOutlineDrawsFourShiftedCopiesUnderTheGraphic) {
    UiImage& image = Box("Button", {500, 250}, {100, 40});
    image.SetColor({1, 0.5f, 0.25f, 0.8f});
    auto* group = image.GetObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    auto* outline = image.GetObject().AddComponent<Outline>();
    outline->effectColor = {0.196f, 0.196f, 0.196f, 1};
    outline->effectDistance = {3, -2};
    Layout();

    DrawList list = Draw();
    ASSERT_EQ(list.vertices.size(), 20u);
    std::vector<Vec2> offsets;
    for (size_t quad = 0; quad < 4; ++quad) {
        offsets.push_back(QuadCentre(list, quad * 4) - Vec2(500, 250));
        EXPECT_EQ(list.vertices[quad * 4].color, (Color{0.196f, 0.196f, 0.196f, 0.4f}).Packed());
    }
    // Canvas y runs up, pixels down: a shift of -2 canvas units is 2 pixels lower.
    const std::vector<Vec2> expected = {{3, 2}, {3, -2}, {-3, 2}, {-3, -2}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(offsets[i].x, expected[i].x, 1e-3f);
        EXPECT_NEAR(offsets[i].y, expected[i].y, 1e-3f);
    }
    EXPECT_EQ(QuadCentre(list, 16), Vec2(500, 250));
    EXPECT_EQ(list.vertices[16].color, (Color{1, 0.5f, 0.25f, 0.4f}).Packed());

    outline->effectColor = Color::Black();
    list = Draw();
    EXPECT_EQ(list.vertices[0].color, (Color{0, 0, 0, 0.4f}).Packed());

    outline->SetEnabled(false);
    EXPECT_EQ(Draw().vertices.size(), 4u);
}

}  // namespace
}  // namespace nk::testing
