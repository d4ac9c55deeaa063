/*
 * Measures, lays out and draws a label's text. The setters that affect measurement go through
 * Invalidate, which drops the cached layout and preferred sizes and marks the rectangle dirty;
 * Layout, PreferredWidth and PreferredHeight then rebuild their own cache at the next call,
 * working from the same Style. DrawGraphic takes that layout, maps it through the canvas transform
 * and appends its glyphs to the draw list.
 */
#include "engine/widgets/Text.h"

#include "engine/render/text/GlyphAtlas.h"
#include "engine/widgets/UiContext.h"

#include <cmath>

namespace nk {

void Text::Describe(Schema<Text>& schema) {
    schema.Field("text", &Text::_text)
        .Field("font", &Text::_font)
        .Field("fontSize", &Text::_fontSize)
        .Field("alignment", &Text::_alignment)
        .Field("wrap", &Text::_wrap)
        .Field("bestFit", &Text::_bestFit)
        .Field("minSize", &Text::_minSize)
        .Field("maxSize", &Text::_maxSize)
        .Field("lineSpacing", &Text::_lineSpacing)
        .Field("outlineColor", &Text::_outlineColor)
        .Field("outlineWidth", &Text::_outlineWidth);
}

// Works without a rectangle too: the caches are dropped first, and only the dirty mark needs one.
void Text::Invalidate() {
    _layout.reset();
    _preferredWidth.reset();
    _preferredHeight.reset();
    if (RectTransform* rect = GetRect())
        rect->MarkDirty();
}

void Text::SetText(std::string text) {
    // The preferred sizes are kept here, since they follow from the string and the style and
    // neither has changed.
    if (text == _text) {
        // Laid out afresh, but the rectangles around it cannot change.
        _layout.reset();
        return;
    }
    _text = std::move(text);
    Invalidate();
}
void Text::SetFont(std::string font) {
    _font = std::move(font);
    Invalidate();
}
void Text::SetFontSize(float size) {
    _fontSize = size;
    Invalidate();
}
void Text::SetAlignment(Alignment alignment) {
    _alignment = alignment;
    Invalidate();
}
void Text::SetWrap(bool wrap) {
    _wrap = wrap;
    Invalidate();
}
void Text::SetBestFit(bool bestFit, float minSize, float maxSize) {
    _bestFit = bestFit;
    _minSize = minSize;
    _maxSize = maxSize;
    Invalidate();
}
void Text::SetLineSpacing(float spacing) {
    _lineSpacing = spacing;
    Invalidate();
}
// Needs no Invalidate: Style() carries no outline, and DrawGraphic reads both values afresh on
// each call.
void Text::SetOutline(Color color, float width) {
    _outlineColor = color;
    _outlineWidth = width;
}

const FontLibrary* Text::Fonts() const {
    return UiContext::Of(GetWorld()).fonts;
}

TextStyle Text::Style() const {
    TextStyle style;
    style.font = _font;
    // With best fit the layout starts from the largest size and may shrink to minSize, so
    // _fontSize has no effect.
    style.size = _bestFit ? _maxSize : _fontSize;
    style.lineSpacing = _lineSpacing;
    // Relies on Alignment being numbered row by row, three to a row: index 5 gives horizontal 2
    // (end) and vertical 1 (centre).
    int index = int(_alignment);
    style.hAlign = HAlign(index % 3);
    style.vAlign = VAlign(index / 3);
    style.wrap = _wrap;
    style.overflow = _bestFit ? TextOverflow::Shrink : TextOverflow::Visible;
    style.minSize = _minSize;
    return style;
}

const TextLayout& Text::Layout() {
    if (!_layout) {
        RectTransform* rect = GetRect();
        Vec2 box = rect ? rect->Size() : Vec2(0);
        const FontLibrary* fonts = Fonts();
        // The empty layout is cached like a real one, so the context's fonts must be set before
        // the first call to be picked up without an invalidation.
        _layout = fonts && !_font.empty() ? TextLayout::Make(*fonts, Style(), _text, box) : TextLayout();
        ++_layoutCount;
    }
    return *_layout;
}

float Text::PreferredWidth() {
    if (!_preferredWidth) {
        const FontLibrary* fonts = Fonts();
        _preferredWidth = fonts && !_font.empty() ? nk::PreferredWidth(*fonts, Style(), _text) : 0.f;
    }
    return *_preferredWidth;
}

float Text::PreferredHeight() {
    RectTransform* rect = GetRect();
    // The width is part of the cache key: a height measured at 200 is measured again once the
    // rectangle is 150 wide. Without wrapping the key stays 0, so the width plays no part.
    float width = rect && _wrap ? rect->Size().x : 0.f;
    if (!_preferredHeight || _preferredHeight->first != width) {
        const FontLibrary* fonts = Fonts();
        float height = fonts && !_font.empty() ? nk::PreferredHeight(*fonts, Style(), _text, width) : 0.f;
        _preferredHeight = std::pair{width, height};
    }
    return _preferredHeight->second;
}

void Text::DrawGraphic(UiDrawContext& context) {
    RectTransform* rect = GetRect();
    GlyphAtlas* atlas = context.ui.atlas;
    if (!rect || !atlas || _text.empty())
        return;
    const TextLayout& layout = Layout();
    if (layout.Glyphs().empty())
        return;
    // A fully transparent fill ends the drawing here, so the outline disappears with it.
    Color fill = DrawColor(context);
    if (fill.a <= 0)
        return;
    const Mat3& m = context.localToPixels;
    nk::Rect local = rect->LocalRect();
    // Layout y runs down the box, local y up it. A box scaled to nothing, by itself
    // or by anything above it, has no placement and draws nothing.
    const std::optional<TextPlacement> placement = TextPlacement::Through(
        Vec2(m * Vec3(local.x, local.y + local.height, 1)), glm::mat2(Vec2(m[0]), -Vec2(m[1])));
    if (!placement)
        return;
    std::optional<TextOutline> outline;
    // The outline is left out while an effect colour is set. Its alpha fades with the canvas and
    // the tint: 1 at a context alpha of 0.5 and a tint alpha of 0.5 gives 0.25.
    if (_outlineWidth > 0 && !context.effectColor) {
        Color color = _outlineColor;
        color.a *= context.alpha * _tint.a;
        outline = TextOutline{color, _outlineWidth};
    }
    AppendText(context.builder.List(), *atlas, layout, *placement, fill, outline,
               context.builder.CurrentClip());
    // Glyphs met for the first time were only rasterised just now; the list is drawn
    // right after it is built, so they go to the page textures before that.
    atlas->Flush();
}

}  // namespace nk
