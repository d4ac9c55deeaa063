#pragma once

#include "engine/render/GraphicsDevice.h"
#include "engine/render/text/Font.h"

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace nk {

/// Where a rasterised glyph lies in the atlas and how it sits on the pen.
struct AtlasGlyph {
    int page = -1;  // -1: nothing to draw (a space, or a glyph that could not be made)
    int x = 0, y = 0, width = 0, height = 0;  // texels in the page
    float left = 0, top = 0;  // the bitmap's top-left corner from the pen, pixels, y downwards
    float rasterSize = 0;     // the pixel size it was rasterised at
};

/// Glyph bitmaps for the text shader: R8 coverage in pages packed shelf by
/// shelf, a new page opened whenever the others are full. Fills and outlines
/// (the glyph grown by a border of a given width) are separate entries. Sizes
/// are rounded to half pixels and outline widths to quarter pixels so nearby
/// sizes share entries. Rasterising only touches the pages' memory; Flush
/// sends what changed to the device, once per frame. Entries are never evicted.
class GlyphAtlas {
public:
    static constexpr int kDefaultPageSize = 1024;
    static constexpr int kPaddingPx = 1;  // empty texels kept around every glyph

    explicit GlyphAtlas(GraphicsDevice& device, int pageSize = kDefaultPageSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// The entry for a glyph of `font` at `sizePx`, with an outline of
    /// `outlinePx` (0 for the fill), rasterised on first use. A glyph that fails
    /// to rasterise or is larger than a page is logged once and drawn as nothing.
    /// The reference stays valid for the atlas's life.
    const AtlasGlyph& Get(const Font& font, uint32_t glyph, float sizePx, float outlinePx = 0);

    /// Uploads each page's changed rectangle. Call before rendering a frame.
    void Flush();

    /// The size a request of `sizePx` is rasterised at.
    static float RasterSize(float sizePx);
    static float RasterOutline(float outlinePx);

    int PageSize() const { return _pageSize; }
    int PageCount() const { return int(_pages.size()); }
    TextureId PageTexture(int page) const { return _pages[size_t(page)].texture; }
    /// The page's coverage as rasterised so far, row by row.
    std::span<const uint8_t> PagePixels(int page) const { return _pages[size_t(page)].pixels; }
    size_t EntryCount() const { return _entries.size(); }

private:
    struct Key {
        const Font* font;
        uint32_t glyph;
        uint16_t halfPixels;
        uint16_t quarterOutline;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Shelf {
        int y, height, usedWidth;
    };
    struct Dirty {
        int x0, y0, x1, y1;
    };
    struct Page {
        TextureId texture = 0;
        std::vector<uint8_t> pixels;
        std::vector<Shelf> shelves;
        int usedHeight = 0;
        std::optional<Dirty> dirty;
    };
    struct Bitmap;

    AtlasGlyph Rasterise(const Key& key);
    std::optional<std::pair<int, int>> Place(Page& page, int width, int height);
    AtlasGlyph Store(const Bitmap& bitmap);
    Page& AddPage();

    GraphicsDevice& _device;
    int _pageSize;
    std::vector<Page> _pages;
    std::unordered_map<Key, AtlasGlyph, KeyHash> _entries;
    std::vector<uint8_t> _scratch;
};

}  // namespace nk
