/*
 * Checks how laid-out text becomes quads, indices and commands in a draw list, and paints a sample
 * picture from such a list. The tests lay text out, append it through an atlas that rasterises
 * glyphs on demand, and read back the vertices, four to a quad. The last test composites the list
 * on the CPU from the atlas pages, counts pixels of known colours and writes the result as a PNG.
 * List and atlas live for one test, so a test that measures several texts clears the list between
 * them.
 */
#include "engine/render/text/TextDraw.h"

#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/text/TextFixture.h"

#include <zlib.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

namespace nk {
namespace {

using testing::RecordingDevice;
using testing::TextTest;

// Starts inside out, with min above max, so the first point added sets both corners. With no
// points it stays that way.
struct Bounds {
    Vec2 min{1e9f}, max{-1e9f};
    void Add(Vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

class TextDrawTest : public TextTest {
protected:
    // The default box of zero puts no limit on the text: nothing wraps, and lines break only at
    // line feeds.
    TextLayout Layout(std::string_view text, Vec2 box = {0, 0}, float size = 24) const {
        TextStyle style;
        style.font = kBold;
        style.size = size;
        return TextLayout::Make(fonts(), style, text, box);
    }

    // Covers count vertices from first, cut off at the end of the list. Pass a count whenever
    // first is not 0, because first + SIZE_MAX wraps round.
    static Bounds VertexBounds(const DrawList& list, size_t first = 0, size_t count = SIZE_MAX) {
        Bounds bounds;
        for (size_t i = first; i < std::min(list.vertices.size(), first + count); ++i) {
            bounds.Add({list.vertices[i].x, list.vertices[i].y});
        }
        return bounds;
    }

    RecordingDevice device;
    // Built on device, so it must be declared after it: members are constructed in this order and
    // destroyed in reverse.
    GlyphAtlas atlas{device};
    DrawList list;
};

TEST_F(TextDrawTest, LabelsShareOneCommandUntilTheClipChanges) {
    const auto layout = Layout("Take two");
    AppendText(list, atlas, layout, {{10, 10}}, Color::White());
    AppendText(list, atlas, layout, {{10, 50}}, Color::White(), TextOutline{Color::Black(), 2});
    ASSERT_EQ(list.commands.size(), 1u);
    // A copy, because the append below adds a command and may move the stored ones.
    const DrawCommand command = list.commands[0];
    EXPECT_EQ(command.shader, ShaderKind::Text);
    EXPECT_EQ(command.texture, atlas.PageTexture(0));
    const size_t inked = 7;  // the space draws nothing
    // Three layers of 7 glyphs: the plain label, then the outline and the fill of the second. That
    // makes 21 quads, hence 126 indices and 84 vertices.
    EXPECT_EQ(command.indexCount, 3 * inked * 6);
    EXPECT_EQ(list.vertices.size(), 3 * inked * 4);

    AppendText(list, atlas, layout, {{10, 90}}, Color::White(), std::nullopt, ClipRect{0, 0, 50, 50});
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[1].clip, (ClipRect{0, 0, 50, 50}));
    // Shader and texture are unchanged, so the clip alone forces the new command. It continues in
    // the same index list, at 126.
    EXPECT_EQ(list.commands[1].firstIndex, command.indexCount);
    EXPECT_NO_THROW(CheckDrawList(list));
}

TEST_F(TextDrawTest, OutlinesComeFirstAndSurroundTheFill) {
    const auto layout = Layout("Cut!");
    const Color red{1, 0, 0, 1};
    AppendText(list, atlas, layout, {{20, 20}}, Color::White(), TextOutline{red, 3});
    const size_t quads = list.vertices.size() / 4;
    // Four glyphs give quads 0 to 3 for the outlines and 4 to 7 for the fills. With all outlines
    // drawn first, the outline of one letter cannot cover the fill of its neighbour.
    ASSERT_EQ(quads, 8u);
    for (size_t i = 0; i < quads; ++i) {
        EXPECT_EQ(list.vertices[i * 4].color, (i < quads / 2 ? red : Color::White()).Packed())
            << "quad " << i;
    }
    for (size_t i = 0; i < quads / 2; ++i) {
        const Bounds outline = VertexBounds(list, i * 4, 4);
        // Fill i + 4 belongs to the same glyph as outline i.
        const Bounds fill = VertexBounds(list, (i + quads / 2) * 4, 4);
        EXPECT_NEAR(fill.min.x - outline.min.x, 3, 1) << "glyph " << i;
        EXPECT_NEAR(outline.max.y - fill.max.y, 3, 1) << "glyph " << i;
    }
}

TEST_F(TextDrawTest, QuadsStayWithinThePreferredSize) {
    const std::string texts[] = {"Lights, camera, action!", "Two lines\nof text", "我们今天去看电影",
                                 "Mixed 中文"};
    for (const auto& text : texts) {
        TextStyle style;
        style.font = kBold;
        style.size = 24;
        // The box is exactly as wide as the text asks for, and its zero height leaves the height
        // unlimited.
        const Vec2 size{PreferredWidth(fonts(), style, text), 0};
        const float height = PreferredHeight(fonts(), style, text, size.x);
        // VertexBounds spans the whole list, so quads of the previous text must go first.
        list.Clear();
        const Vec2 origin{100, 200};
        AppendText(list, atlas, TextLayout::Make(fonts(), style, text, size), {origin}, Color::White());
        const Bounds bounds = VertexBounds(list);
        // At size 24 this is 3.6 pixels.
        const float slack = 0.15f * style.size;  // ink may pass the advances and the ascender a little
        EXPECT_GE(bounds.min.x, origin.x - slack) << text;
        EXPECT_LE(bounds.max.x, origin.x + size.x + slack) << text;
        EXPECT_GE(bounds.min.y, origin.y - slack) << text;
        EXPECT_LE(bounds.max.y, origin.y + height + slack) << text;
        // These two keep the test from passing on quads that are far too small: ink must reach
        // within 7.2 pixels of the right edge and 14.4 of the bottom. The bottom gets more room
        // because text without descenders ends at the baseline.
        EXPECT_GT(bounds.max.x, origin.x + size.x - 2 * slack) << text;
        EXPECT_GT(bounds.max.y, origin.y + height - 0.6f * style.size) << text;
    }
}

TEST_F(TextDrawTest, ScaleRasterisesLargerAndRotationTurnsAboutTheOrigin) {
    const auto layout = Layout("Hi", {0, 0}, 20);
    AppendText(list, atlas, layout, {{0, 0}, 2}, Color::White());
    const Bounds doubled = VertexBounds(list);
    // Size 20 at scale 2 is rasterised at 40. This call finds the entry the draw already made,
    // which the count of 2 below confirms.
    const AtlasGlyph& big = atlas.Get(*layout.Glyphs()[0].font, layout.Glyphs()[0].glyph, 40);
    EXPECT_EQ(atlas.EntryCount(), 2u);  // H and i at 40 px, nothing at 20
    // Vertices 0 and 2 are opposite corners. The quad is as wide as the 40-pixel raster, so texels
    // map to pixels one to one instead of being stretched.
    EXPECT_NEAR(list.vertices[2].x - list.vertices[0].x, float(big.width), 1e-3f);

    list.Clear();
    AppendText(list, atlas, layout, {{0, 0}, 2, float(M_PI / 2)}, Color::White());
    const Bounds turned = VertexBounds(list);
    // A quarter turn clockwise on screen takes (x, y) to (-y, x).
    EXPECT_NEAR(turned.min.x, -doubled.max.y, 1);
    // The old top edge becomes the right edge, and the old left edge becomes the top: a corner at
    // (4, -10) goes to (10, 4).
    EXPECT_NEAR(turned.max.x, -doubled.min.y, 1);
    EXPECT_NEAR(turned.min.y, doubled.min.x, 1);
    EXPECT_NEAR(turned.max.y, doubled.max.x, 1);
}

TEST_F(TextDrawTest, GlyphsOnSeveralPagesGiveOneCommandPerPage) {
    GlyphAtlas small(device, 128);
    const auto layout = Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ", {0, 0}, 40);
    AppendText(list, small, layout, {{0, 0}}, Color::White());
    ASSERT_GE(small.PageCount(), 2);
    // A command holds one texture, so glyphs must be grouped by page; switching page from letter
    // to letter could give more commands than pages. The loop below also expects the commands in
    // page order.
    EXPECT_EQ(list.commands.size(), size_t(small.PageCount()));
    for (int page = 0; page < small.PageCount(); ++page) {
        EXPECT_EQ(list.commands[size_t(page)].texture, small.PageTexture(page));
    }
}

// Draws the list's quads into a picture the way the text shader does: coverage
// from the atlas page times the vertex colour, blended over what lies below.
// Only unrotated, unscaled quads are handled: each texel maps to one pixel.
Image Composite(const DrawList& list, const GlyphAtlas& atlas, Color background) {
    Image image(list.width, list.height);
    for (int i = 0; i < image.width * image.height; ++i) {
        const uint32_t packed = background.Packed();
        // Copies the packed colour as four bytes. The blending below reads bytes 0 to 2 as colour
        // and byte 3 as alpha.
        std::memcpy(image.pixels.data() + size_t(i) * 4, &packed, 4);
    }
    for (const DrawCommand& command : list.commands) {
        int page = 0;
        // Finds the page by its texture. The search has no upper limit, so each command must use a
        // texture of this very atlas.
        while (atlas.PageTexture(page) != command.texture) {
            ++page;
        }
        const auto texels = atlas.PagePixels(page);
        // Six indices make a quad, and the first and third name its top-left and bottom-right
        // corners.
        for (uint32_t q = command.firstIndex; q < command.firstIndex + command.indexCount; q += 6) {
            const DrawVertex& a = list.vertices[list.indices[q]];
            const DrawVertex& c = list.vertices[list.indices[q + 2]];
            uint8_t color[4];
            std::memcpy(color, &a.color, 4);
            // Texture coordinates are fractions of the page. Rounding after the multiplication
            // keeps a small float error from picking the neighbouring texel.
            const int u0 = int(std::lround(a.u * float(atlas.PageSize())));
            const int v0 = int(std::lround(a.v * float(atlas.PageSize())));
            for (int y = int(a.y); y < int(c.y); ++y) {
                for (int x = int(a.x); x < int(c.x); ++x) {
                    // Only the edges of the picture cut quads here; a command's clip rectangle is
                    // not consulted.
                    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
                        continue;
                    }
                    // Takes the same truncated corner off again, so the quad's first pixel reads
                    // texel (u0, v0) exactly.
                    const int texel = texels[size_t(v0 + y - int(a.y)) * size_t(atlas.PageSize()) +
                                             size_t(u0 + x - int(a.x))];
                    // Full coverage with an opaque colour gives exactly 1, so such pixels keep the
                    // text colour unchanged. The sample test counts on that.
                    const float alpha = float(texel) / 255.f * float(color[3]) / 255.f;
                    uint8_t* pixel = image.Pixel(x, y);
                    // Blends the three colour channels only; alpha stays as the background set it.
                    for (int k = 0; k < 3; ++k) {
                        pixel[k] =
                            uint8_t(std::lround(float(color[k]) * alpha + float(pixel[k]) * (1 - alpha)));
                    }
                }
            }
        }
    }
    return image;
}

// Writes the picture as a minimal PNG: signature, header, one block of compressed rows, end
// marker. Returns false if compression or writing to the stream fails.
bool WritePng(const Image& image, const std::string& path) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < image.height; ++y) {
        // PNG wants a filter byte before each row. A picture 560 wide thus takes 2241 bytes a row.
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), image.Pixel(0, y), image.Pixel(0, y) + size_t(image.width) * 4);
    }
    // Goes into compress as the room available and comes back as the bytes used, which is why the
    // buffer is cut to it afterwards.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), uLong(raw.size())) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);
    std::ofstream out(path, std::ios::binary);
    // PNG stores its integers with the highest byte first, whatever the machine's own order.
    auto big = [](uint32_t v) {
        return std::array<uint8_t, 4>{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    };
    // The length counts the data alone, while the checksum covers type and data. For the header
    // that is a length of 13 and a checksum over 17 bytes. The type must have four characters.
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        const auto length = big(uint32_t(data.size()));
        const auto crc = big(uint32_t(crc32(0, body.data(), uInt(body.size()))));
        out.write(reinterpret_cast<const char*>(length.data()), 4);
        out.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
        out.write(reinterpret_cast<const char*>(crc.data()), 4);
    };
    out.write("\x89PNG\r\n\x1a\n", 8);
    std::vector<uint8_t> header;
    for (uint32_t v : {uint32_t(image.width), uint32_t(image.height)}) {
        const auto bytes = big(v);
        header.insert(header.end(), bytes.begin(), bytes.end());
    }
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    // If the path cannot be opened, the stream is already in a failed state, the writes do
    // nothing, and this gives false.
    return bool(out);
}

