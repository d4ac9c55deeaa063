/*
 * Checks the vertices that the sprite drawing functions put into a DrawList for filled, sliced,
 * mirrored and tiled sprites. A DrawBuilder wraps a fresh list, a function draws TestSprite into
 * it, and the test reads the vertices back. Extents and quad counts stand in for the exact vertex
 * order in most of the checks. Texture v and pixel y both run downwards here.
 */
#include "engine/render/SpriteMesh.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nk {
namespace {

// 100x100 pixels, so in a rectangle of that size at the origin a pixel position is its texture
// coordinate times 100.
Sprite TestSprite(Vec4 border = Vec4(0)) {
    Sprite sprite;
    sprite.texture = 3;
    sprite.size = {100, 100};
    sprite.border = border;
    return sprite;
}

struct Extent {
    // Starts inside out, so the first vertex replaces both corners. With no vertices it stays that
    // way and matches no expected extent.
    Vec2 low{1e9f}, high{-1e9f};
};

Extent UvExtent(const DrawList& list) {
    Extent extent;
    for (const DrawVertex& v : list.vertices) {
        extent.low = glm::min(extent.low, Vec2(v.u, v.v));
        extent.high = glm::max(extent.high, Vec2(v.u, v.v));
    }
    return extent;
}

Extent PixelExtent(const DrawList& list) {
    Extent extent;
    for (const DrawVertex& v : list.vertices) {
        extent.low = glm::min(extent.low, Vec2(v.x, v.y));
        extent.high = glm::max(extent.high, Vec2(v.x, v.y));
    }
    return extent;
}

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

struct FillCase {
    const char* name;
    FillSpec fill;
    size_t quads;
    Vec2 uvLow, uvHigh;  // texture space, v downwards
};

TEST(SpriteMesh, FilledImagesShowTheRightPart) {
    using M = FillMethod;
    using O = FillOrigin;
    // A radial fill uses one quad for each quarter it enters: 0.3 takes two, 0.75 three, a whole
    // turn four. An eighth has the same extent as a quarter, because its edge runs to the corner;
    // RadialEighthEndsOnTheCorner looks at that vertex.
    const FillCase cases[] = {
        {"left quarter", {M::Horizontal, O::Left, 0.25f}, 1, {0, 0}, {0.25f, 1}},
        {"right quarter", {M::Horizontal, O::Right, 0.25f}, 1, {0.75f, 0}, {1, 1}},
        {"bottom half", {M::Vertical, O::Bottom, 0.5f}, 1, {0, 0.5f}, {1, 1}},
        {"top half", {M::Vertical, O::Top, 0.5f}, 1, {0, 0}, {1, 0.5f}},
        {"clamped above one", {M::Horizontal, O::Left, 1.5f}, 1, {0, 0}, {1, 1}},
        {"radial quarter clockwise from top", {M::Radial360, O::Top, 0.25f, true}, 1, {0.5f, 0}, {1, 0.5f}},
        {"radial quarter anticlockwise from top",
         {M::Radial360, O::Top, 0.25f, false},
         1,
         {0, 0},
         {0.5f, 0.5f}},
        {"radial eighth reaches the corner", {M::Radial360, O::Top, 0.125f, true}, 1, {0.5f, 0}, {1, 0.5f}},
        {"radial from bottom clockwise", {M::Radial360, O::Bottom, 0.25f, true}, 1, {0, 0.5f}, {0.5f, 1}},
        // 0.05 past the quarter is 18 degrees: 0.5 tan 18 = 0.1625 left of the middle.
        {"radial just past a quarter", {M::Radial360, O::Right, 0.3f, true}, 2, {0.3375f, 0.5f}, {1, 1}},
        {"radial three quarters", {M::Radial360, O::Left, 0.75f, true}, 3, {0, 0}, {1, 1}},
        {"radial whole", {M::Radial360, O::Top, 1, true}, 4, {0, 0}, {1, 1}},
    };
    for (const FillCase& test : cases) {
        SCOPED_TRACE(test.name);
        DrawList list;
        DrawBuilder builder(list);
        DrawFilledSprite(builder, TestSprite(), {0, 0, 100, 100}, test.fill);
        ASSERT_EQ(list.vertices.size(), test.quads * 4);
        const Extent uv = UvExtent(list);
        ExpectNear(uv.low, test.uvLow);
        ExpectNear(uv.high, test.uvHigh);
        // The picture is not stretched: pixels follow the texture coordinates.
        for (const DrawVertex& v : list.vertices) {
            // Filling must cut the picture, not squeeze it: a quarter fill ends at pixel 25 with u
            // = 0.25.
            EXPECT_NEAR(v.x, v.u * 100, 1e-3f);
            EXPECT_NEAR(v.y, v.v * 100, 1e-3f);
        }
    }
}

TEST(SpriteMesh, EmptyFillDrawsNothing) {
    DrawList list;
    DrawBuilder builder(list);
    // The origin is Top for every method, even Horizontal; with an amount of 0 it makes no
    // difference.
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        DrawFilledSprite(builder, TestSprite(), {0, 0, 100, 100}, {method, FillOrigin::Top, 0});
    }
    EXPECT_TRUE(list.vertices.empty());
}

