/*
 * Checks how styled text is measured, split into lines and placed in a box, covering shaping, font
 * fallback, wrapping, alignment, best fit and overflow. Many boxes are built from the measured
 * width of a sample text, so those cases do not depend on exact glyph widths. Laid-out lines refer
 * to the source by code point, not by byte, so the tests decode the UTF-8 before cutting a line
 * out. A box side of 0 means no limit in that direction.
 */
#include "engine/render/text/TextLayout.h"

#include "engine/base/Error.h"

#include "engine/render/text/TextFixture.h"
#include "engine/render/text/Utf8.h"

#include <cmath>

namespace nk {
namespace {

using testing::TextTest;

class TextLayoutTest : public TextTest {
protected:
    TextStyle Style(float size = 24) const {
        TextStyle style;
        style.font = kBold;
        style.size = size;
        return style;
    }

    float Width(std::string_view text, float size = 24) const {
        return PreferredWidth(fonts(), Style(size), text);
    }

    // Cuts each line's range out of the source text, so dropped spaces and line feeds show up as
    // missing characters. Decoding comes first because ranges count code points: "你好" is two of
    // them but six bytes.
    static std::vector<std::string> LineTexts(const TextLayout& layout, std::string_view utf8) {
        const std::u32string text = DecodeUtf8(utf8);
        std::vector<std::string> lines;
        for (const auto& line : layout.Lines()) {
            lines.push_back(
                EncodeUtf8(std::u32string_view(text).substr(line.firstCodePoint, line.codePointCount)));
        }
        return lines;
    }
};

TEST_F(TextLayoutTest, ShapingKernsPairsAndKeepsFractionalAdvances) {
    const float size = 40;
    // The two advances without kerning. Shaped together, "AV" must come out more than half a pixel
    // narrower.
    const float alone =
        CodePointAdvance(fonts(), kBold, U'A', size) + CodePointAdvance(fonts(), kBold, U'V', size);
    EXPECT_LT(Width("AV", size), alone - 0.5f);
    EXPECT_GT(CodePointAdvance(fonts(), kBold, U' ', size), 0);

    bool anyFractional = false;
    for (char32_t c : U"aeoW ") {
        const float advance = CodePointAdvance(fonts(), kBold, c, 13);
        // One advance clearly off a whole pixel is enough to show that widths are not rounded.
        anyFractional |= std::abs(advance - std::round(advance)) > 0.01f;
        // Unhinted advances scale exactly with the size.
        EXPECT_NEAR(CodePointAdvance(fonts(), kBold, c, 26), 2 * advance, 1e-3f);
    }
    EXPECT_TRUE(anyFractional);
}

TEST_F(TextLayoutTest, CodePointsMissingFromTheFontComeFromTheFallback) {
    const std::string text = "Hi 你好";
    const auto layout = TextLayout::Make(fonts(), Style(), text, {0, 0});
    const auto glyphs = layout.Glyphs();
    ASSERT_EQ(glyphs.size(), 5u);
    const Font* bold = fonts().Find(kBold);
    const Font* cjk = fonts().Find(kCjk);
    // The space exists in the bold face, so it stays there; only the two Chinese characters move
    // to the fallback.
    const Font* expected[] = {bold, bold, bold, cjk, cjk};
    for (size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i].font, expected[i]) << "glyph " << i;
        EXPECT_NE(glyphs[i].glyph, 0u) << "glyph " << i;
    }
    // The bold face is named, yet the advance must be the fallback's: a Chinese character is
    // nearly as wide as the size, here 24.
    EXPECT_GT(CodePointAdvance(fonts(), kBold, U'你', 24), 20);
}

TEST_F(TextLayoutTest, InvalidBytesShowAsTheReplacementCharacter) {
    // The byte FF never occurs in valid UTF-8. The literal is split because "\xFFb" would be read
    // as one longer hex escape.
    const auto layout = TextLayout::Make(fonts(), Style(),
                                         "a\xFF"
                                         "b",
                                         {0, 0});
    ASSERT_EQ(layout.Glyphs().size(), 3u);
    const LaidGlyph& middle = layout.Glyphs()[1];
    // Asks the glyph's own font for the index, since the replacement character may come from a
    // fallback and indices differ between fonts.
    EXPECT_EQ(middle.glyph, middle.font->GlyphIndex(kReplacementCharacter));
    EXPECT_NE(middle.glyph, 0u);
}

