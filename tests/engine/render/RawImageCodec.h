/*
 * Turns an Image into a byte vector and back, so tests can put pictures in memory as if they were
 * files. Encode writes an eight-byte header and then the raw texels, and Decode checks the header
 * and the exact length before it copies them out. Both must agree on the byte order of the sizes.
 */
#pragma once

#include "engine/base/Error.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace nk::testing {

/// Pictures for tests in a trivial format: "RAWP", width and height as two bytes
/// each, then the RGBA texels. Anything else is broken.
class RawImageCodec : public ImageCodec {
public:
    // Sizes go low byte first: a width of 300 becomes 44 and 1, and Decode gets 44 | 1 << 8 = 300.
    // A side must fit in 16 bits to survive the trip.
    static std::vector<uint8_t> Encode(const Image& image) {
        std::vector<uint8_t> bytes{'R',
                                   'A',
                                   'W',
                                   'P',
                                   uint8_t(image.width & 0xff),
                                   uint8_t(image.width >> 8),
                                   uint8_t(image.height & 0xff),
                                   uint8_t(image.height >> 8)};
        bytes.insert(bytes.end(), image.pixels.begin(), image.pixels.end());
        return bytes;
    }

    Image Decode(std::span<const uint8_t> bytes, std::string_view name) const override {
        // The length test comes first, so neither memcmp nor the size reads below go past a short
        // buffer.
        if (bytes.size() < 8 || std::memcmp(bytes.data(), "RAWP", 4) != 0) {
            throw LoadError(std::string(name), "not a picture");
        }
        Image image(bytes[4] | bytes[5] << 8, bytes[6] | bytes[7] << 8);
        // The length must match exactly: a 2x2 picture needs 8 + 16 = 24 bytes, and extra bytes
        // are refused as well as missing ones.
        if (bytes.size() != 8 + image.pixels.size())
            throw LoadError(std::string(name), "truncated picture");
        std::copy(bytes.begin() + 8, bytes.end(), image.pixels.begin());
        return image;
    }
    bool SavePng(const Image&, const std::string&) const override { return false; }
};

}  // namespace nk::testing
