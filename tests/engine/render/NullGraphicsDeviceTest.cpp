/*
 * Drives a NullGraphicsDevice through texture creation, update and destruction and through draw
 * lists, and checks what it records and what it refuses. Texture tests create textures and read
 * them back by id with Find. Draw tests hand a small valid list from TwoQuads to Render, whole or
 * with one field spoiled, then read the call and frame counters. A refused request shows as
 * std::invalid_argument.
 */
#include "engine/render/NullGraphicsDevice.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace nk {
namespace {

TEST(NullGraphicsDeviceTest, KeepsEachLiveTexturesSizeAndOptions) {
    NullGraphicsDevice device;
    TextureId atlas = device.CreateTexture(256, 128, nullptr, {.wrap = TextureWrap::Repeat});
    TextureId glyphs = device.CreateTexture(64, 64, nullptr, {.format = TextureFormat::R8, .mipmaps = false});
    // Ids start above 0, so 0 can stand for no texture.
    EXPECT_NE(atlas, 0u);
    EXPECT_NE(atlas, glyphs);
    // An ASSERT, since the next lines dereference what Find returns.
    ASSERT_TRUE(device.Find(atlas));
    EXPECT_EQ(device.Find(atlas)->width, 256);
    EXPECT_EQ(device.Find(atlas)->options.wrap, TextureWrap::Repeat);
    EXPECT_EQ(device.Find(glyphs)->options.format, TextureFormat::R8);

    device.DestroyTexture(atlas);
    EXPECT_FALSE(device.Find(atlas));
    EXPECT_EQ(device.TextureCount(), 1u);
    EXPECT_NE(device.CreateTexture(1, 1, nullptr, {}), atlas);  // ids are not handed out twice
}

TEST(NullGraphicsDeviceTest, RegionsOutsideTheTextureAreRefused) {
    NullGraphicsDevice device;
    TextureId texture = device.CreateTexture(16, 8, nullptr, {});
    // Touches both far edges exactly (8 + 8 = 16, 4 + 4 = 8), so the limits are inclusive. Null
    // pixels are accepted here.
    EXPECT_NO_THROW(device.UpdateTexture(texture, 8, 4, 8, 4, nullptr));
    // Each entry breaks one bound of the 16x8 texture: x below 0, 0 + 17 > 16, 12 + 5 = 17 > 16, 5
    // + 4 = 9 > 8, and a negative width.
    const struct {
        int x, y, width, height;
    } outside[] = {{-1, 0, 4, 4}, {0, 0, 17, 1}, {12, 0, 5, 1}, {0, 5, 1, 4}, {0, 0, -1, 1}};
    for (const auto& region : outside) {
        EXPECT_THROW(device.UpdateTexture(texture, region.x, region.y, region.width, region.height, nullptr),
                     std::invalid_argument)
            << region.x << "," << region.y << " " << region.width << "x" << region.height;
    }
    // One texture exists on this device, so the next number names none.
    EXPECT_THROW(device.UpdateTexture(texture + 1, 0, 0, 1, 1, nullptr), std::invalid_argument);
    EXPECT_THROW(device.CreateTexture(0, 4, nullptr, {}), std::invalid_argument);
}

// Two quads of four vertices each, in three commands. The list is valid as returned; tests that
// need a bad one spoil their own copy.
DrawList TwoQuads() {
    DrawList list;
    list.width = 32;
    list.height = 32;
    list.vertices.resize(8);
    list.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    // The middle command is empty on purpose: it is valid, but must not count as a draw call, so
    // three commands give two calls.
    list.commands = {{.firstIndex = 0, .indexCount = 6},
                     {.firstIndex = 6, .indexCount = 0},
                     {.firstIndex = 6, .indexCount = 6}};
    return list;
}

TEST(NullGraphicsDeviceTest, CountsCommandsWithIndicesAsDrawCalls) {
    NullGraphicsDevice device;
    device.Render(TwoQuads());
    EXPECT_EQ(device.LastDrawCalls(), 2);
    EXPECT_EQ(device.FramesRendered(), 1);
    EXPECT_TRUE(device.ReadPixels().Empty());
}

TEST(NullGraphicsDeviceTest, ListsThatCannotBeDrawnAreRefused) {
    // Why each change breaks the list: the last command starts at 6, so 7 indices would end at 13
    // of 12; eight vertices allow indices 0 to 7, not 8.
    const struct {
        const char* fault;
        void (*spoil)(DrawList&);
    } cases[] = {
        {"indices past the array", [](DrawList& l) { l.commands.back().indexCount = 7; }},
        {"index past the vertices", [](DrawList& l) { l.indices.back() = 8; }},
        {"unknown shader", [](DrawList& l) { l.commands[0].shader = ShaderKind::Count; }},
        {"negative size", [](DrawList& l) { l.height = -1; }},
    };
    NullGraphicsDevice device;
    for (const auto& test : cases) {
        // A fresh list for each case, so one spoiled field cannot hide behind another.
        DrawList list = TwoQuads();
        test.spoil(list);
        EXPECT_THROW(device.Render(list), std::invalid_argument) << test.fault;
    }
    // A refused list must leave the frame counter alone.
    EXPECT_EQ(device.FramesRendered(), 0);
}

}  // namespace
}  // namespace nk