// A plain test without the fixture, since it needs a single font file and a library of its own to
// change.
TEST(FontLibrary, ChainsPutOwnFallbacksBeforeDefaultsAndSkipUnknownNames) {
    const char* path = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "Comfortaa is not installed";
    }
    FontLibrary library;
    // One file under three names is enough, because only the names and their order are compared.
    library.AddFile("a", path);
    library.AddFile("b", path);
    library.AddFile("c", path);
    library.SetDefaultFallbacks({"c", "missing", "b"});
    // The chain for "a" starts with itself, then takes "b" from its own list and drops the
    // repeated "a". The defaults add "c", skip "missing", and drop "b" as already present.
    library.SetFallbacks("a", {"b", "a"});
    std::vector<std::string> names;
    for (const Font* font : library.Chain("a")) {
        names.push_back(font->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(library.Chain("missing").empty());
    // A name can be added only once, and bytes that are no font are refused; both raise LoadError.
    EXPECT_THROW(library.AddFile("a", path), LoadError);
    EXPECT_THROW(library.Add("d", {1, 2, 3, 4}, "junk.ttf"), LoadError);
}

TEST_F(TextLayoutTest, WrapsAtSpacesBetweenCjkCharactersAndAtLineFeeds) {
    struct Case {
        const char* name;
        std::string text;
        std::string boxFits;  // the box is as wide as this text (empty: unbounded)
        std::vector<std::string> lines;
        bool wrap = true;
    };
    // In the punctuation case the box holds two characters, but "，" may not start a line, so "好"
    // moves down with it. In the bracket case "「" may not end a line and "」" may not start one,
    // which gives "「你" and "好」" although three characters would fit. A trailing line feed adds an
    // empty last line, and spaces at a break belong to neither line.
    const std::vector<Case> cases = {
        {"words", "one two three", "one two", {"one two", "three"}},
        {"all fits", "one two three", "one two three", {"one two three"}},
        {"spaces hang at the edge", "one   two", "one", {"one", "two"}},
        {"line feeds", "one\ntwo\n\nthree\n", "", {"one", "two", "", "three", ""}},
        {"carriage return and tab", "one\r\ntwo\tthree", "", {"one", "two\tthree"}},
        {"word wider than the box", "abcdabcdab", "abcd", {"abcd", "abcd", "ab"}},
        {"long word after a short one", "a abcdabcdab", "abcd", {"a", "abcd", "abcd", "ab"}},
        {"chinese", "我们今天去看电影", "我们今", {"我们今", "天去看", "电影"}},
        {"no break before closing punctuation", "你好，世界。", "你好", {"你", "好，", "世", "界。"}},
        {"no break after opening brackets", "他说「你好」", "他说「", {"他说", "「你", "好」"}},
        {"no break before small kana", "ちょっと待って", "ちょっと待", {"ちょっと", "待って"}},
        {"latin then cjk", "Hello世界", "Hello世", {"Hello世", "界"}},
        {"no wrapping", "one two three", "one", {"one two three"}, false},
    };
    for (const auto& c : cases) {
        TextStyle style = Style();
        style.wrap = c.wrap;
        // Half a pixel of room keeps rounding from pushing out the last character of the sample,
        // yet is too little for another one.
        const float width = c.boxFits.empty() ? 0 : Width(c.boxFits) + 0.5f;
        const auto layout = TextLayout::Make(fonts(), style, c.text, {width, 0});
        EXPECT_EQ(LineTexts(layout, c.text), c.lines) << c.name;
        for (const auto& line : layout.Lines()) {
            // Without wrapping a line may run past the box, and a width of 0 sets no limit to
            // compare with.
            if (c.wrap && width > 0) {
                EXPECT_LE(line.width, width) << c.name;
            }
        }
    }
}

TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
    struct Case {
        HAlign h;
        VAlign v;
        float x;    // of the line, as a fraction of the free width
        float top;  // of the block, as a fraction of the free height
    };
    const Case cases[] = {{HAlign::Left, VAlign::Top, 0, 0},
                          {HAlign::Center, VAlign::Middle, 0.5f, 0.5f},
                          {HAlign::Right, VAlign::Bottom, 1, 1}};
    const Vec2 box{400, 300};
    for (const auto& c : cases) {
        TextStyle style = Style();
        style.hAlign = c.h;
        style.vAlign = c.v;
        const auto layout = TextLayout::Make(fonts(), style, "Nelka", box);
        ASSERT_EQ(layout.LineCount(), 1);
        const TextLine& line = layout.Lines()[0];
        EXPECT_NEAR(line.x, c.x * (box.x - line.width), 1e-3f);
        EXPECT_NEAR(layout.Top(), c.top * (box.y - layout.Height()), 1e-3f);
        const FontMetrics metrics = LineMetrics(fonts(), kBold, 24);
        // The baseline lies one ascender below the top of the block, so the first line's tallest
        // letters start at its top edge.
        EXPECT_NEAR(line.baseline, layout.Top() + metrics.ascender, 1e-3f);
        EXPECT_NEAR(layout.Glyphs()[0].position.x, line.x, 1e-3f);
    }
}

