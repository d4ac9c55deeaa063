#include "game/language/LangFixture.h"

#include "framework/language/Cultures.h"
#include "framework/language/TextFitter.h"

#include "engine/render/text/Font.h"
#include "engine/render/text/TextLayout.h"
#include "engine/render/text/Utf8.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/RegisterWidgets.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UiContext.h"

#include <filesystem>
#include <memory>

namespace nk::testing {
namespace {

using Builder = TextFitter::AsiaTextBuilder;
constexpr float kUnmeasured = 10;  // every character of an empty glyph map is this wide

std::string Broken(TextFitter::ITextBuilder& builder, std::u32string_view text, float length) {
    builder.Init({}, kUnmeasured);
    for (char32_t c : text)
        builder.Add(c);
    return builder.Make(length) ? EncodeUtf8(builder.ToString()) : "(refused)";
}

TEST(AsiaTextBuilder, KeepsClosingMarksOffLineStartsAndOpeningMarksOffLineEnds) {
    struct Case {
        std::u32string text;
        const char* lines;
    };
    // Three characters fill a line of 30.
    const Case cases[] = {
        {U"あいう。えお", "あいう。\nえお\n"},      // a full stop may not start a line
        {U"あい「うえお", "あい\n「うえお\n"},      // an opening bracket may not end one
        {U"あいうえ", "あいうえ\n"},                // a lone last character joins the line above
        {U"あいうえお「", "あいう\nえお「\n"},      // the last line's end stays as it is
        {U"\"\"\"\"\"\"\"", "\"\"\"\n\"\"\"\"\n"},  // in both lists: the passes end, nothing is lost
        {U"あ。。。。。", "あ。。。。。\n"},        // a line emptied by the rules is dropped
    };
    const LineBreakRules rules = LineBreakRulesOf("ja-JP");
    for (const Case& c : cases) {
        Builder builder(rules.noStart, rules.noEnd);
        EXPECT_EQ(Broken(builder, c.text, 30), c.lines) << EncodeUtf8(c.text);
    }
}

TEST(TextBuilders, RefuseALineLengthOfZeroAndTheWordBuilderABlanklessFont) {
    const LineBreakRules rules = LineBreakRulesOf("ja-JP");
    Builder asian(rules.noStart, rules.noEnd);
    EXPECT_EQ(Broken(asian, U"あいう", 0), "(refused)");
    TextFitter::TextBuilder blankless;
    EXPECT_EQ(Broken(blankless, U"two words", 50), "(refused)");

    TextFitter::TextBuilder words;
    words.Init({{U' ', 3}}, kUnmeasured);
    for (char32_t c : std::u32string_view(U"two words"))
        words.Add(c);
    EXPECT_FALSE(words.Make(0));
    ASSERT_TRUE(words.Make(50));
    EXPECT_EQ(EncodeUtf8(words.ToString()), "two words");
}

TEST(TextBuilders, ASecondBlankInARowIsRefusedAndTheWidthIsTheWidestLine) {
    TextFitter::TextBuilder words;
    words.Init({{U' ', 3}}, kUnmeasured);
    int refused = 0;
    for (char32_t c : std::u32string_view(U"aa  bbbb cc dddddd e"))
        refused += words.Add(c) ? 1 : 0;
    EXPECT_EQ(refused, 1);
    const auto fitted = words.Make(60);
    ASSERT_TRUE(fitted);
    const std::string text = EncodeUtf8(words.ToString());
    EXPECT_EQ(fitted->lineCount, int(std::count(text.begin(), text.end(), '\n')) + 1);
    std::string squeezed = text;
    std::erase_if(squeezed, [](char c) { return c == ' ' || c == '\n'; });
    EXPECT_EQ(squeezed, "aabbbbccdddddde");

    const LineBreakRules rules = LineBreakRulesOf("ja-JP");
    Builder asian(rules.noStart, rules.noEnd);
    asian.Init({}, kUnmeasured);
    for (char32_t c : std::u32string_view(U"あいうえおか"))
        asian.Add(c);
    EXPECT_EQ(asian.Make(30)->width, 30 + 30);  // widest line plus the bubble's margin
}

/// A bubble text with the game's real fonts, in a world with the language workbooks.
class BubbleTest : public LangTest {
protected:
    static constexpr std::pair<const char*, const char*> kFonts[] = {
        {"Comfortaa-Bold", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
        {"wqy-microhei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"}};
    static constexpr float kFontSize = 24;

    void SetUp() override {
        for (const auto& [name, path] : kFonts) {
            if (!std::filesystem::exists(path))
                GTEST_SKIP() << "the font package of " << name << " is not installed";
            fonts.AddFile(name, path);
        }
        fonts.SetDefaultFallbacks({"wqy-microhei"});
        ui.fonts = &fonts;
        RegisterWidgets();
        WriteLang("zh-CHS", {{"Texts", {{"gui_play", "开始"}}}});
    }

    /// A bubble in `culture` showing `shown`, fitted once.
    TextFitter& Bubble(const std::string& culture, const std::string& shown, bool onlyAsian = false) {
        LangManager& lang = Started();
        lang.ChangeLanguage(culture);
        Object& object = world.CreateObject("Bubble");
        object.AddComponent<RectTransform>();
        text = object.AddComponent<Text>();
        text->SetFont(lang.CurrentFont());
        text->SetFontSize(kFontSize);
        text->SetText(shown);
        layout = object.AddComponent<LayoutElement>();
        TextFitter* fitter = object.AddComponent<TextFitter>();
        fitter->onlyAsian = onlyAsian;
        fitted = fitter->Init();
        return *fitter;
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::string all = text->GetText();
        for (size_t start = 0; start < all.size();) {
            size_t end = std::min(all.find('\n', start), all.size());
            lines.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    static std::u32string Squeezed(std::string_view utf8) {
        std::u32string code = DecodeUtf8(utf8);
        std::erase_if(code, [](char32_t c) { return c == U' ' || c == U'\n'; });
        return code;
    }

    FontLibrary fonts;
    UiContext ui{world};
    Text* text = nullptr;
    LayoutElement* layout = nullptr;
    bool fitted = false;
};

TEST_F(BubbleTest, GermanAndJapaneseSentencesFitByTheRealFontsMetrics) {
    struct Case {
        const char* culture;
        const char* sentence;
        float margin;  // the fitter's width over its widest line
    };
    const Case cases[] = {
        {"de-DE",
         "Guten Morgen! Die Kulissen für die Westernszene stehen schon, aber der Regisseur will unbedingt "
         "noch einen Kaffee mit viel Milch, bevor gedreht wird.",
         0},
        {"de-DE", "Donaudampfschifffahrtsgesellschaftskapitän sucht Schauspielerin.", 0},
        {"ja-JP",
         "おはようございます！西部劇のセットはもう準備できていますが、監督は撮影の前に「ミルクたっぷりのコー"
         "ヒー」"
         "をどうしても飲みたいそうです。",
         30},
        {"ja-JP", "ネルカさん、ポップコーンをお願いします。急いでね！", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        TextFitter& fitter = Bubble(c.culture, c.sentence);
        ASSERT_TRUE(fitted);
        const std::vector<std::string> lines = Lines();
        const TextStyle style = text->Style();
        float widest = 0;
        int drawn = 0;
        for (const std::string& line : lines) {
            if (line.empty())
                continue;  // the East-Asian text ends in a line break
            ++drawn;
            const float measured = PreferredWidth(fonts, style, line);
            EXPECT_LE(measured, layout->preferredWidth + 0.01f) << line;
            widest = std::max(widest, measured);
        }
        // The bubble lays the text out at its width into exactly the fitted lines.
        const TextLayout laid =
            TextLayout::Make(fonts, style, text->GetText(), Vec2(layout->preferredWidth, 0));
        EXPECT_FALSE(laid.Clipped());
        int laidLines = 0;
        for (const TextLine& line : laid.Lines())
            laidLines += line.codePointCount > 0 ? 1 : 0;
        EXPECT_EQ(laidLines, drawn);
        // The fitter's own measure is the real one, and a long sentence is not one long line.
        EXPECT_NEAR(fitter.width - c.margin, widest, 0.05f * widest);
        if (std::string_view(c.sentence).size() > 100) {
            EXPECT_GE(drawn, 3);
        }
        EXPECT_EQ(Squeezed(text->GetText()), Squeezed(c.sentence));
        world.DestroyNow(text->GetObject());
    }
}

TEST_F(BubbleTest, PreferredHeightsFollowTheCulturesLineHeights) {
    struct Case {
        const char* culture;
        const char* shown;
        int lines;
        float height;
    };
    const float f = kFontSize;
    const Case cases[] = {
        {"en-US", "Hello", 1, f},
        {"en-US", "Popcorn for the stars, please.", 3, 3.2f * f},
        {"en-US", "Two hot coffees!", 2, 2 * f},
        {"en-US", "Popcorn for the stars, please, and hurry up.", 4, 4.4f * f},
        {"ja-JP", "はい、どうぞ", 2, 2.5f * f + 4},
        {"ja-JP", "ポップコーンをお願いします。", 4, 5 * f + 12},
        {"zh-CHS", "请给我爆米花", 2, 2 * f + 4},
        {"ja-JP", "はい", 1, 1.25f * f},
        {"zh-CHS", "好", 1, f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Bubble(c.culture, c.shown);
        ASSERT_TRUE(fitted);
        int lines = 0;
        for (const std::string& line : Lines())
            lines += line.empty() ? 0 : 1;
        EXPECT_EQ(lines, c.lines);
        EXPECT_FLOAT_EQ(layout->preferredHeight, c.height);
        EXPECT_GE(layout->preferredWidth, float(TextFitter::MIN_BUBBLE_WIDTH));
        world.DestroyNow(text->GetObject());
    }
}

TEST_F(BubbleTest, OnlyAsianFittersLeaveOtherCulturesAlone) {
    const std::string shown = "A long line that nobody should break for this bubble at all";
    TextFitter& fitter = Bubble("en-US", shown, true);
    EXPECT_FALSE(fitted);
    EXPECT_EQ(text->GetText(), shown);
    EXPECT_EQ(layout->preferredWidth, -1);
    EXPECT_EQ(fitter.width, 0);
}

TEST_F(BubbleTest, ADoubledBlankIsDroppedWithTheMissingCharacterError) {
    Bubble("en-US", "Two  blanks");
    ASSERT_TRUE(fitted);
    EXPECT_TRUE(log.Has({"Can't find character ' '"}));
    EXPECT_EQ(text->GetText(), "Two blanks");
}

}  // namespace
}  // namespace nk::testing
