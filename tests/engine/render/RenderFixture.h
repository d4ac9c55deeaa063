/*
 * Gives the render tests a picture of one colour and a recorder for log lines. LogCapture hooks
 * into the global log when built and unhooks when destroyed, so its scope decides which lines it
 * sees.
 */
#pragma once

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/render/AssetSource.h"
#include "engine/render/Image.h"
#include "engine/render/RawImageCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace nk::testing {

/// A picture filled with one colour.
inline Image Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    Image image(width, height);
    // Four bytes make one texel.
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
            // Takes exactly this level; more severe lines are left out too.
            if (at == level)
                lines.emplace_back(line);
        });
    }
    ~LogCapture() { Log::RemoveSink(_sink); }
    // The sink holds this object's address and a copy would remove the same sink again, so the
    // object must stay where it was built.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    int _sink;
};

}  // namespace nk::testing
