#pragma once

#include "engine/base/Math.h"
#include "engine/render/text/Font.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

/// What happens to text that does not fit its box.
enum class TextOverflow : uint8_t {
    Visible,   // every line is kept, running past the box
    Truncate,  // lines below the box are dropped (the first line always stays)
    Ellipsis,  // as Truncate, and the last kept line (or, unwrapped, any too wide line) ends in "…"
    Shrink,    // the size is lowered, down to minSize, until the text fits (see BestFitSize)
};

struct TextStyle {
    std::string font;       // a name known to the FontLibrary
    float size = 16;        // pixels per em
    float lineSpacing = 1;  // multiplies the font's line height
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Visible;
    float minSize = 6;  // lower bound for Shrink
};

/// A glyph placed for drawing. `position` is the pen on the baseline, in pixels
/// from the top-left corner of the box, y downwards.
struct LaidGlyph {
    const Font* font = nullptr;
    uint32_t glyph = 0;
    Vec2 position{0};
};

struct TextLine {
    uint32_t firstGlyph = 0;
    uint32_t glyphCount = 0;
    uint32_t firstCodePoint = 0;  // into the decoded text, line feeds counted
    uint32_t codePointCount = 0;  // the characters drawn, without trailing spaces
    float x = 0;                  // left edge after alignment
    float baseline = 0;
    float width = 0;
};

/// Text broken into lines and placed in a box: the result of shaping a UTF-8
/// string with a style. A plain value; it points at fonts of the FontLibrary it
/// was made with, which must outlive it. A box side of 0 or less is unbounded:
/// no wrapping or truncation along it, and alignment is about the box's edge.
/// The block of lines spans ascender to descender of the first font, lines
/// lineHeight * lineSpacing apart.
class TextLayout {
public:
    TextLayout() = default;

    /// Lays out `utf8` (invalid bytes show as U+FFFD). An unknown font name is
    /// logged and gives an empty layout.
    static TextLayout Make(const FontLibrary& fonts, const TextStyle& style, std::string_view utf8, Vec2 box);

    const TextStyle& Style() const { return _style; }
    /// The size the glyphs are drawn at: the style's, or less with Shrink.
    float Size() const { return _size; }
    Vec2 Box() const { return _box; }
    std::span<const TextLine> Lines() const { return _lines; }
    std::span<const LaidGlyph> Glyphs() const { return _glyphs; }
    int LineCount() const { return int(_lines.size()); }
    /// The widest line.
    float Width() const { return _width; }
    /// From the first line's ascender to the last line's descender.
    float Height() const { return _height; }
    /// The block's top edge after vertical alignment.
    float Top() const { return _top; }
    /// Whether lines or characters were dropped, or a word was cut, to fit the box.
    bool Clipped() const { return _clipped; }

private:
    TextStyle _style;
    float _size = 0;
    Vec2 _box{0};
    std::vector<TextLine> _lines;
    std::vector<LaidGlyph> _glyphs;
    float _width = 0;
    float _height = 0;
    float _top = 0;
    bool _clipped = false;

    friend struct TextLayoutBuilder;
};

/// The widest line of `utf8` with no wrapping (only line feeds break), in pixels.
float PreferredWidth(const FontLibrary& fonts, const TextStyle& style, std::string_view utf8);
/// The height of `utf8` wrapped at `width` (unbounded when 0 or less), in pixels.
float PreferredHeight(const FontLibrary& fonts, const TextStyle& style, std::string_view utf8, float width);
/// The advance of one code point drawn alone at `sizePx`, taken from the font
/// chain as in a layout; 0 when the font is unknown.
float CodePointAdvance(const FontLibrary& fonts, std::string_view font, char32_t codePoint, float sizePx);
/// Ascender, descender and line height of the font at `sizePx` (zeros when unknown).
FontMetrics LineMetrics(const FontLibrary& fonts, std::string_view font, float sizePx);
/// The largest size, in steps of half a pixel from style.size down to
/// `minSize`, at which `utf8` fits the box: every line inside the width with no
/// word cut (when wrapping), and all lines inside the height. Gives `minSize`
/// when nothing fits, style.size when that fits already.
float BestFitSize(const FontLibrary& fonts, const TextStyle& style, std::string_view utf8, Vec2 box,
                  float minSize);

}  // namespace nk
