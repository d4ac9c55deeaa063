/*
 * Converts between encoded pictures and the engine's tightly packed RGBA Image, with SDL surfaces
 * in between. Decode loads a surface, converts it to RGBA bytes and copies the rows out; SavePng
 * wraps the image's own pixels in a surface and writes that. Decode reports failure by throwing
 * LoadError, SavePng by logging and returning false.
 */
#include "platform/SdlImageCodec.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace nk {
namespace {

constexpr int BytesPerPixel = 4;
constexpr int BitsPerPixel = 32;
// Bytes R, G, B, A in memory, Image's order, whatever the machine's byte order
// (ABGR8888 on little-endian machines).
constexpr uint32_t RgbaBytesFormat = SDL_PIXELFORMAT_RGBA32;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Expects a surface already in the four-byte format. Rows are copied one at a time because SDL may
// pad them: a row 3 pixels wide holds 12 bytes, but the next one starts `pitch` bytes on.
Image CopyPixels(SDL_Surface& surface) {
    Image image(surface.w, surface.h);
    // Some surfaces give valid pixels only while locked.
    if (SDL_MUSTLOCK(&surface))
        SDL_LockSurface(&surface);
    size_t rowBytes = size_t(surface.w) * BytesPerPixel;
    for (int y = 0; y < surface.h; ++y) {
        std::memcpy(image.Pixel(0, y),
                    static_cast<const uint8_t*>(surface.pixels) + size_t(y) * surface.pitch, rowBytes);
    }
    if (SDL_MUSTLOCK(&surface))
        SDL_UnlockSurface(&surface);
    return image;
}

}  // namespace

SdlImageCodec::SdlImageCodec() {
    int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    // IMG_Init returns the formats it has ready, so lacking just one already warns. The codec
    // stays usable for the other.
    if ((IMG_Init(wanted) & wanted) != wanted) {
        Log::Warning("the picture library lacks PNG or JPEG support: {}", IMG_GetError());
    }
}

SdlImageCodec::~SdlImageCodec() {
    IMG_Quit();
}

Image SdlImageCodec::Decode(std::span<const uint8_t> bytes, std::string_view name) const {
    if (bytes.empty())
        throw LoadError(std::string(name), "the picture file is empty");
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 has SDL_image close the stream on success and failure alike, so it must not be closed
    // here.
    Surface decoded(stream ? IMG_Load_RW(stream, 1) : nullptr);
    if (!decoded) {
        throw LoadError(std::string(name), fmt::format("not a PNG or JPEG picture ({})", IMG_GetError()));
    }
    Surface converted(SDL_ConvertSurfaceFormat(decoded.get(), RgbaBytesFormat, 0));
    if (!converted) {
        throw LoadError(std::string(name),
                        fmt::format("the picture's pixels could not be read ({})", SDL_GetError()));
    }
    return CopyPixels(*converted);
}

bool SdlImageCodec::SavePng(const Image& image, const std::string& path) const {
    // The surface below reads the vector's memory by these dimensions, so the size must match
    // exactly: 2x3 pixels need 24 bytes.
    if (image.Empty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * BytesPerPixel) {
        Log::Error("cannot save {}: the picture is {}x{} with {} bytes", path, image.width, image.height,
                   image.pixels.size());
        return false;
    }
    // The surface borrows the pixels and doesn't free them. The const_cast is there for SDL's
    // signature; saving only reads.
    Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                       image.height, BitsPerPixel,
                                                       image.width * BytesPerPixel, RgbaBytesFormat));
    if (!surface) {
        Log::Error("cannot save {}: {}", path, SDL_GetError());
        return false;
    }
    std::string partial = path + ".partial";
    if (IMG_SavePNG(surface.get(), partial.c_str()) != 0) {
        Log::Error("cannot save {}: {}", path, IMG_GetError());
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    // The message is logged before the cleanup reuses `error`.
    if (error) {
        Log::Error("cannot save {}: {}", path, error.message());
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

}  // namespace nk
