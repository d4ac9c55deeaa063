/*
 * Renders small draw lists through a real OpenGL ES device and checks the pixels read back. The
 * tests start from EmptyFrame, append quads with AddQuad, which keeps vertices, indices and
 * commands in step, and sample the result through At or ExpectNear. Draw joins rendering and
 * reading back, so a frame belongs to the list just passed in. Window and device are static and
 * shared by the suite, so the tests destroy the textures they create. Without a usable context the
 * tests skip instead of failing.
 */
#include "platform/GlGraphicsDevice.h"
#include "platform/KeepLibraries.h"
#include "platform/SdlImageCodec.h"
#include "platform/SdlWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace nk {
namespace {

constexpr int FrameWidth = 64;
constexpr int FrameHeight = 48;
// Allowed error per channel, in steps of 0 to 255, to absorb rounding in blending and shader
// arithmetic.
constexpr int Tolerance = 3;

struct Rgb {
    int r, g, b;
};

// Red goes in the lowest byte and alpha in the highest: Pack(255, 0, 0) gives 0xff0000ff. Values
// must lie in 0 to 255, since a larger one would spill into the next channel.
uint32_t Pack(int r, int g, int b, int a = 255) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// Position and size are in frame pixels, with y growing downwards. Fields left out give a white
// quad that shows its whole texture once.
struct QuadSpec {
    float x, y, width, height;
    uint32_t color = 0xffffffffu;
    DrawCommand command{};
    float fill = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

void AddQuad(DrawList& list, const QuadSpec& quad) {
    // The base is read before the vertices are added, because indices count from the start of the
    // whole list. For a second quad the base is 4, its indices are 4, 5, 6, 4, 6, 7 and its
    // firstIndex is 6.
    uint32_t base = uint32_t(list.vertices.size());
    float x1 = quad.x + quad.width, y1 = quad.y + quad.height;
    list.vertices.push_back({quad.x, quad.y, quad.u0, quad.v0, quad.color, quad.fill});
    list.vertices.push_back({x1, quad.y, quad.u1, quad.v0, quad.color, quad.fill});
    list.vertices.push_back({x1, y1, quad.u1, quad.v1, quad.color, quad.fill});
    list.vertices.push_back({quad.x, y1, quad.u0, quad.v1, quad.color, quad.fill});
    // Texture, shader, clip and blend come from the caller; the index range is overwritten, so
    // setting it in a QuadSpec has no effect.
    DrawCommand command = quad.command;
    command.firstIndex = uint32_t(list.indices.size());
    command.indexCount = 6;
    for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
        list.indices.push_back(base + corner);
    list.commands.push_back(command);
}

DrawList EmptyFrame() {
    DrawList list;
    list.width = FrameWidth;
    list.height = FrameHeight;
    list.clearColor = Color::Black();
    return list;
}

// One window and device for the whole suite: making a GL context is the slow part.
class GlGraphicsDeviceTest : public ::testing::Test {
protected:
    // The device is built on the window, so the window comes first. A runtime_error from either
    // one is kept as text for SetUp to show as the skip reason.
    static void SetUpTestSuite() {
        try {
            _window = std::make_unique<SdlWindow>(WindowOptions{.size = {FrameWidth, FrameHeight}});
            _device = std::make_unique<GlGraphicsDevice>(*_window);
            // Must follow the creation of the device: only libraries already loaded by then are
            // pinned.
            KeepLoadedLibraries();
        } catch (const std::runtime_error& error) {
            // The window may already exist when the device fails, so both are cleared; a null
            // device is what SetUp tests for.
            _device.reset();
            _window.reset();
            _unavailable = error.what();
        }
    }
    static void TearDownTestSuite() {
        // Reverse order of creation, so the device never outlives its window.
        _device.reset();
        _window.reset();
    }
    void SetUp() override {
        if (!_device)
            GTEST_SKIP() << "no OpenGL ES 3 here: " << _unavailable;
    }

    GlGraphicsDevice& Device() { return *_device; }

