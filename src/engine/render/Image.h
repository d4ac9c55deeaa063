#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace nk {

/// Pixels in memory: rows top to bottom, four bytes R, G, B, A per pixel,
/// straight (not premultiplied) alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    uint8_t* Pixel(int x, int y) { return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    const uint8_t* Pixel(int x, int y) const {
        return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    }
};

/// Turns encoded pictures into pixels and back. Implemented by the platform.
/// Safe to call from worker threads.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    /// Decodes PNG or JPEG bytes. Throws LoadError naming `name` when the bytes are not a picture.
    virtual Image Decode(std::span<const uint8_t> bytes, std::string_view name) const = 0;
    /// Writes a PNG file; returns false (and logs) when it could not be written whole.
    virtual bool SavePng(const Image& image, const std::string& path) const = 0;
};

}  // namespace nk
