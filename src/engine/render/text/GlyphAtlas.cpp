/*
 * Rasterises glyphs with FreeType on demand and packs their coverage into square pages, each
 * mirrored by a device texture. Get turns a request into a rounded key; on a miss, Rasterise loads
 * the glyph and hands a borrowed bitmap to Store, which finds a spot through Place, copies the
 * texels into page memory and widens that page's dirty rectangle. Flush uploads those rectangles
 * later, so it has to run after the frame's Get calls and before the textures are sampled. Blanks
 * and failures are stored as entries too, which keeps them from being tried again.
 */
#include "engine/render/text/GlyphAtlas.h"

#include "engine/base/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

namespace nk {

namespace {

constexpr float kSizeSteps = 2;     // per pixel
constexpr float kOutlineSteps = 4;  // per pixel
constexpr float kMinimumSizePx = 1;
constexpr float kMaximumSizePx = 1000;
// A glyph goes on an existing shelf only if the shelf is at most this much taller.
constexpr float kShelfSlack = 1.3f;
// Embedded bitmaps are ignored so that scalable faces yield outlines, the input the stroker works
// on.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

// FreeType takes character sizes and stroke radii in 1/64 pixel units: 16.5 px becomes 1056.
FT_Fixed ToFixed26(float pixels) {
    return FT_Fixed(std::lround(pixels * 64));
}

}  // namespace

// Coverage rows of one rasterised glyph, borrowed from FreeType.
struct GlyphAtlas::Bitmap {
    const uint8_t* firstRow = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;  // from the baseline upwards
    float rasterSize = 0;

    static Bitmap From(const FT_Bitmap& bitmap, int left, int top, float rasterSize) {
        Bitmap out;
        out.pitch = bitmap.pitch;
        out.width = int(bitmap.width);
        out.height = int(bitmap.rows);
        // With a negative pitch the buffer begins with the bottom row. Skipping height - 1 rows
        // reaches the top one, and adding the pitch per row then walks downwards in either layout:
        // pitch -8 with 5 rows starts at buffer + 32.
        out.firstRow = bitmap.buffer + (bitmap.pitch < 0 ? -bitmap.pitch * (out.height - 1) : 0);
        out.left = left;
        out.top = top;
        out.rasterSize = rasterSize;
        return out;
    }
};

size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
    size_t hash = std::hash<const void*>()(key.font);
    hash = hash * 1000003u ^ key.glyph;
    hash = hash * 1000003u ^ key.halfPixels;
    return hash * 1000003u ^ key.quarterOutline;
}

GlyphAtlas::GlyphAtlas(GraphicsDevice& device, int pageSize) : _device(device), _pageSize(pageSize) {}

GlyphAtlas::~GlyphAtlas() {
    for (const auto& page : _pages) {
        _device.DestroyTexture(page.texture);
    }
}

float GlyphAtlas::RasterSize(float sizePx) {
    return std::clamp(std::round(sizePx * kSizeSteps) / kSizeSteps, kMinimumSizePx, kMaximumSizePx);
}

float GlyphAtlas::RasterOutline(float outlinePx) {
    return std::max(0.f, std::round(outlinePx * kOutlineSteps) / kOutlineSteps);
}

const AtlasGlyph& GlyphAtlas::Get(const Font& font, uint32_t glyph, float sizePx, float outlinePx) {
    // Both measures are kept as whole steps, so comparing and hashing are exact: 16.3 px with a
    // 0.6 px outline gives 33 and 2, the same key as 16.5 px with 0.5 px. The size clamp stops at
    // 2000 steps, well inside 16 bits; the outline has no upper bound of its own and is capped
    // here.
    const Key key{&font, glyph, uint16_t(RasterSize(sizePx) * kSizeSteps),
                  uint16_t(std::min(RasterOutline(outlinePx) * kOutlineSteps, 65535.f))};
    if (auto found = _entries.find(key); found != _entries.end()) {
        return found->second;
    }
    // An unordered_map leaves its elements in place when it rehashes, which is what lets callers
    // hold the returned reference.
    return _entries.emplace(key, Rasterise(key)).first->second;
}

AtlasGlyph GlyphAtlas::Rasterise(const Key& key) {
    // Taken from the key and not from the request, so an entry's pixels do not depend on which of
    // the sizes sharing it came first.
    const float size = float(key.halfPixels) / kSizeSteps;
    const float outline = float(key.quarterOutline) / kOutlineSteps;
    FT_Face face = key.font->FreeTypeFace();
    auto fail = [&](const char* what) {
        Log::Warning("glyph {} of font '{}' at {} px: {}", key.glyph, key.font->Name(), size, what);
        return AtlasGlyph{};
    };
    // At 72 dpi a point is a pixel, and a width of 0 means the same as the height. The face holds
    // one current size, so it is set before each load.
    if (FT_Set_Char_Size(face, 0, ToFixed26(size), 72, 72) != 0 ||
        FT_Load_Glyph(face, key.glyph, kLoadFlags) != 0) {
        return fail("cannot be loaded");
    }
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points == 0) {
        return AtlasGlyph{.rasterSize = size};  // a blank such as the space
    }
    if (outline == 0) {
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            return fail("cannot be rendered");
        }
        // The next load on this face overwrites the slot's bitmap; Store copies the texels before
        // it returns.
        const FT_GlyphSlot slot = face->glyph;
        return Store(Bitmap::From(slot->bitmap, slot->bitmap_left, slot->bitmap_top, size));
    }
    // The stroker works on a standalone glyph, so the slot's content is copied out first. Each
    // conversion below replaces the handle and frees the old one on success and leaves it alone on
    // failure, so the single FT_Done_Glyph at the end releases whichever is left.
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) {
        return fail("cannot be copied");
    }
    FT_Stroker stroker = nullptr;
    FT_Stroker_New(face->glyph->library, &stroker);
    FT_Stroker_Set(stroker, ToFixed26(outline), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // The outer border of the stroke, filled, is the glyph grown by the outline width.
    const bool stroked = FT_Glyph_StrokeBorder(&glyph, stroker, false, true) == 0 &&
                         FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0;
    FT_Stroker_Done(stroker);
    AtlasGlyph entry;
    if (stroked) {
        const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        entry = Store(Bitmap::From(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top, size));
    } else {
        entry = fail("cannot be outlined");
    }
    FT_Done_Glyph(glyph);
    return entry;
}

