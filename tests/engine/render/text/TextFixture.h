/*
 * Gives the text tests a graphics device that lives in memory and a font library loaded once for
 * the whole test program. An atlas built on the device creates and updates textures there, and the
 * tests read the texels and upload records back; nothing is drawn. The library is built when first
 * asked for, in each test's setup, which skips the test if a font file is absent. Test bodies can
 * therefore use the fonts without checking for null.
 */
#pragma once

#include "engine/render/GraphicsDevice.h"
#include "engine/render/text/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace nk::testing {

/// A device that keeps each texture's texels and counts uploads, so tests can
/// check what an atlas sent.
class RecordingDevice : public GraphicsDevice {
public:
    struct Texture {
        int width = 0, height = 0;
        TextureOptions options;
        std::vector<uint8_t> texels;
    };
    struct Upload {
        TextureId texture;
        int x, y, width, height;
    };

    TextureId CreateTexture(int width, int height, const uint8_t* pixels, TextureOptions options) override {
        const size_t bytes = size_t(width) * size_t(height) * (options.format == TextureFormat::R8 ? 1 : 4);
        // Ids count up from 1 and are not reused, so 0 never names a texture.
        Texture& texture = textures[++_lastId];
        texture = {width, height, options, std::vector<uint8_t>(bytes, 0)};
        // Without pixels the texture stays zeroed. Initial pixels are not recorded as an upload,
        // so uploads holds updates only.
        if (pixels) {
            std::copy_n(pixels, bytes, texture.texels.begin());
        }
        return _lastId;
    }
    // Copies one byte per texel, so it suits R8 textures only. Source rows follow each other
    // without gaps, while rows in the texture are its full width apart: in a texture 128 wide, (5,
    // 3) is byte 389. An unknown id throws from at().
    void UpdateTexture(TextureId id, int x, int y, int width, int height, const uint8_t* pixels) override {
        Texture& texture = textures.at(id);
        for (int row = 0; row < height; ++row) {
            std::copy_n(pixels + size_t(row) * size_t(width), width,
                        texture.texels.begin() + ptrdiff_t(y + row) * texture.width + x);
        }
        uploads.push_back({id, x, y, width, height});
    }
    void DestroyTexture(TextureId id) override { textures.erase(id); }
    void Render(const DrawList&) override {}
    Image ReadPixels() override { return {}; }
    int LastDrawCalls() const override { return 0; }

    std::map<TextureId, Texture> textures;
    std::vector<Upload> uploads;

private:
    TextureId _lastId = 0;
};

/// The game's three fonts, read once from the system's font folders, with the
/// CJK face as everyone's fallback. Tests skip when a font package is missing.
class TextTest : public ::testing::Test {
protected:
    static constexpr const char* kBold = "Comfortaa-Bold";
    static constexpr const char* kRegular = "Comfortaa-Regular";
    static constexpr const char* kCjk = "wqy-microhei";
    static constexpr std::pair<const char*, const char*> kFiles[] = {
        {kBold, "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
        {kRegular, "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf"},
        {kCjk, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"}};

    static FontLibrary* Shared() {
        // The initialiser runs once, and a null result is kept as well: one missing file makes all
        // tests of this fixture skip.
        static std::unique_ptr<FontLibrary> library = [] {
            auto made = std::make_unique<FontLibrary>();
            for (const auto& [name, path] : kFiles) {
                if (!std::filesystem::exists(path)) {
                    return std::unique_ptr<FontLibrary>();
                }
                made->AddFile(name, path);
            }
            made->SetDefaultFallbacks({kCjk});
            return made;
        }();
        return library.get();
    }

    void SetUp() override {
        // A skip during setup keeps the test body from running.
        if (!Shared()) {
            GTEST_SKIP() << "the Comfortaa or WenQuanYi font package is not installed";
        }
    }

    const FontLibrary& fonts() const { return *Shared(); }
};

}  // namespace nk::testing