TEST(SpriteMesh, RadialEighthEndsOnTheCorner) {
    DrawList list;
    DrawBuilder builder(list);
    DrawFilledSprite(builder, TestSprite(), {0, 0, 100, 100},
                     {FillMethod::Radial360, FillOrigin::Top, 0.125f});
    // Looks for the texture's upper right corner, u = 1 and v = 0. An eighth of a turn is 45
    // degrees, which on a square ends exactly there.
    const bool reachesCorner =
        std::any_of(list.vertices.begin(), list.vertices.end(),
                    [](const DrawVertex& v) { return std::abs(v.u - 1) < 1e-4f && std::abs(v.v) < 1e-4f; });
    EXPECT_TRUE(reachesCorner);
}

struct SliceCase {
    const char* name;
    Vec4 border;  // left, bottom, right, top
    PixelRect rect;
    size_t quads;
    std::vector<float> columns;  // distinct x positions in pixels
};

TEST(SpriteMesh, SlicedKeepsCornersAndDropsEmptyCells) {
    // Quads are the columns times the rows that have a size: side borders alone give 3 * 1. In the
    // last case two borders of 10 do not fit in 10 pixels, so each shrinks to 5, the middle
    // disappears and 2 * 2 corners remain.
    const SliceCase cases[] = {
        {"no border", Vec4(0), {0, 0, 300, 200}, 1, {0, 300}},
        {"all borders", Vec4(10), {0, 0, 300, 200}, 9, {0, 10, 290, 300}},
        {"sides only", {10, 0, 20, 0}, {0, 0, 300, 200}, 3, {0, 10, 280, 300}},
        {"left only", {10, 0, 0, 0}, {0, 0, 300, 200}, 2, {0, 10, 300}},
        {"borders shrink to fit", Vec4(10), {0, 0, 10, 10}, 4, {0, 5, 10}},
    };
    for (const SliceCase& test : cases) {
        SCOPED_TRACE(test.name);
        DrawList list;
        DrawBuilder builder(list);
        DrawSlicedSprite(builder, TestSprite(test.border), test.rect);
        ASSERT_EQ(list.vertices.size(), test.quads * 4);
        std::vector<float> columns;
        for (const DrawVertex& v : list.vertices)
            columns.push_back(v.x);
        // Neighbouring cells repeat the same x. Sorting first is needed because unique only
        // removes adjacent duplicates.
        std::sort(columns.begin(), columns.end());
        columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
        EXPECT_EQ(columns, test.columns);
        const Extent uv = UvExtent(list);
        // Even with the middle cells gone, the outer edges still show the edges of the texture.
        ExpectNear(uv.low, {0, 0});
        ExpectNear(uv.high, {1, 1});
    }
}

TEST(SpriteMesh, SlicedBorderTexturesStayFixed) {
    DrawList list;
    DrawBuilder builder(list);
    DrawSlicedSprite(builder, TestSprite(Vec4(25)), {0, 0, 400, 400});
    // The left column shows the sprite's left quarter, whatever the stretch.
    for (const DrawVertex& v : list.vertices) {
        // A border of 25 on a 100 pixel sprite is a quarter of the texture. Plain stretching to
        // 400 would give 25 / 400 = 0.0625 here.
        if (v.x == 25) {
            EXPECT_FLOAT_EQ(v.u, 0.25f);
        }
        if (v.x == 375) {
            EXPECT_FLOAT_EQ(v.u, 0.75f);
        }
    }
}

TEST(SpriteMesh, FlipMirrorsTextureWithinTheRectangle) {
    DrawList list;
    DrawBuilder builder(list);
    MeshStyle style;
    style.flipX = true;
    DrawSprite(builder, TestSprite(), {10, 0, 100, 50}, style);
    const Extent pixels = PixelExtent(list);
    // The rectangle stays put, from 10 to 10 + 100; only the texture coordinates swap sides.
    ExpectNear(pixels.low, {10, 0});
    ExpectNear(pixels.high, {110, 50});
    for (const DrawVertex& v : list.vertices)
        EXPECT_FLOAT_EQ(v.u, v.x == 10 ? 1 : 0);
}

TEST(SpriteMesh, TiledRepeatsAndCutsTheLastTile) {
    DrawList list;
    DrawBuilder builder(list);
    // The state is set by hand here, unlike in the tests above, with the texture number that
    // TestSprite uses.
    builder.SetState(3, nullptr);
    const Sprite sprite = TestSprite();
    AddTiledMesh(builder, sprite, Rect{0, 0, 250, 100}, 1, Mat3(1), {});
    // 250 over a tile of 100 gives two whole tiles and one of 50, at four vertices each.
    ASSERT_EQ(list.vertices.size(), 12u);
    const Extent uv = UvExtent(list);
    EXPECT_FLOAT_EQ(uv.high.x, 1);
    EXPECT_NEAR(list.vertices[9].u, 0.5f, 1e-5f);  // third tile, top-right corner: half a tile wide
}

}  // namespace
}  // namespace nk
