/*
 * Checks how a glyph atlas packs rasterised glyphs into square pages, sends them to the device on
 * a flush, and tells its entries apart by size and outline. The tests request glyphs of the bold
 * face and compare the returned rectangles and the atlas's own pixels with what the recording
 * device received. Each test builds its own atlas on a fresh device, so page, entry and upload
 * counts start from zero.
 */
#include "engine/render/text/GlyphAtlas.h"

#include "engine/render/text/TextFixture.h"

namespace nk {
namespace {

using testing::RecordingDevice;
using testing::TextTest;

class GlyphAtlasTest : public TextTest {
protected:
    const Font& Bold() const { return *fonts().Find(kBold); }
    uint32_t GlyphOf(char32_t c) const { return Bold().GlyphIndex(c); }

    // Sums the texels inside the entry's rectangle, so any ink gives a positive result. Pages are
    // stored row after row, PageSize() texels to a row. The entry must lie on a page; a blank
    // glyph has page -1.
    static int Coverage(const GlyphAtlas& atlas, const AtlasGlyph& entry) {
        int sum = 0;
        const auto pixels = atlas.PagePixels(entry.page);
        for (int y = entry.y; y < entry.y + entry.height; ++y) {
            for (int x = entry.x; x < entry.x + entry.width; ++x) {
                sum += pixels[size_t(y) * size_t(atlas.PageSize()) + size_t(x)];
            }
        }
        return sum;
    }

    RecordingDevice device;
};

TEST_F(GlyphAtlasTest, OpensAnotherPageWhenFullAndKeepsEntriesApart) {
    GlyphAtlas atlas(device, 128);
    // Holds addresses across later Get calls, so it relies on entries staying where they are while
    // the atlas grows.
    std::vector<const AtlasGlyph*> entries;
    for (char32_t c = U'A'; c <= U'z'; ++c) {
        // Index 0 is the missing glyph. Two characters without a glyph would return the same
        // entry, which the pairwise check below would report as overlapping itself.
        if (GlyphOf(c) != 0) {
            entries.push_back(&atlas.Get(Bold(), GlyphOf(c), 40));
        }
    }
    ASSERT_GE(atlas.PageCount(), 2);
    EXPECT_EQ(device.textures.size(), size_t(atlas.PageCount()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const AtlasGlyph& a = *entries[i];
        ASSERT_GE(a.page, 0);
        EXPECT_GT(Coverage(atlas, a), 0);
        EXPECT_GE(a.x, GlyphAtlas::kPaddingPx);
        EXPECT_LE(a.x + a.width + GlyphAtlas::kPaddingPx, atlas.PageSize());
        for (size_t j = 0; j < i; ++j) {
            const AtlasGlyph& b = *entries[j];
            // Both neighbours bring their own padding, so the gap is twice kPaddingPx. A gap along
            // one axis is enough, and entries on different pages cannot touch.
            const int pad = 2 * GlyphAtlas::kPaddingPx;
            const bool apart = a.page != b.page || a.x >= b.x + b.width + pad || b.x >= a.x + a.width + pad ||
                               a.y >= b.y + b.height + pad || b.y >= a.y + a.height + pad;
            EXPECT_TRUE(apart) << "entries " << i << " and " << j << " overlap";
        }
    }
}

TEST_F(GlyphAtlasTest, FlushUploadsEachChangedPageOnce) {
    GlyphAtlas atlas(device, 128);
    for (char32_t c = U'A'; c <= U'z'; ++c) {
        atlas.Get(Bold(), GlyphOf(c), 40);
    }
    EXPECT_TRUE(device.uploads.empty());  // nothing is sent before the flush
    atlas.Flush();
    // Many glyphs changed on each page, yet the flush joins them into one upload per page.
    EXPECT_EQ(device.uploads.size(), size_t(atlas.PageCount()));
    for (int page = 0; page < atlas.PageCount(); ++page) {
        const auto pixels = atlas.PagePixels(page);
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(),
                               device.textures.at(atlas.PageTexture(page)).texels.begin()))
            << "page " << page;
        EXPECT_EQ(device.textures.at(atlas.PageTexture(page)).options.format, TextureFormat::R8);
    }

    // Drops the earlier records so that the checks below count only new uploads.
    device.uploads.clear();
    atlas.Get(Bold(), GlyphOf(U'A'), 40);  // already there
    atlas.Flush();
    EXPECT_TRUE(device.uploads.empty());

    // The same letter at 12 pixels is a new entry, so the next flush sends just its rectangle and
    // not the whole page.
    const AtlasGlyph& added = atlas.Get(Bold(), GlyphOf(U'A'), 12);
    atlas.Flush();
    ASSERT_EQ(device.uploads.size(), 1u);
    const auto& upload = device.uploads[0];
    EXPECT_EQ(upload.texture, atlas.PageTexture(added.page));
    EXPECT_EQ(std::tuple(upload.x, upload.y, upload.width, upload.height),
              std::tuple(added.x, added.y, added.width, added.height));
}

TEST_F(GlyphAtlasTest, OutlinesAreTheirOwnLargerEntries) {
    GlyphAtlas atlas(device);
    const uint32_t glyph = GlyphOf(U'N');
    const AtlasGlyph& fill = atlas.Get(Bold(), glyph, 32);
    const AtlasGlyph& outline = atlas.Get(Bold(), glyph, 32, 2);
    EXPECT_NE(&fill, &outline);
    EXPECT_NE(std::pair(fill.x, fill.y), std::pair(outline.x, outline.y));
    // A 2-pixel outline grows the glyph on both sides: 4 more in width and height, and left and
    // top move out by 2. The tolerance of 1 allows for rounding to whole pixels.
    EXPECT_NEAR(outline.width, fill.width + 4, 1);
    EXPECT_NEAR(outline.height, fill.height + 4, 1);
    EXPECT_NEAR(outline.left, fill.left - 2, 1);
    EXPECT_NEAR(outline.top, fill.top - 2, 1);
    EXPECT_GT(Coverage(atlas, outline), Coverage(atlas, fill));
    EXPECT_NE(&atlas.Get(Bold(), glyph, 32, 3), &outline);
}

TEST_F(GlyphAtlasTest, NearbySizesShareEntriesAndBlanksTakeNoSpace) {
    GlyphAtlas atlas(device);
    const uint32_t glyph = GlyphOf(U'e');
    EXPECT_EQ(&atlas.Get(Bold(), glyph, 20.1f), &atlas.Get(Bold(), glyph, 19.9f));
    EXPECT_EQ(atlas.Get(Bold(), glyph, 20.1f).rasterSize, 20);
    // 20.1 and 19.9 both land on 20, while 20.4 does not. Outline widths are merged the same way:
    // 1.1 shares the entry of 1.
    EXPECT_NE(&atlas.Get(Bold(), glyph, 20.4f), &atlas.Get(Bold(), glyph, 20));
    EXPECT_EQ(&atlas.Get(Bold(), glyph, 20, 1.1f), &atlas.Get(Bold(), glyph, 20, 1));
    // The three are size 20, size 20.4 after rounding, and size 20 with an outline of 1.
    EXPECT_EQ(atlas.EntryCount(), 3u);

    const AtlasGlyph& space = atlas.Get(Bold(), GlyphOf(U' '), 20);
    EXPECT_EQ(space.page, -1);
    EXPECT_EQ(atlas.Get(Bold(), GlyphOf(U' '), 20, 2).page, -1);
}

}  // namespace
}  // namespace nk
