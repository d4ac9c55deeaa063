/*
 * Loads font faces from memory and opens each one twice: with FreeType as a scalable face and with
 * HarfBuzz for glyph lookup, metrics and shaping. Both read the bytes held by the Font in place,
 * so the bytes must outlive both handles. FontLibrary owns the fonts, finds them by unique name,
 * and resolves fallback names into an ordered chain on request.
 */
#include "engine/render/text/Font.h"

#include "engine/base/Error.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fmt/format.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace nk {

Font::Font(std::string name, std::vector<uint8_t> bytes) : _name(std::move(name)), _bytes(std::move(bytes)) {}

Font::~Font() {
    // The handles are released in the destructor body, while _bytes still exists.
    if (_shaping) {
        hb_font_destroy(_shaping);
    }
    if (_face) {
        FT_Done_Face(_face);
    }
}

uint32_t Font::GlyphIndex(char32_t codePoint) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's "missing glyph", so 0 tells callers that the font lacks the character.
    return hb_font_get_nominal_glyph(_shaping, codePoint, &glyph) ? glyph : 0;
}

FontMetrics Font::Metrics(float sizePx) const {
    hb_font_extents_t extents{};
    hb_font_get_h_extents(_shaping, &extents);
    const float scale = sizePx / float(_unitsPerEm);
    FontMetrics metrics;
    metrics.ascender = float(extents.ascender) * scale;
    metrics.descender = float(extents.descender) * scale;
    // The descender is normally negative, so subtracting it adds height. With 1000 units per em,
    // ascender 800, descender -200, gap 100 and size 20, the line height is 1100 * 0.02 = 22.
    metrics.lineHeight = float(extents.ascender - extents.descender + extents.line_gap) * scale;
    return metrics;
}

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&_library) != 0) {
        throw std::runtime_error("the font rasteriser could not start");
    }
}

FontLibrary::~FontLibrary() {
    _fonts.clear();  // faces go before the library that made them
    FT_Done_FreeType(_library);
}

const Font& FontLibrary::Add(std::string name, std::vector<uint8_t> bytes, std::string_view file,
                             int faceIndex) {
    if (Find(name)) {
        throw LoadError(std::string(file), "a font named '" + name + "' is already loaded");
    }
    // The font joins _fonts only at the end, so a throw below frees it and leaves the library
    // unchanged.
    auto font = std::unique_ptr<Font>(new Font(std::move(name), std::move(bytes)));
    const auto& data = font->_bytes;
    if (FT_New_Memory_Face(_library, data.data(), FT_Long(data.size()), faceIndex, &font->_face) != 0) {
        // Keeps the destructor from closing a face that never opened.
        font->_face = nullptr;
    }
    if (!font->_face || !FT_IS_SCALABLE(font->_face)) {
        throw LoadError(std::string(file), fmt::format("no scalable font face {} in the file", faceIndex));
    }
    // Read-only mode with no destroy callback: HarfBuzz neither copies nor frees the bytes.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data.data()), unsigned(data.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, unsigned(faceIndex));
    // The face holds its own reference to the blob, as the font does to the face below, so only
    // the local references are dropped here.
    hb_blob_destroy(blob);
    // At least 1, as Metrics divides by it.
    font->_unitsPerEm = int(std::max(1u, hb_face_get_upem(face)));
    font->_shaping = hb_font_create(face);
    hb_face_destroy(face);
    // Shaping works in unscaled font units; callers scale to pixels.
    hb_font_set_scale(font->_shaping, font->_unitsPerEm, font->_unitsPerEm);
    hb_ot_font_set_funcs(font->_shaping);
    _fonts.push_back(std::move(font));
    // The reference survives later additions: growing _fonts moves the pointers, not the fonts.
    return *_fonts.back();
}

const Font& FontLibrary::AddFile(std::string name, const std::string& path, int faceIndex) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw LoadError(path, "the font file cannot be read");
    }
    // An empty file gets past the check above and is rejected in Add, where no face can be opened.
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Add(std::move(name), std::move(bytes), path, faceIndex);
}

const Font* FontLibrary::Find(std::string_view name) const {
    for (const auto& font : _fonts) {
        if (font->Name() == name) {
            return font.get();
        }
    }
    return nullptr;
}

void FontLibrary::SetFallbacks(std::string_view name, std::vector<std::string> fallbacks) {
    // Replaces any earlier list. The names need not be loaded yet, since Chain looks them up on
    // each call.
    _fallbacks.insert_or_assign(std::string(name), std::move(fallbacks));
}

void FontLibrary::SetDefaultFallbacks(std::vector<std::string> fallbacks) {
    _defaultFallbacks = std::move(fallbacks);
}

std::vector<const Font*> FontLibrary::Chain(std::string_view name) const {
    std::vector<const Font*> chain;
    auto append = [&](std::string_view fontName) {
        const Font* font = Find(fontName);
        // Names not loaded are skipped and duplicates keep their first place: "A" with own
        // fallbacks B, A and defaults C, B gives A, B, C.
        if (font && std::find(chain.begin(), chain.end(), font) == chain.end()) {
            chain.push_back(font);
        }
    };
    append(name);
    // An unknown font gives an empty chain, even when default fallbacks exist.
    if (chain.empty()) {
        return chain;
    }
    // A font's own fallbacks come before the defaults; the fallbacks' own lists are not followed.
    if (auto own = _fallbacks.find(name); own != _fallbacks.end()) {
        for (const auto& fallback : own->second) {
            append(fallback);
        }
    }
    for (const auto& fallback : _defaultFallbacks) {
        append(fallback);
    }
    return chain;
}

}  // namespace nk