    // The size checks don't stop the test, so a frame of the wrong size is still returned to the
    // caller. The expected size is the list's, not the window's, which lets a test draw a larger
    // frame.
    Image Draw(const DrawList& list) {
        Device().Render(list);
        Image frame = Device().ReadPixels();
        EXPECT_EQ(frame.width, list.width);
        EXPECT_EQ(frame.height, list.height);
        return frame;
    }

    static std::unique_ptr<SdlWindow> _window;
    static std::unique_ptr<GlGraphicsDevice> _device;
    static std::string _unavailable;
};

std::unique_ptr<SdlWindow> GlGraphicsDeviceTest::_window;
std::unique_ptr<GlGraphicsDevice> GlGraphicsDeviceTest::_device;
std::string GlGraphicsDeviceTest::_unavailable;

// Drops alpha and does no range check of its own, so x and y must lie inside the image.
Rgb At(const Image& image, int x, int y) {
    const uint8_t* p = image.Pixel(x, y);
    return {p[0], p[1], p[2]};
}

void ExpectNear(const Image& image, int x, int y, Rgb expected) {
    Rgb got = At(image, x, y);
    EXPECT_NEAR(got.r, expected.r, Tolerance) << "red at (" << x << ", " << y << ")";
    EXPECT_NEAR(got.g, expected.g, Tolerance) << "green at (" << x << ", " << y << ")";
    EXPECT_NEAR(got.b, expected.b, Tolerance) << "blue at (" << x << ", " << y << ")";
}

TEST_F(GlGraphicsDeviceTest, QuadsLandWhereTheListPutsThem) {
    uint8_t coverage[] = {255, 0, 0, 0};  // only the top-left texel is covered
    // Unsmoothed sampling keeps the texel borders sharp. Drawn over 16x16 pixels, each texel
    // covers 8x8, so only x 2 to 9, y 28 to 35 is filled.
    TextureId glyph = Device().CreateTexture(
        2, 2, coverage, {.format = TextureFormat::R8, .mipmaps = false, .smooth = false});
    DrawList list = EmptyFrame();
    list.clearColor = {0, 0, 0.2f, 1};
    AddQuad(list, {.x = 2, .y = 2, .width = 12, .height = 12, .color = Pack(255, 0, 0)});
    // The quad is twice the clip rect's size in both directions. Only x 20 to 27, y 2 to 9 may
    // show, which makes (27, 9) the last pixel inside.
    AddQuad(list, {.x = 20,
                   .y = 2,
                   .width = 16,
                   .height = 16,
                   .color = Pack(0, 255, 0),
                   .command = {.clip = ClipRect{20, 2, 8, 8}}});
    AddQuad(list, {.x = 40, .y = 2, .width = 20, .height = 12, .color = Pack(255, 0, 0)});
    // Overlaps the left half of the red quad. Alpha 128 halves the blue before it is added, so red
    // 255 stays and blue becomes 128.
    AddQuad(list, {.x = 40,
                   .y = 2,
                   .width = 10,
                   .height = 12,
                   .color = Pack(0, 0, 255, 128),
                   .command = {.shader = ShaderKind::Additive, .blend = BlendMode::Additive}});
    AddQuad(list, {.x = 2,
                   .y = 28,
                   .width = 16,
                   .height = 16,
                   .color = Pack(255, 255, 0),
                   .command = {.texture = glyph, .shader = ShaderKind::Text}});
    AddQuad(list, {.x = 24, .y = 28, .width = 12, .height = 12, .color = Pack(128, 128, 128, 128)});
    AddQuad(list, {.x = 44, .y = 28, .width = 12, .height = 12, .command = {.texture = 9999}});
    Image frame = Draw(list);
    // Saved only for looking at; no check reads the picture.
    SdlImageCodec().SavePng(frame, ::testing::TempDir() + "nelka-gl-quads.png");

    // The clear colour's blue of 0.2 is 0.2 * 255 = 51.
    const Rgb background{0, 0, 51};
    ExpectNear(frame, 3, 3, {255, 0, 0});
    ExpectNear(frame, 13, 13, {255, 0, 0});
    ExpectNear(frame, 3, 20, background);  // y grows downwards: nothing drawn below the red quad
    ExpectNear(frame, 21, 3, {0, 255, 0});
    ExpectNear(frame, 27, 9, {0, 255, 0});
    ExpectNear(frame, 30, 3, background);   // right of the clip rect
    ExpectNear(frame, 21, 12, background);  // below the clip rect
    ExpectNear(frame, 42, 8, {255, 0, 128});
    ExpectNear(frame, 55, 8, {255, 0, 0});
    ExpectNear(frame, 5, 31, {255, 255, 0});
    ExpectNear(frame, 14, 31, background);
    ExpectNear(frame, 5, 41, background);
    // Alpha 128 is about 0.502: grey gives 128 * 0.502 = 64, and the background adds 51 * 0.498 =
    // 25 to blue, about 90 in all.
    ExpectNear(frame, 30, 34, {64, 64, 90});     // half-transparent grey over the background
    ExpectNear(frame, 50, 34, {255, 255, 255});  // a texture that is not live draws white
    // Blending a half-transparent quad must leave the frame itself opaque.
    EXPECT_EQ(frame.Pixel(30, 34)[3], 255);
    // One call for each of the seven quads, including the one whose texture is not live.
    EXPECT_EQ(Device().LastDrawCalls(), 7);
    Device().DestroyTexture(glyph);
}

TEST_F(GlGraphicsDeviceTest, EmptyCommandsIssueNoDrawCall) {
    DrawList list = EmptyFrame();
    AddQuad(list, {.x = 0, .y = 0, .width = 8, .height = 8});
    // The list now has two commands, but only the quad's has indices to draw.
    list.commands.push_back({.firstIndex = 0, .indexCount = 0});
    Device().Render(list);
    EXPECT_EQ(Device().LastDrawCalls(), 1);
}

TEST_F(GlGraphicsDeviceTest, ListsThatReadPastTheirArraysAreRefused) {
    DrawList list = EmptyFrame();
    AddQuad(list, {.x = 0, .y = 0, .width = 8, .height = 8});
    // The quad has vertices 0 to 3, so 4 is the first index past the end.
    list.indices.back() = 4;
    EXPECT_THROW(Device().Render(list), std::invalid_argument);
}

// The base colour is mid grey on the white texture; each shader's look shows as a
// relation between the channels of the result.
struct ShaderCase {
    // Each value takes its own route to the shader: speed is the first component of the command's
    // params, fill goes into the vertices, and time and phase are set on the list.
    const char* name;
    ShaderKind shader;
    float speed = 0;
    float fill = 0;
    float time = 0;
    float phase = 0;
    std::function<void(Rgb)> check;
};

constexpr int Grey = 128;
// 5 t = pi/2 puts the pulse at its top, 5 t = 3 pi/2 at its bottom.
constexpr float PulseTop = std::numbers::pi_v<float> / 10;
constexpr float PulseBottom = 3 * std::numbers::pi_v<float> / 10;

void Unchanged(Rgb c) {
    EXPECT_NEAR(c.r, Grey, Tolerance);
    EXPECT_NEAR(c.g, Grey, Tolerance);
    EXPECT_NEAR(c.b, Grey, Tolerance);
}

// The blink rows show that speed multiplies time: speed 2 at half of PulseBottom reaches the same
// point as speed 1 at PulseBottom, where the colour is back to the base grey. The checks compare
// channels instead of naming exact colours, so small tuning of a shader doesn't break them.
const ShaderCase ShaderCases[] = {
    {"sprite", ShaderKind::Sprite, 0, 0, 0, 0, Unchanged},
    {"highlight", ShaderKind::Highlight, 0, 0, 0, 0,
     [](Rgb c) {
         EXPECT_GT(c.r, Grey + 30);
         // Red and blue rise together, so the highlight brightens without tinting.
         EXPECT_NEAR(c.r, c.b, Tolerance);
     }},
    {"blink at its top", ShaderKind::Blink, 1, 0, PulseTop, 0,
     [](Rgb c) {
         EXPECT_GT(c.r, Grey + 40);
         // Unlike the highlight, the blink is warm: red gains more than blue.
         EXPECT_GT(c.r, c.b);
     }},
    {"blink at its bottom", ShaderKind::Blink, 1, 0, PulseBottom, 0, Unchanged},
    {"blink twice as fast", ShaderKind::Blink, 2, 0, PulseBottom / 2, 0, Unchanged},
    {"ready at its top", ShaderKind::Ready, 0, 0, 0, 1,
     [](Rgb c) {
         EXPECT_GT(c.r, 200);
         EXPECT_GT(c.r, c.g);
         EXPECT_GT(c.g, c.b + 40);
     }},
    {"burned", ShaderKind::Burned, 0, 0, 0, 0,
     [](Rgb c) {
         EXPECT_LT(c.r, Grey - 30);
         EXPECT_GE(c.r, c.g);
         EXPECT_GT(c.g, c.b);
     }},
    {"sepia in full", ShaderKind::Sepia, 0, 1, 0, 0,
     [](Rgb c) {
         EXPECT_GT(c.r, c.g);
         EXPECT_GT(c.g, c.b + 10);
     }},
    {"sepia below nothing", ShaderKind::Sepia, 0, -0.1f, 0, 0, Unchanged},
    {"additive", ShaderKind::Additive, 0, 0, 0, 0, Unchanged},
    {"text", ShaderKind::Text, 0, 0, 0, 0, Unchanged},
};

TEST_F(GlGraphicsDeviceTest, EveryShaderKindDrawsItsLook) {
    for (const ShaderCase& test : ShaderCases) {
        SCOPED_TRACE(test.name);
        DrawList list = EmptyFrame();
        list.time = test.time;
        list.phase = test.phase;
        // The quad fills the frame, so the pixel sampled in the middle is far from any edge.
        AddQuad(list, {.x = 0,
                       .y = 0,
                       .width = FrameWidth,
                       .height = FrameHeight,
                       .color = Pack(Grey, Grey, Grey),
                       .command = {.shader = test.shader, .params = Vec4(test.speed, 0, 0, 0)},
                       .fill = test.fill});
        Image frame = Draw(list);
        test.check(At(frame, FrameWidth / 2, FrameHeight / 2));
    }
}

// Returns size * size opaque texels of four bytes each, so size 8 gives 256 bytes.
std::vector<uint8_t> Solid(int size, Rgb color) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < size * size; ++i) {
        pixels.insert(pixels.end(), {uint8_t(color.r), uint8_t(color.g), uint8_t(color.b), 255});
    }
    return pixels;
}

