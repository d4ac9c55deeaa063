/*
 * Checks how DrawBuilder turns quads into vertices, indices and draw commands in a DrawList.
 * SetState and the clip stack decide what the next AddQuad is drawn with, and a quad extends the
 * last command if nothing has changed, or opens a new one. The tests read the list directly after
 * each series of calls, since the builder writes into it as it goes.
 */
#include "engine/render/DrawBuilder.h"
#include "engine/render/SpriteMesh.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

// The corners run round the square from (x, 0), so corner 1 is the right-hand neighbour of corner
// 0 and corner 2 lies opposite it.
Quad UnitQuad(float x = 0) {
    Quad quad;
    quad.corners[0] = {x, 0};
    quad.corners[1] = {x + 1, 0};
    quad.corners[2] = {x + 1, 1};
    quad.corners[3] = {x, 1};
    return quad;
}

struct Step {
    TextureId texture;
    ShaderKind shader = ShaderKind::Sprite;
    BlendMode blend = BlendMode::Alpha;
    float param = 0;
};

struct BatchCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<uint32_t> indexCounts;  // per command
};

TEST(DrawBuilder, MergesCompatibleRunsAndSplitsOnAnyChange) {
    // A quad is two triangles, hence 6 indices, and three merged quads give 18. In the texture
    // case the last quad does not rejoin the first command, as that would change the drawing
    // order. Setting an equal state again must not split a run.
    const std::vector<BatchCase> cases = {
        {"one texture", {{1}, {1}, {1}}, {18}},
        {"texture change", {{1}, {2}, {2}, {1}}, {6, 12, 6}},
        {"shader change", {{1}, {1, ShaderKind::Blink}}, {6, 6}},
        {"blend change", {{1}, {1, ShaderKind::Sprite, BlendMode::Additive}}, {6, 6}},
        {"parameter change",
         {{1, ShaderKind::Blink, BlendMode::Alpha, 1}, {1, ShaderKind::Blink, BlendMode::Alpha, 3}},
         {6, 6}},
        {"same state set again", {{3, ShaderKind::Sepia}, {3, ShaderKind::Sepia}}, {12}},
    };
    for (const BatchCase& test : cases) {
        SCOPED_TRACE(test.name);
        DrawList list;
        DrawBuilder builder(list);
        for (const Step& step : test.steps) {
            builder.SetState(step.texture, step.shader, step.blend, Vec4(step.param, 0, 0, 0));
            builder.AddQuad(UnitQuad());
        }
        ASSERT_EQ(list.commands.size(), test.indexCounts.size());
        // Commands must cover the index list without gaps or overlaps: counts 6, 12, 6 start at 0,
        // 6 and 18.
        uint32_t first = 0;
        for (size_t i = 0; i < list.commands.size(); ++i) {
            EXPECT_EQ(list.commands[i].firstIndex, first);
            EXPECT_EQ(list.commands[i].indexCount, test.indexCounts[i]);
            first += test.indexCounts[i];
        }
        EXPECT_EQ(list.indices.size(), first);
        EXPECT_EQ(list.vertices.size(), test.steps.size() * 4);
    }
}

TEST(DrawBuilder, QuadIndicesPointAtTheirOwnVertices) {
    DrawList list;
    DrawBuilder builder(list);
    builder.SetState(1, nullptr);
    builder.AddQuad(UnitQuad(0));
    builder.AddQuad(UnitQuad(5));
    ASSERT_EQ(list.indices.size(), 12u);
    for (size_t i = 6; i < 12; ++i)
        EXPECT_GE(list.indices[i], 4u);
    // Index 7 is the second of the second quad, so it names that quad's corner 1, at x = 5 + 1.
    // Without the offset of 4 it would point into the first quad.
    EXPECT_FLOAT_EQ(list.vertices[list.indices[7]].x, 6);
}

TEST(DrawBuilder, JoinsAForeignCommandOnlyWhenItEndsTheList) {
    DrawList list;
    // An empty command placed by someone else, ending where the index list ends. It matches what
    // SetState(5, nullptr) asks for: sprite shader, alpha blending, zero parameters and no clip.
    // The quad can therefore be added to it.
    list.commands.push_back(
        DrawCommand{5, ShaderKind::Sprite, BlendMode::Alpha, Vec4(0), std::nullopt, 0, 0});
    DrawBuilder builder(list);
    builder.SetState(5, nullptr);
    builder.AddQuad(UnitQuad());
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].indexCount, 6u);

    // Indices written behind the command's back: a new command must start after them.
    list.indices.insert(list.indices.end(), {0, 1, 2});
    builder.AddQuad(UnitQuad());
    ASSERT_EQ(list.commands.size(), 2u);
    // Six indices from the first quad and three inserted ones come before it.
    EXPECT_EQ(list.commands[1].firstIndex, 9u);
}

TEST(DrawBuilder, ClipStackIntersectsAndRestores) {
    DrawList list;
    DrawBuilder builder(list);
    builder.SetState(1, nullptr);
    EXPECT_FALSE(builder.CurrentClip());
    builder.PushClip({0, 0, 100, 100});
    builder.PushClip({50, 20, 100, 10});
    // x overlaps from 50 to 100 and y from 20 to 30, which leaves a width of 50 and a height of
    // 10.
    EXPECT_EQ(builder.CurrentClip(), (ClipRect{50, 20, 50, 10}));
    builder.AddQuad(UnitQuad());
    builder.PopClip();
    EXPECT_EQ(builder.CurrentClip(), (ClipRect{0, 0, 100, 100}));
    builder.AddQuad(UnitQuad());
    builder.PopClip();
    builder.AddQuad(UnitQuad());
    // Texture and shader stay the same, so the changes of clip alone make three commands.
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].clip, (ClipRect{50, 20, 50, 10}));
    EXPECT_EQ(list.commands[1].clip, (ClipRect{0, 0, 100, 100}));
    EXPECT_FALSE(list.commands[2].clip);

    // A state's own clip meets the stack too; a disjoint one draws nothing.
    builder.PushClip({0, 0, 10, 10});
    builder.SetState(1, nullptr, ClipRect{20, 20, 5, 5});
    builder.AddQuad(UnitQuad());
    EXPECT_EQ(list.commands.size(), 3u);
}

TEST(DrawBuilder, PlainRectangleUsesTheWhiteTexture) {
    DrawList list;
    DrawBuilder builder(list);
    // A state unlike the expected one, to show that DrawRect sets its own and inherits nothing
    // from the previous drawing.
    builder.SetState(7, ShaderKind::Blink, BlendMode::Additive, Vec4(1));
    DrawRect(builder, {10, 20, 30, 40}, Color{1, 0, 0, 1});
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, 0u);
    EXPECT_EQ(list.commands[0].shader, ShaderKind::Sprite);
    EXPECT_EQ(list.vertices[0].color, (Color{1, 0, 0, 1}.Packed()));
    EXPECT_FLOAT_EQ(list.vertices[0].x, 10);  // top-left first
    EXPECT_FLOAT_EQ(list.vertices[0].y, 20);
    // The rectangle is x, y, width, height, so the opposite corner is 10 + 30 = 40 and 20 + 40 =
    // 60.
    EXPECT_FLOAT_EQ(list.vertices[2].x, 40);
    EXPECT_FLOAT_EQ(list.vertices[2].y, 60);
}

}  // namespace
}  // namespace nk