TEST_F(TextDrawTest, CompositedSampleShowsFillOutlineAndCjk) {
    // Composite takes the picture's size from the list, so it must be set before that call.
    list.width = 560;
    list.height = 240;
    const Color fill{1, 0.85f, 0.3f, 1};
    const Color outline{0.35f, 0.05f, 0.1f, 1};
    TextStyle title;
    title.font = kBold;
    title.size = 40;
    title.hAlign = HAlign::Center;
    // A box of 540 placed at x = 10 leaves equal margins in the 560-pixel picture, so the centred
    // title sits in its middle.
    AppendText(list, atlas, TextLayout::Make(fonts(), title, "Nelka Studios", {540, 0}), {{10, 14}}, fill,
               TextOutline{outline, 3});
    TextStyle body = title;
    body.font = kRegular;
    body.size = 22;
    body.hAlign = HAlign::Left;
    AppendText(list, atlas,
               TextLayout::Make(fonts(), body, "Serve the stars before the cameras roll! AV Wa Ty", {540, 0}),
               {{10, 80}}, Color::White());
    AppendText(list, atlas, TextLayout::Make(fonts(), body, "今日も撮影所へようこそ。你好，世界！", {540, 0}),
               {{10, 170}}, Color{0.6f, 0.9f, 1, 1}, TextOutline{Color::Black(), 1.5f});
    atlas.Flush();

    const Image image = Composite(list, atlas, {0.12f, 0.12f, 0.16f, 1});
    // Counts exact matches between two rows, so only fully covered pixels count and blended edges
    // do not. The text colours and the background are all opaque, so their alpha bytes agree too.
    auto count = [&](Color color, int top, int bottom) {
        const uint32_t want = color.Packed();
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < image.width; ++x) {
                uint32_t got;
                std::memcpy(&got, image.Pixel(x, y), 4);
                n += got == want;
            }
        }
        return n;
    };
    // The bands follow the origins of the three texts, at y = 14, 80 and 170, so each colour is
    // looked for only where its text was drawn.
    EXPECT_GT(count(fill, 0, 70), 500);
    EXPECT_GT(count(outline, 0, 70), 500);
    EXPECT_GT(count(Color::White(), 70, 160), 300);
    EXPECT_GT(count(Color::Black(), 160, 240), 300);
    EXPECT_GT(count(Color{0.6f, 0.9f, 1, 1}, 160, 240), 300);

    const std::string path = ::testing::TempDir() + "nelka-text-sample.png";
    EXPECT_TRUE(WritePng(image, path)) << path;
    std::cout << "sample written to " << path << "\n";
}

}  // namespace
}  // namespace nk