// A texture drawn far smaller than it is samples its smallest levels; without built
// mipmaps those would be black.
TEST_F(GlGraphicsDeviceTest, MipmapsFollowTheTextureAtEveryScale) {
    constexpr int Size = 64;
    TextureId texture =
        Device().CreateTexture(Size, Size, Solid(Size, {10, 200, 30}).data(), {.wrap = TextureWrap::Repeat});
    DrawList list = EmptyFrame();
    // 64 texels fall on 2 pixels, 32 per pixel, and log2(32) = 5 selects the 2x2 level.
    AddQuad(list, {.x = 4, .y = 4, .width = 2, .height = 2, .command = {.texture = texture}});
    // Coordinates up to 3 need the Repeat wrap. Three copies are 192 texels over 16 pixels, 12 per
    // pixel, which falls between levels 3 and 4.
    AddQuad(list,
            {.x = 20, .y = 4, .width = 16, .height = 16, .command = {.texture = texture}, .u1 = 3, .v1 = 3});
    Image frame = Draw(list);
    ExpectNear(frame, 5, 5, {10, 200, 30});
    ExpectNear(frame, 28, 12, {10, 200, 30});

    // Replaces the full-size texels; the tiny quad shows the new colour only if the smaller levels
    // are rebuilt too.
    Device().UpdateTexture(texture, 0, 0, Size, Size, Solid(Size, {220, 20, 90}).data());
    frame = Draw(list);
    ExpectNear(frame, 5, 5, {220, 20, 90});
    // 60 + 8 = 68 runs past the width of 64. The array holds a full 8x8 block, so the rectangle
    // alone is at fault.
    EXPECT_THROW(Device().UpdateTexture(texture, 60, 0, 8, 8, Solid(8, {}).data()), std::invalid_argument);
    Device().DestroyTexture(texture);
}

