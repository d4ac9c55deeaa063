/*
 * Places padded pictures on shared texture pages and reuses the space of released ones. Add tries
 * each live page in order, first its freed cells and then its skyline, and opens a new page when
 * both fail everywhere. The block is then built in memory, uploaded, and described by a placement
 * whose page number and cell the caller later hands to Release. Page numbers are positions in
 * _pages, so a destroyed page leaves a null slot and the numbers after it stay valid.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace nk {

SkylinePacker::SkylinePacker(int width, int height) : _width(width), _height(height) {
    // The segments run left to right and cover the full width without gaps; Insert keeps it so. At
    // the start one segment lies at height 0.
    _skyline.push_back({0, 0, width});
}

int SkylinePacker::FitAt(size_t index, int width, int height) const {
    const int x = _skyline[index].x;
    if (x + width > _width)
        return -1;
    int y = 0;
    // The rectangle rests on the highest segment it spans, so y only grows and the walk can stop
    // at the first overflow. `left` is the width not yet supported.
    for (size_t i = index, left = size_t(width); left > 0 && i < _skyline.size(); ++i) {
        y = std::max(y, _skyline[i].y);
        if (y + height > _height)
            return -1;
        left -= std::min(left, size_t(_skyline[i].width));
    }
    return y;
}

std::optional<SkylinePacker::Spot> SkylinePacker::Insert(int width, int height) {
    if (width <= 0 || height <= 0)
        return std::nullopt;
    size_t best = _skyline.size();
    int bestY = std::numeric_limits<int>::max();
    for (size_t i = 0; i < _skyline.size(); ++i) {
        const int y = FitAt(i, width, height);
        // A strict comparison keeps the leftmost of equally low spots, since segments are visited
        // by rising x.
        if (y >= 0 && y < bestY) {
            best = i;
            bestY = y;
        }
    }
    if (best == _skyline.size())
        return std::nullopt;

    const Spot spot{_skyline[best].x, bestY};
    const int right = spot.x + width;
    // The new segment covers [x, right); segments under it are cut or removed.
    _skyline.insert(_skyline.begin() + std::ptrdiff_t(best), Segment{spot.x, bestY + height, width});
    size_t i = best + 1;
    while (i < _skyline.size() && _skyline[i].x < right) {
        Segment& segment = _skyline[i];
        const int end = segment.x + segment.width;
        if (end <= right) {
            // After the erase, `i` already names the next segment, so it must not advance.
            _skyline.erase(_skyline.begin() + std::ptrdiff_t(i));
            continue;
        }
        segment.width = end - right;
        segment.x = right;
        break;
    }
    // Neighbours at the same height become one.
    for (size_t j = 0; j + 1 < _skyline.size();) {
        if (_skyline[j].y == _skyline[j + 1].y) {
            // `j` stays put so the widened segment is compared with its new neighbour too.
            _skyline[j].width += _skyline[j + 1].width;
            _skyline.erase(_skyline.begin() + std::ptrdiff_t(j + 1));
        } else {
            ++j;
        }
    }
    return spot;
}

void BlitExtruded(Image& page, const Image& picture, int x, int y, int padding) {
    const int width = picture.width, height = picture.height;
    // Rows outside the picture repeat its first or last row, and since each row is also widened
    // sideways, the corners get the corner texels. The picture must not be empty, and the page
    // needs room for its size plus twice the padding each way.
    for (int row = -padding; row < height + padding; ++row) {
        const int sourceRow = std::clamp(row, 0, height - 1);
        uint8_t* target = page.Pixel(x + padding, y + padding + row);
        std::memcpy(target, picture.Pixel(0, sourceRow), size_t(width) * 4);
        for (int column = 1; column <= padding; ++column) {
            // `target` is the picture's first column. With width 5 and padding 2, columns -2 and
            // -1 copy column 0, and columns 5 and 6 copy column 4.
            std::memcpy(target - column * 4, target, 4);
            std::memcpy(target + (width - 1 + column) * 4, target + (width - 1) * 4, 4);
        }
    }
}

TextureAtlas::TextureAtlas(GraphicsDevice& device, AtlasOptions options)
    : _device(device), _options(options) {}

TextureAtlas::~TextureAtlas() {
    for (auto& page : _pages) {
        if (page)
            _device.DestroyTexture(page->texture);
    }
}

bool TextureAtlas::Fits(int width, int height) const {
    // The padding counts against the page, so whatever passes here fits on a blank page; Add
    // relies on this when it reads the spot on a new page. The defaults give min(1024, 2044) =
    // 1024.
    const int limit = std::min(_options.maxPackedSize, _options.pageSize - 2 * _options.padding);
    return width > 0 && height > 0 && width <= limit && height <= limit;
}

std::optional<AtlasPlacement> TextureAtlas::Add(const Image& picture) {
    if (!Fits(picture.width, picture.height))
        return std::nullopt;
    const int padding = _options.padding;
    const int width = picture.width + 2 * padding, height = picture.height + 2 * padding;
    std::optional<SkylinePacker::Spot> spot;
    size_t index = 0;
    for (; index < _pages.size(); ++index) {
        Page* page = _pages[index].get();
        if (page && ((spot = TakeFreed(*page, width, height)) || (spot = page->packer.Insert(width, height))))
            break;
    }
    if (!spot) {
        const int size = _options.pageSize;
        auto page = std::unique_ptr<Page>(new Page{0, SkylinePacker(size, size), 0});
        // A blank page: the device clears it, so unused texels read as transparent.
        page->texture = _device.CreateTexture(size, size, nullptr, TextureOptions{});
        _pages.push_back(std::move(page));
        index = _pages.size() - 1;
        spot = _pages[index]->packer.Insert(width, height);
    }
    Page& page = *_pages[index];
    Image padded(width, height);
    BlitExtruded(padded, picture, 0, 0, padding);
    // The whole padded block is written, so a reused cell keeps no texels of its former picture
    // inside it.
    _device.UpdateTexture(page.texture, spot->x, spot->y, width, height, padded.pixels.data());
    ++page.pictures;

    const float size = float(_options.pageSize);
    AtlasPlacement placement;
    placement.page = int(index);
    placement.texture = page.texture;
    placement.x = spot->x + padding;
    placement.y = spot->y + padding;
    // The coordinates leave out the padding. A 60 x 30 picture placed first with the defaults has
    // cell (0, 0, 64, 34), starts at (2, 2), and spans 2/2048 to 62/2048 across.
    placement.uvMin = Vec2(float(placement.x), float(placement.y)) / size;
    placement.uvMax = Vec2(float(placement.x + picture.width), float(placement.y + picture.height)) / size;
    placement.cell = {spot->x, spot->y, width, height};
    return placement;
}

std::optional<SkylinePacker::Spot> TextureAtlas::TakeFreed(Page& page, int width, int height) {
    auto best = page.freed.end();
    for (auto it = page.freed.begin(); it != page.freed.end(); ++it) {
        if (it->width >= width && it->height >= height &&
            (best == page.freed.end() || it->width * it->height < best->width * best->height))
            best = it;
    }
    if (best == page.freed.end())
        return std::nullopt;
    // A copy, because the erase invalidates the iterator.
    const AtlasCell cell = *best;
    page.freed.erase(best);
    // What is left is cut in two, the longer leftover side keeping its full length.
    const int right = cell.width - width, below = cell.height - height;
    // A 60 x 40 block from a 100 x 50 cell leaves 40 to the right and 10 below, so the pieces are
    // 40 x 50 beside and 60 x 10 under. They never overlap, and an exact fit leaves none.
    AtlasCell beside{cell.x + width, cell.y, right, right > below ? cell.height : height};
    AtlasCell under{cell.x, cell.y + height, right > below ? width : cell.width, below};
    for (const AtlasCell& rest : {beside, under}) {
        if (rest.width > 0 && rest.height > 0)
            page.freed.push_back(rest);
    }
    return SkylinePacker::Spot{cell.x, cell.y};
}

void TextureAtlas::Release(int index, const AtlasCell& cell) {
    if (index < 0 || size_t(index) >= _pages.size() || !_pages[size_t(index)])
        return;
    auto& page = _pages[size_t(index)];
    // Only the count decides when a page dies, so each placement must be released exactly once.
    // The last release drops the page's freed cells and skyline along with its texture.
    if (--page->pictures > 0) {
        page->freed.push_back(cell);
        return;
    }
    _device.DestroyTexture(page->texture);
    page.reset();
}

size_t TextureAtlas::PageCount() const {
    return size_t(
        std::count_if(_pages.begin(), _pages.end(), [](const auto& page) { return page != nullptr; }));
}

}  // namespace nk
