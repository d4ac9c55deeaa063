#pragma once

#include "engine/render/Image.h"

namespace nk {

/// PNG and JPEG pictures through SDL_image. Decoding and saving touch no shared
/// state, so any thread may use one codec at the same time as another.
class SdlImageCodec : public ImageCodec {
public:
    SdlImageCodec();
    ~SdlImageCodec() override;
    SdlImageCodec(const SdlImageCodec&) = delete;
    SdlImageCodec& operator=(const SdlImageCodec&) = delete;

    Image Decode(std::span<const uint8_t> bytes, std::string_view name) const override;
    /// Writes beside `path` first and renames, so a failed write leaves no half file.
    bool SavePng(const Image& image, const std::string& path) const override;
};

}  // namespace nk