TEST_F(TextLayoutTest, PreferredSizesMatchTheLayout) {
    const std::string texts[] = {"Lights, camera, action!", "Two words\nand a second line",
                                 "我们今天去看电影", "Mixed 中文 and Latin"};
    const FontMetrics metrics = LineMetrics(fonts(), kBold, 24);
    EXPECT_GT(metrics.ascender, 0);
    EXPECT_LT(metrics.descender, 0);
    // The descender is negative, so subtracting it adds the depth below the baseline.
    EXPECT_GE(metrics.lineHeight + 1e-3f, metrics.ascender - metrics.descender);
    for (const auto& text : texts) {
        TextStyle style = Style();
        style.lineSpacing = 1.25f;
        const float width = PreferredWidth(fonts(), style, text);
        const auto unwrapped = TextLayout::Make(fonts(), style, text, {0, 0});
        const auto layout = TextLayout::Make(fonts(), style, text, {width, 0});
        // A box of exactly the preferred width must not wrap anything; a rounding error in either
        // measurement would show up as an extra line.
        EXPECT_EQ(layout.LineCount(), unwrapped.LineCount()) << text;
        EXPECT_NEAR(layout.Width(), width, 1e-3f) << text;
        EXPECT_NEAR(layout.Height(), PreferredHeight(fonts(), style, text, width), 1e-3f) << text;
        const int lines = layout.LineCount();
        // Line spacing applies only between lines. One line is as high as ascender minus
        // descender, and each further line adds 1.25 line heights.
        EXPECT_NEAR(layout.Height(),
                    metrics.ascender - metrics.descender + float(lines - 1) * metrics.lineHeight * 1.25f,
                    1e-3f);

        // Half the width wraps into more lines, and the height grows with them.
        const auto narrow = TextLayout::Make(fonts(), style, text, {width / 2, 0});
        EXPECT_GT(narrow.LineCount(), lines) << text;
        EXPECT_NEAR(narrow.Height(), PreferredHeight(fonts(), style, text, width / 2), 1e-3f) << text;
    }
    // Empty text takes no height at all, unlike an empty line between two line feeds, which counts
    // as a line.
    EXPECT_EQ(PreferredHeight(fonts(), Style(), "", 100), 0);
}