AtlasGlyph GlyphAtlas::Store(const Bitmap& bitmap) {
    AtlasGlyph entry;
    entry.rasterSize = bitmap.rasterSize;
    if (bitmap.width == 0 || bitmap.height == 0) {
        return entry;
    }
    const int reservedWidth = bitmap.width + 2 * kPaddingPx;
    const int reservedHeight = bitmap.height + 2 * kPaddingPx;
    // Past this check an empty page can hold the glyph, so the Place call on a fresh page below
    // always yields a spot.
    if (reservedWidth > _pageSize || reservedHeight > _pageSize) {
        Log::Warning("a {}x{} glyph does not fit a text atlas page of {} texels", bitmap.width, bitmap.height,
                     _pageSize);
        return entry;
    }
    std::optional<std::pair<int, int>> spot;
    size_t pageIndex = 0;
    // The increment still runs after a page has taken the glyph, so pageIndex ends one past that
    // page: a spot on page 0 leaves 1. The new-page branch sets the same one-past value.
    for (; pageIndex < _pages.size() && !spot; ++pageIndex) {
        spot = Place(_pages[pageIndex], reservedWidth, reservedHeight);
    }
    if (!spot) {
        spot = Place(AddPage(), reservedWidth, reservedHeight);
        pageIndex = _pages.size();
    }
    Page& page = _pages[pageIndex - 1];
    entry.page = int(pageIndex - 1);
    entry.x = spot->first + kPaddingPx;
    entry.y = spot->second + kPaddingPx;
    entry.width = bitmap.width;
    entry.height = bitmap.height;
    entry.left = float(bitmap.left);
    entry.top = -float(bitmap.top);
    for (int row = 0; row < bitmap.height; ++row) {
        const uint8_t* source = bitmap.firstRow + ptrdiff_t(row) * bitmap.pitch;
        std::copy_n(source, bitmap.width,
                    page.pixels.begin() + ptrdiff_t(entry.y + row) * _pageSize + entry.x);
    }
    // The far edges are exclusive. Merging (1,1,11,13) with (13,1,20,9) gives (1,1,20,13), which
    // may also cover unchanged texels.
    Dirty added{entry.x, entry.y, entry.x + entry.width, entry.y + entry.height};
    if (page.dirty) {
        added = {std::min(added.x0, page.dirty->x0), std::min(added.y0, page.dirty->y0),
                 std::max(added.x1, page.dirty->x1), std::max(added.y1, page.dirty->y1)};
    }
    page.dirty = added;
    return entry;
}

// Prefers the lowest shelf that fits without wasting much height: a glyph 20 high accepts shelves
// from 20 to 26. Failing that it opens a shelf of exactly the glyph's height. Shelves only fill
// from left to right, so a spot is never handed out twice.
std::optional<std::pair<int, int>> GlyphAtlas::Place(Page& page, int width, int height) {
    Shelf* best = nullptr;
    for (auto& shelf : page.shelves) {
        const bool fits = shelf.height >= height && shelf.usedWidth + width <= _pageSize;
        if (fits && float(shelf.height) <= float(height) * kShelfSlack &&
            (!best || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (!best && page.usedHeight + height <= _pageSize) {
        page.shelves.push_back({page.usedHeight, height, 0});
        page.usedHeight += height;
        best = &page.shelves.back();
    }
    if (!best) {  // the page is out of height: take any shelf tall enough
        for (auto& shelf : page.shelves) {
            if (shelf.height >= height && shelf.usedWidth + width <= _pageSize) {
                best = &shelf;
                break;
            }
        }
    }
    if (!best) {
        return std::nullopt;
    }
    const std::pair<int, int> spot{best->usedWidth, best->y};
    best->usedWidth += width;
    return spot;
}

GlyphAtlas::Page& GlyphAtlas::AddPage() {
    Page page;
    // Store writes only a glyph's own texels, so these zeros are what the padding around it keeps.
    page.pixels.assign(size_t(_pageSize) * size_t(_pageSize), 0);
    TextureOptions options;
    options.format = TextureFormat::R8;
    options.mipmaps = false;
    page.texture = _device.CreateTexture(_pageSize, _pageSize, page.pixels.data(), options);
    _pages.push_back(std::move(page));
    return _pages.back();
}

void GlyphAtlas::Flush() {
    for (auto& page : _pages) {
        if (!page.dirty) {
            continue;
        }
        const Dirty d = *page.dirty;
        const int width = d.x1 - d.x0;
        const int height = d.y1 - d.y0;
        // In page memory the rectangle's rows lie _pageSize apart; here they are gathered without
        // gaps, in a buffer reused across pages and calls.
        _scratch.resize(size_t(width) * size_t(height));
        for (int row = 0; row < height; ++row) {
            const auto source = page.pixels.begin() + ptrdiff_t(d.y0 + row) * _pageSize + d.x0;
            std::copy_n(source, width, _scratch.begin() + ptrdiff_t(row) * width);
        }
        _device.UpdateTexture(page.texture, d.x0, d.y0, width, height, _scratch.data());
        page.dirty.reset();
    }
}

}  // namespace nk
