/*
 * Covers the way from picture files to sprites on textures: the packer that finds room, the blit
 * that pads edges, the atlas that manages pages, and the library that loads, caches and frees
 * sprites. Files live in MemoryAssets, RawImageCodec or a counting codec decodes them, and a null
 * device receives the uploads. Preload decodes in the background, while uploads wait for calls
 * such as Get and WaitAll. Textures are freed once neither the library nor a caller needs them.
 */
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextureAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace nk {
namespace {

using testing::LogCapture;
using testing::RawImageCodec;
using testing::Solid;

// A rectangle in texels whose right and lower edges are exclusive. Boxes that merely touch do not
// overlap: with x = 0 and x = 4, both 4 wide, the test 4 < 0 + 4 fails.
struct Box {
    int x, y, width, height;
    bool Overlaps(const Box& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

TEST(SkylinePacker, PlacesRectanglesApartAndInside) {
    SkylinePacker packer(256, 256);
    std::vector<Box> placed;
    // A fixed mix of sizes, more than fits, so the packer also has to refuse.
    for (int i = 0; i < 200; ++i) {
        // Widths run from 8 to 48 and heights from 8 to 36; i = 1 gives 45x32. The sequence is the
        // same on every run, so a failure can be repeated.
        const int width = 8 + (i * 37) % 41, height = 8 + (i * 53) % 29;
        // An empty result means no room for this size. Later, smaller rectangles may still fit, so
        // the loop goes on.
        auto spot = packer.Insert(width, height);
        if (!spot)
            continue;
        const Box box{spot->x, spot->y, width, height};
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + width, 256);
        EXPECT_LE(box.y + height, 256);
        for (const Box& other : placed)
            ASSERT_FALSE(box.Overlaps(other)) << "rectangle " << i;
        placed.push_back(box);
    }
    // Guards both ends: the packer must fill a fair part of the area, and must have refused at
    // least once.
    EXPECT_GT(placed.size(), 40u);
    EXPECT_LT(placed.size(), 200u);
    // One texel too wide for the sheet, however flat it is.
    EXPECT_FALSE(packer.Insert(257, 1));
}

TEST(BlitExtruded, PaddingRepeatsTheEdges) {
    Image picture(2, 2);
    // The red values differ, so comparing one channel tells which texel was copied.
    const std::array<uint8_t, 4> colours[4] = {
        {10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}, {40, 0, 0, 255}};
    for (int i = 0; i < 4; ++i)
        std::copy(colours[i].begin(), colours[i].end(), picture.Pixel(i % 2, i / 2));
    Image page(8, 8);
    // The position is the corner of the padded block, not of the picture: 1 + 2 of padding puts
    // the picture at 3.
    BlitExtruded(page, picture, 1, 1, 2);
    // The picture sits at (3, 3); each texel of the padded 6x6 block copies the nearest picture texel.
    for (int y = 1; y < 7; ++y) {
        for (int x = 1; x < 7; ++x) {
            // Clamping finds the nearest picture texel: x = 1 gives -2 and so 0, x = 6 gives 3 and
            // so 1.
            const int sx = std::clamp(x - 3, 0, 1), sy = std::clamp(y - 3, 0, 1);
            EXPECT_EQ(page.Pixel(x, y)[0], picture.Pixel(sx, sy)[0]) << x << "," << y;
        }
    }
    EXPECT_EQ(page.Pixel(0, 0)[3], 0);  // outside the block nothing is written
    EXPECT_EQ(page.Pixel(7, 7)[3], 0);
}

// Holds what a SpriteLibrary works on. Each test builds its library as a local, so it is destroyed
// before the files, codec and device it was given.
class SpriteLibraryTest : public ::testing::Test {
protected:
    // The file name carries its extension, while the library is asked for the path without it.
    void Put(const std::string& file, const Image& image) { files.Put(file, RawImageCodec::Encode(image)); }

    MemoryAssets files;
    RawImageCodec codec;
    NullGraphicsDevice device{true};  // keeps texels, to read what reached it
};

TEST_F(SpriteLibraryTest, SmallPicturesShareAPageWithoutTouching) {
    // The options are the page side, the padding, and the limit above which a picture gets a
    // texture of its own.
    SpriteLibrary library(files, codec, device, AtlasOptions{256, 2, 128});
    std::vector<std::string> paths;
    for (int i = 0; i < 12; ++i) {
        paths.push_back("Sprites/p" + std::to_string(i));
        // Widths go from 10 to 43. Red goes from 0 to 220 in steps of 20, so each picture can be
        // recognised by its texels.
        Put(paths.back() + ".png", Solid(10 + i * 3, 20, uint8_t(i * 20), 100, 200));
    }
    library.Preload(paths);
    library.WaitAll();
    ASSERT_EQ(library.Atlas().PageCount(), 1u);
    const TextureId page = library.Get(paths[0])->texture;
    std::vector<Box> boxes;
    for (int i = 0; i < 12; ++i) {
        SpriteRef sprite = library.Get(paths[size_t(i)]);
        EXPECT_EQ(sprite->texture, page);
        EXPECT_EQ(sprite->size, Vec2(10 + i * 3, 20));
        // Turns texture coordinates back into texels on the 256 page; adding 0.5 before the cast
        // rounds to the nearest, so a tiny float error cannot lose a texel.
        const Box box{int(sprite->uvMin.x * 256 + 0.5f), int(sprite->uvMin.y * 256 + 0.5f),
                      int(sprite->size.x), int(sprite->size.y)};
        EXPECT_NEAR((sprite->uvMax.x - sprite->uvMin.x) * 256, sprite->size.x, 1e-3);
        // The device holds each picture with a padding ring of its colour.
        const Box padded{box.x - 2, box.y - 2, box.width + 4, box.height + 4};
        // Compares padded boxes with padded boxes, so even the rings may not share a texel. A
        // 10x20 picture takes 14x24.
        for (const Box& other : boxes)
            EXPECT_FALSE(padded.Overlaps(other)) << paths[size_t(i)];
        boxes.push_back(padded);
        for (int y = padded.y; y < padded.y + padded.height; ++y) {
            for (int x = padded.x; x < padded.x + padded.width; ++x) {
                const uint8_t* texel = device.Texel(page, x, y);
                ASSERT_TRUE(texel) << x << "," << y;
                ASSERT_EQ(texel[0], uint8_t(i * 20)) << paths[size_t(i)] << " at " << x << "," << y;
            }
        }
    }
    // Outside the pictures the page stays clear.
    EXPECT_EQ(device.Texel(page, 255, 255)[3], 0);
    const auto info = device.Find(page);
    ASSERT_TRUE(info);
    // Smaller mip levels blend neighbouring texels, which is where the padding ring matters.
    EXPECT_TRUE(info->options.mipmaps);
}

TEST_F(SpriteLibraryTest, LargePicturesGetTheirOwnTextureAndPagesOverflow) {
    SpriteLibrary library(files, codec, device, AtlasOptions{64, 2, 32});
    Put("big.png", Solid(40, 10, 1, 2, 3));
    for (int i = 0; i < 6; ++i)
        Put("tile" + std::to_string(i) + ".png", Solid(28, 28, 9, 9, 9));
    SpriteRef big = library.Get("big");
    // 40 is over the limit of 32, so the picture skips the atlas and no page is made for it.
    EXPECT_EQ(library.Atlas().PageCount(), 0u);
    EXPECT_EQ(device.Find(big->texture)->width, 40);
    EXPECT_EQ(big->uvMax, Vec2(1));
    for (int i = 0; i < 6; ++i)
        library.Get("tile" + std::to_string(i));
    EXPECT_EQ(library.Atlas().PageCount(), 2u);  // four 32x32 padded tiles to a 64x64 page
}

// A released picture's cell takes the next picture that fits in it, the smallest cell
// first, and what is left of it stays free: a page whose pictures come and go does not
// call for new pages.
TEST(TextureAtlas, ReleasedCellsAreUsedAgain) {
    NullGraphicsDevice device;
    TextureAtlas atlas(device, AtlasOptions{64, 2, 32});
    const Image tile = Solid(28, 28, 9, 9, 9), small = Solid(12, 12, 1, 1, 1);  // 32 and 16 padded
    std::vector<AtlasPlacement> tiles;
    for (int i = 0; i < 4; ++i)
        tiles.push_back(*atlas.Add(tile));
    ASSERT_EQ(atlas.PageCount(), 1u);

    // Release takes the cell, the whole padded 32x32 block, and not the picture's own position.
    atlas.Release(0, tiles[1].cell);
    const AtlasPlacement again = *atlas.Add(tile);
    EXPECT_EQ(again.page, 0);
    EXPECT_EQ(again.x, tiles[1].x);
    EXPECT_EQ(again.y, tiles[1].y);

    atlas.Release(0, tiles[2].cell);
    // A braced list is evaluated from left to right, so each Add works with what the one before
    // left of the freed cell.
    std::vector<AtlasPlacement> smalls = {*atlas.Add(small), *atlas.Add(small), *atlas.Add(small),
                                          *atlas.Add(small)};
    EXPECT_EQ(atlas.PageCount(), 1u);  // four 16x16 blocks fill the 32x32 cell
    for (const AtlasPlacement& placed : smalls) {
        EXPECT_EQ(placed.page, 0);
        EXPECT_GE(placed.cell.x, tiles[2].cell.x);
        EXPECT_LE(placed.cell.x + placed.cell.width, tiles[2].cell.x + tiles[2].cell.width);
        EXPECT_GE(placed.cell.y, tiles[2].cell.y);
        EXPECT_LE(placed.cell.y + placed.cell.height, tiles[2].cell.y + tiles[2].cell.height);
        for (const AtlasPlacement& other : smalls) {
            const Box a{placed.cell.x, placed.cell.y, placed.cell.width, placed.cell.height};
            const Box b{other.cell.x, other.cell.y, other.cell.width, other.cell.height};
            // The inner loop also meets the placement itself, which would overlap.
            EXPECT_TRUE(&placed == &other || !a.Overlaps(b));
        }
    }
    // The returned placement is not kept, so this picture stays on page 1 to the end of the test.
    EXPECT_EQ(atlas.Add(small)->page, 1);  // the first page is full

    // Emptied, a page goes, whatever its freed cells.
    for (const AtlasPlacement& placed :
         {tiles[0], again, tiles[3], smalls[0], smalls[1], smalls[2], smalls[3]})
        atlas.Release(0, placed.cell);
    // Everything on the first page has been released: the second tile's cell through `again`, the
    // third's through the four small ones. The page that remains is the second, with its one small
    // picture.
    EXPECT_EQ(atlas.PageCount(), 1u);
}

// The layout depends on the order of insertion, so background decoding must not change the order
// of uploads.
TEST_F(SpriteLibraryTest, PreloadGivesTheSameLayoutAsLoadingInOrder) {
    std::vector<std::string> paths;
    for (int i = 0; i < 20; ++i) {
        paths.push_back("s" + std::to_string(i));
        Put(paths.back() + ".png", Solid(5 + (i * 7) % 23, 5 + (i * 11) % 17, 1, 1, 1));
    }
    NullGraphicsDevice otherDevice;
    SpriteLibrary preloaded(files, codec, device, AtlasOptions{128, 2, 64}, 4);
    SpriteLibrary direct(files, codec, otherDevice, AtlasOptions{128, 2, 64});
    preloaded.Preload(paths);
    // Asking for a late one first still uploads the earlier ones before it.
    SpriteRef late = preloaded.Get(paths[10]);
    // Getting number 10 uploads numbers 0 to 10, so 20 - 11 = 9 are left.
    EXPECT_EQ(preloaded.PendingCount(), 9u);
    preloaded.WaitAll();
    EXPECT_EQ(preloaded.PendingCount(), 0u);
    for (const std::string& path : paths) {
        // The direct library loads each picture here for the first time, in path order, which
        // makes it the reference layout.
        SpriteRef a = preloaded.Get(path), b = direct.Get(path);
        EXPECT_EQ(a->uvMin, b->uvMin) << path;
    }
}

/// Makes a blank square picture whose side the file's text gives, and counts its decodes.
class CountingSquareCodec : public ImageCodec {
public:
    Image Decode(std::span<const uint8_t> bytes, std::string_view) const override {
        // Worker threads call this at the same time through a const method, so the counter is both
        // atomic and mutable.
        ++decoded;
        const int side = std::stoi(std::string(bytes.begin(), bytes.end()));
        return Image(side, side);
    }
    bool SavePng(const Image&, const std::string&) const override { return false; }

    mutable std::atomic<int> decoded{0};
};

// Checks that decoded pictures waiting for upload stay within a byte budget, so a long preload
// does not hold every picture in memory at once.
TEST_F(SpriteLibraryTest, DecodingStaysABoundedWayAheadOfUploads) {
    constexpr int kSide = 1024, kPictures = 16, kWorkers = 2;
    // 1024 * 1024 * 4 bytes is 4 MiB a picture, 64 MiB for all sixteen.
    constexpr size_t kPictureBytes = size_t(kSide) * kSide * 4;
    CountingSquareCodec squares;
    std::vector<std::string> paths;
    for (int i = 0; i < kPictures; ++i) {
        paths.push_back("Backdrops/b" + std::to_string(i));
        files.Put(paths.back() + ".png", std::to_string(kSide));
    }
    NullGraphicsDevice plain;
    SpriteLibrary library(files, squares, plain, AtlasOptions{256, 2, 128}, kWorkers);
    library.Preload(paths);
    // Nothing is uploaded while the main thread sleeps: unbounded, the workers would decode
    // every picture meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The budget in whole pictures, plus one for each worker that may already be decoding. It is
    // an upper bound, so a slow machine that decoded fewer still passes.
    EXPECT_LE(squares.decoded, int(SpriteLibrary::kDecodeAheadBytes / kPictureBytes) + kWorkers);
    library.WaitAll();
    EXPECT_EQ(squares.decoded, kPictures);
    // At 1024 a side each picture is over the atlas limit of 128 and takes a texture of its own.
    EXPECT_EQ(plain.TextureCount(), size_t(kPictures) + 1);  // and the checker
    EXPECT_EQ(library.PendingCount(), 0u);
}

// The missing file fails on reading and the broken one in Decode, which finds no "RAWP" header.
// Callers see the same result for both.
TEST_F(SpriteLibraryTest, MissingOrBrokenPictureLogsOnceAndDrawsAChecker) {
    files.Put("Sprites/broken.png", "not a picture");
    SpriteLibrary library(files, codec, device);
    for (const char* path : {"Sprites/missing", "Sprites/broken"}) {
        SCOPED_TRACE(path);
        // Made anew for each path, so the single line expected below belongs to this path and
        // covers both Get calls.
        LogCapture errors;
        SpriteRef first = library.Get(path);
        SpriteRef again = library.Get(path);
        ASSERT_TRUE(first);
        EXPECT_EQ(first, again);
        EXPECT_TRUE(library.IsPlaceholder(first));
        // The placeholder carries the name that was asked for.
        EXPECT_EQ(first->name, path);
        EXPECT_GT(first->size.x, 0);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find(path), std::string::npos) << errors.lines[0];
    }
    Put("Sprites/fine.png", Solid(4, 4, 0, 0, 0));
    EXPECT_FALSE(library.IsPlaceholder(library.Get("Sprites/fine")));
}

TEST_F(SpriteLibraryTest, TryGetAnswersNullForAbsentPicturesWithoutAnError) {
    Put("Pages/01.png", Solid(4, 4, 0, 0, 0));
    SpriteLibrary library(files, codec, device);
    LogCapture errors;
    // Unlike Get, which logs an error and returns a placeholder, this is a way to ask whether a
    // picture exists.
    EXPECT_EQ(library.TryGet("Pages/02"), nullptr);
    EXPECT_EQ(library.LoadedCount(), 0u);  // nothing, not even a placeholder, was kept
    SpriteRef page = library.TryGet("Pages/01");
    ASSERT_TRUE(page);
    EXPECT_FALSE(library.IsPlaceholder(page));
    EXPECT_EQ(library.TryGet("Pages/01"), page);
    SpriteRef made = library.CreateSprite(Solid(2, 2, 1, 1, 1), Vec2(0.5f), 100, "Made/at/run/time");
    EXPECT_EQ(library.TryGet("Made/at/run/time"), made);  // named sprites count though no file backs them
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(SpriteLibraryTest, SidecarSetsPivotDensityAndBorder) {
    Put("Sprites/panel.png", Solid(30, 30, 0, 0, 0));
    // Border values are in the order left, bottom, right, top.
    files.Put("Sprites/panel.sprite", "<sprite pivot=\"0.5 0\" pixelsPerUnit=\"50\" border=\"4 5 6 7\"/>");
    Put("Sprites/plain.png", Solid(30, 30, 0, 0, 0));
    files.Put("Sprites/bad.png", RawImageCodec::Encode(Solid(2, 2, 0, 0, 0)));
    files.Put("Sprites/bad.sprite", "<sprite\n pixelsPerUnit=\"many\"/>");
    SpriteLibrary library(files, codec, device);

    SpriteRef panel = library.Get("Sprites/panel");
    EXPECT_EQ(panel->pivot, Vec2(0.5f, 0));
    EXPECT_EQ(panel->pixelsPerUnit, 50);
    EXPECT_EQ(panel->border, Vec4(4, 5, 6, 7));
    // 30 pixels at 50 to the unit make 0.6 units.
    EXPECT_EQ(panel->WorldSize(), Vec2(0.6f));

    SpriteRef plain = library.Get("Sprites/plain");
    EXPECT_EQ(plain->pivot, Vec2(0.5f));
    EXPECT_EQ(plain->pixelsPerUnit, 100);

    LogCapture errors;
    SpriteRef bad = library.Get("Sprites/bad");
    // A faulty sidecar costs only its settings: the picture still loads, with the default density.
    EXPECT_FALSE(library.IsPlaceholder(bad));
    EXPECT_EQ(bad->pixelsPerUnit, 100);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("Sprites/bad.sprite:1"), std::string::npos) << errors.lines[0];
}

TEST_F(SpriteLibraryTest, UnusedSpritesAreReleasedAndTheirTexturesFreed) {
    Put("a.png", Solid(4, 4, 0, 0, 0));
    Put("b.png", Solid(4, 4, 0, 0, 0));
    SpriteLibrary library(files, codec, device);
    SpriteRef held = library.Get("a");
    // The result is dropped, so only the library refers to b.
    library.Get("b");
    SpriteRef made = library.CreateSprite(Solid(3, 3, 1, 1, 1), Vec2(0), 10, "Generated/shot");
    EXPECT_EQ(library.Get("Generated/shot"), made);
    // The baseline for the counts below; it includes the atlas page and the generated sprite's own
    // texture.
    const size_t textures = device.TextureCount();

    EXPECT_EQ(library.ReleaseUnused(), 1);  // b
    EXPECT_FALSE(library.Find("b"));
    EXPECT_EQ(device.TextureCount(), textures);  // a still holds the page

    // Forgets the name at once, but the texture has to last as long as someone holds the sprite.
    library.Unload("Generated/shot");
    EXPECT_FALSE(library.Find("Generated/shot"));
    EXPECT_TRUE(device.Find(made->texture));  // still drawn by someone
    made.reset();
    // The library still tracks the unloaded sprite, so this call is what frees its texture.
    EXPECT_EQ(library.ReleaseUnused(), 1);
    EXPECT_EQ(device.TextureCount(), textures - 1);

    held.reset();
    // a was the last picture on the page, so the page's texture goes with it.
    EXPECT_EQ(library.ReleaseUnused(), 1);
    EXPECT_EQ(library.Atlas().PageCount(), 0u);
    EXPECT_EQ(device.TextureCount(), textures - 2);
}

}  // namespace
}  // namespace nk
