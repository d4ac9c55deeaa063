#pragma once

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"

#include <memory>
#include <optional>
#include <vector>

namespace nk {

/// Packs rectangles into a fixed area by keeping the outline of what is filled (a
/// skyline) and placing each new rectangle as low as it goes, then leftmost.
class SkylinePacker {
public:
    struct Spot {
        int x = 0, y = 0;
    };

    SkylinePacker(int width, int height);
    /// Where a width x height rectangle goes, or nothing when it no longer fits.
    std::optional<Spot> Insert(int width, int height);

private:
    struct Segment {
        int x, y, width;
    };
    /// The lowest y at which a rectangle of `width` can sit from segment `index`, or -1.
    int FitAt(size_t index, int width, int height) const;

    int _width, _height;
    std::vector<Segment> _skyline;
};

/// Copies `picture` into `page` at (x + padding, y + padding) and fills the padding
/// around it with the picture's own edge texels, so filtering and mipmaps that reach
/// past the edge see the edge colour and not a neighbour.
void BlitExtruded(Image& page, const Image& picture, int x, int y, int padding);

struct AtlasOptions {
    int pageSize = 2048;       // texels per side of a page
    int padding = 2;           // extruded texels around each picture
    int maxPackedSize = 1024;  // pictures larger than this on either side are not packed
};

/// A rectangle of texels on an atlas page.
struct AtlasCell {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Where a picture landed on an atlas page.
struct AtlasPlacement {
    int page = 0;
    TextureId texture = 0;
    int x = 0, y = 0;  // texels of the picture's top-left corner on the page
    Vec2 uvMin{0}, uvMax{0};
    AtlasCell cell;  // the picture with its padding, to be given back to Release
};

/// Atlas pages of RGBA texels with mipmaps: many small pictures share one texture so
/// they draw in one call. A picture goes to the device as it is added, with its padding,
/// so no page keeps a copy of its texels in memory. The cell of a released picture is
/// reused by later pictures that fit in it (the smallest such cell, split by what is
/// left), so a level entered again and again lands in the space its last visit freed.
/// Main thread only.
class TextureAtlas {
public:
    TextureAtlas(GraphicsDevice& device, AtlasOptions options = {});
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    /// Whether a picture of that size is packed rather than given its own texture.
    bool Fits(int width, int height) const;
    /// Places the picture on the first page with room, opening a page when none has.
    /// Nothing when the picture is too large (see Fits) or empty.
    std::optional<AtlasPlacement> Add(const Image& picture);
    /// The picture placed in `cell` of the page is no longer drawn; a page with none
    /// left is destroyed.
    void Release(int page, const AtlasCell& cell);

    size_t PageCount() const;
    const AtlasOptions& Options() const { return _options; }

private:
    struct Page {
        TextureId texture = 0;
        SkylinePacker packer;
        int pictures = 0;
        std::vector<AtlasCell> freed;  // cells of released pictures, free again
    };

    /// A spot for a width x height block in one of the page's freed cells, or nothing.
    static std::optional<SkylinePacker::Spot> TakeFreed(Page& page, int width, int height);

    GraphicsDevice& _device;
    AtlasOptions _options;
    std::vector<std::unique_ptr<Page>> _pages;  // null once destroyed
};

}  // namespace nk