TEST_F(GlGraphicsDeviceTest, TheShakeSwaysTheWorldAFewPixelsAndLeavesTheUiStill) {
    // A quarter of the 1280x800 screen: the world is red left of x 160, the UI a green
    // square drawn after the world's command.
    DrawList list = EmptyFrame();
    list.width = 320;
    list.height = 200;
    AddQuad(list, {.x = 0, .y = 0, .width = 160, .height = 200, .color = Pack(255, 0, 0)});
    AddQuad(list, {.x = 150, .y = 90, .width = 20, .height = 20, .color = Pack(0, 255, 0)});
    // The reference frame, drawn before any effect is set.
    const Image plain = Draw(list);
    // Collects the colour bytes of the green square, x 150 to 169 and y 90 to 109, leaving out
    // alpha.
    auto uiOf = [](const Image& image) {
        std::vector<uint8_t> pixels;
        for (int y = 90; y < 110; ++y)
            for (int x = 150; x < 170; ++x)
                pixels.insert(pixels.end(), image.Pixel(x, y), image.Pixel(x, y) + 3);
        return pixels;
    };
    // Where the red ends on a row away from the UI.
    auto edgeOf = [](const Image& image) {
        int x = 0;
        while (x < image.width && At(image, x, 40).r >= 128)
            ++x;
        // Signed distance from the resting edge: 0 when still, positive when the red reaches
        // further right.
        return x - 160;
    };

    // commandCount limits the effect to the first command, the red world; the green square comes
    // second and stays outside it. The strength travels in zoom, which is 0 here, and the frame
    // must then match exactly, without tolerance.
    list.effect = {.enabled = true, .value = 1, .zoom = 0, .commandCount = 1};
    EXPECT_EQ(Draw(list).pixels, plain.pixels) << "no strength, no shake";

    struct Case {
        float strength;
        float reach;  // pixels: 1.5 a step on 800 rows, a quarter of that here, 10 steps at most
    };
    // The reach is strength * 1.5 / 4: 2 gives 0.75 and 8 gives 3. Strength 100 is capped at 10
    // steps, so 15 / 4 = 3.75.
    for (const Case& c : {Case{2, 0.75f}, Case{8, 3}, Case{100, 3.75f}}) {
        list.effect.zoom = c.strength;
        // Start values beyond any possible edge, so the first frame replaces both.
        int least = 1000, most = -1000;
        for (int frame = 0; frame < 30; ++frame) {
            // Thirty samples from 0 to 1.45 seconds, enough to catch the sway at different points.
            list.time = 0.05f * float(frame);
            const Image shaken = Draw(list);
            const int edge = edgeOf(shaken);
            least = std::min(least, edge);
            most = std::max(most, edge);
            EXPECT_EQ(uiOf(shaken), uiOf(plain)) << "strength " << c.strength << " at " << list.time;
        }
        // The extra pixel allows for the edge being counted in whole pixels.
        EXPECT_GE(float(least), -c.reach - 1) << "strength " << c.strength;
        EXPECT_LE(float(most), c.reach + 1) << "strength " << c.strength;
        // Strength 2 sways at most 0.75 pixels each way, too little to demand a spread of 3 whole
        // pixels.
        if (c.strength >= 8) {
            EXPECT_GE(most - least, 3) << "strength " << c.strength << " hardly moves";
        }
    }
}

}  // namespace
}  // namespace nk