TEST_F(TextLayoutTest, BestFitIsTheLargestHalfPixelSizeThatFits) {
    const std::string text = "The quick brown fox jumps";
    TextStyle style = Style(32);
    style.wrap = false;
    // The box fits the text at 20.2, so in half-pixel steps 20 is the largest size that fits and
    // 20.5 is too wide.
    const Vec2 box{Width(text, 20.2f), 200};
    const float size = BestFitSize(fonts(), style, text, box, 8);
    EXPECT_EQ(size, 20);
    EXPECT_LE(Width(text, size), box.x);
    EXPECT_GT(Width(text, size + 0.5f), box.x);

    // Wrapped, the text may take more lines, but no word is cut and the lines fit the height.
    style.wrap = true;
    // With this mode, lines that do not fit the height are dropped and Clipped() reports it, which
    // makes it a test of whether a size fits.
    style.overflow = TextOverflow::Truncate;
    const Vec2 tall{Width("quick brown", 32), 100};
    const float wrapped = BestFitSize(fonts(), style, text, tall, 8);
    EXPECT_LT(wrapped, 32);
    style.size = wrapped;
    EXPECT_FALSE(TextLayout::Make(fonts(), style, text, tall).Clipped());
    // One step larger must already be clipped; otherwise the search stopped too early.
    style.size = wrapped + 0.5f;
    EXPECT_TRUE(TextLayout::Make(fonts(), style, text, tall).Clipped());

    // If even the minimum does not fit, the minimum is returned. A box without limits gives the
    // style's own size.
    EXPECT_EQ(BestFitSize(fonts(), Style(32), text, {10, 10}, 8), 8);
    EXPECT_EQ(BestFitSize(fonts(), Style(32), text, {0, 0}, 8), 32);

    style.overflow = TextOverflow::Shrink;
    style.size = 32;
    style.minSize = 8;
    // Shrink makes the layout run the same search between minSize and the style's size, so it must
    // settle on the size found above.
    EXPECT_EQ(TextLayout::Make(fonts(), style, text, tall).Size(), wrapped);
}

TEST_F(TextLayoutTest, OverflowDropsLinesAndEndsWithAnEllipsis) {
    const std::string text = "one two one two one two";
    const FontMetrics metrics = LineMetrics(fonts(), kBold, 24);
    // Room for exactly two lines and a pixel to spare. The text wraps into three lines of "one
    // two", so the last one is too many.
    const float twoLines = metrics.ascender - metrics.descender + metrics.lineHeight + 1;
    const Vec2 box{Width("one two") + 1, twoLines};

    TextStyle style = Style();
    const auto visible = TextLayout::Make(fonts(), style, text, box);
    // The default overflow keeps the third line although it runs below the box, and does not count
    // that as clipping.
    EXPECT_EQ(visible.LineCount(), 3);
    EXPECT_FALSE(visible.Clipped());

    style.overflow = TextOverflow::Truncate;
    const auto truncated = TextLayout::Make(fonts(), style, text, box);
    EXPECT_EQ(LineTexts(truncated, text), (std::vector<std::string>{"one two", "one two"}));
    EXPECT_TRUE(truncated.Clipped());
    EXPECT_LE(truncated.Height(), box.y);

    style.overflow = TextOverflow::Ellipsis;
    const auto ellipsis = TextLayout::Make(fonts(), style, text, box);
    ASSERT_EQ(ellipsis.LineCount(), 2);
    const TextLine& last = ellipsis.Lines()[1];
    EXPECT_LE(last.width, box.x);
    const std::u32string decoded = DecodeUtf8(text);
    const std::u32string kept = decoded.substr(last.firstCodePoint, last.codePointCount);
    // The second line starts at the second "one two"; only its end gives way to the ellipsis.
    EXPECT_EQ(U"one two", decoded.substr(last.firstCodePoint, 7));
    EXPECT_LT(kept.size(), 7u);  // room was made for the dots
    // The ellipsis adds glyphs to the line but no code points, since it is not in the source text.
    // That leaves more glyphs than characters kept.
    EXPECT_GT(last.glyphCount, kept.size());

    style.wrap = false;
    // With wrapping off, the width alone forces the cut: the whole text is one line and has to end
    // within the width of "one two".
    const auto oneLine = TextLayout::Make(fonts(), style, text, {Width("one two"), 0});
    ASSERT_EQ(oneLine.LineCount(), 1);
    EXPECT_LE(oneLine.Lines()[0].width, Width("one two"));
    EXPECT_TRUE(oneLine.Clipped());
}

TEST_F(TextLayoutTest, UnknownFontGivesAnEmptyLayout) {
    TextStyle style = Style();
    style.font = "Nonexistent";
    const auto layout = TextLayout::Make(fonts(), style, "text", {100, 100});
    // An unknown font name is not an error here: the layout has no lines and the measured width is
    // 0.
    EXPECT_EQ(layout.LineCount(), 0);
    EXPECT_EQ(PreferredWidth(fonts(), style, "text"), 0);
}

}  // namespace
}  // namespace nk
