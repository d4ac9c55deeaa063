#pragma once

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/render/AssetSource.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace nk::testing {

/// Pictures for tests in a trivial format: "RAWP", width and height as two bytes
/// each, then the RGBA texels. Anything else is broken.
class RawImageCodec : public ImageCodec {
public:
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
        if (bytes.size() < 8 || std::memcmp(bytes.data(), "RAWP", 4) != 0) {
            throw LoadError(std::string(name), "not a picture");
        }
        Image image(bytes[4] | bytes[5] << 8, bytes[6] | bytes[7] << 8);
        if (bytes.size() != 8 + image.pixels.size())
            throw LoadError(std::string(name), "truncated picture");
        std::copy(bytes.begin() + 8, bytes.end(), image.pixels.begin());
        return image;
    }
    bool SavePng(const Image&, const std::string&) const override { return false; }
};

/// A picture filled with one colour.
inline Image Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    Image image(width, height);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = r;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = b;
        image.pixels[i + 3] = a;
    }
    return image;
}

/// Collects the log's lines of one level while it lives.
class LogCapture {
public:
    explicit LogCapture(LogLevel level = LogLevel::Error) {
        _sink = Log::AddSink([this, level](LogLevel at, std::string_view line) {
            if (at == level)
                lines.emplace_back(line);
        });
    }
    ~LogCapture() { Log::RemoveSink(_sink); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    int _sink;
};

}  // namespace nk::testing
