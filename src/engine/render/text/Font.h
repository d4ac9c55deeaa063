#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// FreeType and HarfBuzz handles, kept out of this header.
struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

namespace nk {

/// Vertical measures of a face at one size, in pixels. The descender is
/// negative (below the baseline); line height includes the face's line gap.
struct FontMetrics {
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0;
};

/// One loaded face: its outlines for rasterising and its tables for shaping.
/// A font is made by FontLibrary, owned by it and never moves, so layouts and
/// atlas entries may point at it for as long as the library lives.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return _name; }
    /// The face's glyph for a code point, or 0 when the face has none.
    uint32_t GlyphIndex(char32_t codePoint) const;
    bool Covers(char32_t codePoint) const { return GlyphIndex(codePoint) != 0; }
    FontMetrics Metrics(float sizePx) const;
    /// Font units per em: shaping results are in these units.
    int UnitsPerEm() const { return _unitsPerEm; }

    /// The library handles behind the font, for the atlas and the shaper.
    FT_FaceRec_* FreeTypeFace() const { return _face; }
    hb_font_t* ShapingFont() const { return _shaping; }

private:
    friend class FontLibrary;
    Font(std::string name, std::vector<uint8_t> bytes);

    std::string _name;
    std::vector<uint8_t> _bytes;  // both libraries read the face from these
    FT_FaceRec_* _face = nullptr;
    hb_font_t* _shaping = nullptr;
    int _unitsPerEm = 1000;
};

/// The fonts of the game, by name, with their fallback chains. A code point
/// missing from a font is drawn from the first font of its chain that has it:
/// first the font's own fallbacks, then the library's default fallbacks.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Loads face `faceIndex` of a font file (TrueType, OpenType or a collection)
    /// under `name`. Throws LoadError naming `file` when the bytes hold no such
    /// face or a font of that name is already loaded.
    const Font& Add(std::string name, std::vector<uint8_t> bytes, std::string_view file, int faceIndex = 0);
    /// Reads the file and adds it as above; throws LoadError when it cannot be read.
    const Font& AddFile(std::string name, const std::string& path, int faceIndex = 0);

    /// The font of that name, or nullptr.
    const Font* Find(std::string_view name) const;
    /// Fonts tried after `name` itself, in order. The names need not be loaded
    /// yet; those still missing when a chain is resolved are skipped.
    void SetFallbacks(std::string_view name, std::vector<std::string> fallbacks);
    /// Fonts tried after every font's own fallbacks.
    void SetDefaultFallbacks(std::vector<std::string> fallbacks);

    /// The font itself followed by its fallbacks, without repeats. Empty when
    /// `name` is not loaded (the caller logs).
    std::vector<const Font*> Chain(std::string_view name) const;

private:
    FT_LibraryRec_* _library = nullptr;
    std::vector<std::unique_ptr<Font>> _fonts;
    std::map<std::string, std::vector<std::string>, std::less<>> _fallbacks;
    std::vector<std::string> _defaultFallbacks;
};

}  // namespace nk
