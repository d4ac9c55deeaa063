#pragma once

#include "engine/render/text/TextDraw.h"
#include "engine/render/text/TextLayout.h"
#include "engine/widgets/Graphic.h"

#include <optional>

namespace nk {

/// A label: a UTF-8 string laid out in the rectangle with a font of the world's
/// FontLibrary, optionally wrapped, shrunk to fit (best fit between minSize and
/// maxSize) and outlined. Sizes are canvas units; glyphs are rasterised at the
/// canvas's pixel size so they stay sharp. Without fonts it draws nothing and
/// measures 0.
class Text final : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    /// Sets the string and lays it out again, even when it is the same as before;
    /// only a different string marks the canvas for layout.
    void SetText(std::string text);
    const std::string& Font() const { return _font; }
    void SetFont(std::string font);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    Alignment GetAlignment() const { return _alignment; }
    void SetAlignment(Alignment alignment);
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);
    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool bestFit, float minSize, float maxSize);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    /// No outline when the width is 0 or less.
    void SetOutline(Color color, float width);
    Color OutlineColor() const { return _outlineColor; }
    float OutlineWidth() const { return _outlineWidth; }

    /// The style the text is laid out with.
    TextStyle Style() const;
    /// The layout for the current rectangle, made on demand.
    const TextLayout& Layout();
    /// How many times the text was laid out: a label set to the same string counts again.
    int LayoutCount() const { return _layoutCount; }
    float PreferredWidth();
    /// At the rectangle's width when wrapping.
    float PreferredHeight();
    Vec2 PreferredSize() override { return {PreferredWidth(), PreferredHeight()}; }
    void DrawGraphic(UiDrawContext& context) override;
    void OnRectResized() override { Invalidate(); }

    static void Describe(Schema<Text>& schema);

private:
    void Invalidate();
    const FontLibrary* Fonts() const;

    std::string _text;
    std::string _font;
    float _fontSize = 24;
    Alignment _alignment = Alignment::UpperLeft;
    bool _wrap = true;
    bool _bestFit = false;
    float _minSize = 10;
    float _maxSize = 40;
    float _lineSpacing = 1;
    Color _outlineColor = Color::Black();
    float _outlineWidth = 0;

    std::optional<TextLayout> _layout;
    std::optional<float> _preferredWidth;
    std::optional<std::pair<float, float>> _preferredHeight;  // width it was measured at, height
    int _layoutCount = 0;
};

}  // namespace nk
