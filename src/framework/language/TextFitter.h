#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nk {

class Text;
class LayoutElement;

/// Breaks the text of a speech bubble (or of a plain UI text) into lines of balanced
/// length and sizes the bubble's layout to the result, so that a bubble is about as
/// wide as it is tall instead of one long line. Characters are measured with the real
/// advances of the text's font; alphabetic languages break between words, Japanese
/// and Chinese between characters, keeping closing marks off the start of a line and
/// opening marks off its end.
///
/// The bubble calls Init each time it shows a text and then reads the layout element's
/// preferred size; a fitter marked `isUI` fits to `pixelLength`, leaves the layout alone
/// and fits its own text when it starts.
class TextFitter final : public Component {
public:
    static constexpr int MIN_BUBBLE_WIDTH = 45;

    /// Width-to-height factor of the chosen line length.
    float ratio = 1;
    /// Fit to the fixed `pixelLength` and leave the layout element alone.
    bool isUI = false;
    /// Fit only in the East-Asian cultures; other texts stay as they are.
    bool onlyAsian = false;
    /// Line length, in layout units, used with `isUI`.
    int pixelLength = 0;
    /// Result: the width of the fitted text.
    float width = 0;

    /// Advance widths by character, in layout units.
    using GlyphWidths = std::unordered_map<char32_t, float>;

    /// What a builder made of its text.
    struct Fitted {
        float width = 0;
        int lineCount = 0;
    };

    /// A run of characters up to and including the separator that ends it.
    struct Word {
        int characters = 0;
        float length = 0;
        std::u32string text;

        /// Appends the character; a character without a width counts as `fontSize`.
        void Add(char32_t c, const GlyphWidths& glyphs, float fontSize);
    };

    /// Words that share a line of the word builder.
    struct Line {
        std::vector<Word> words;

        float GetLength() const;
        void AddToStart(Word word) { words.insert(words.begin(), std::move(word)); }
        void Append(const Line& other) { words.insert(words.end(), other.words.begin(), other.words.end()); }
        /// The words' texts, blanks trimmed at both ends.
        std::u32string ToString() const;
    };

    /// A line breaker: it takes the text's characters one by one, then makes its lines.
    class ITextBuilder {
    public:
        virtual ~ITextBuilder() = default;
        virtual void Init(const GlyphWidths& glyphs, float fontSize) = 0;
        /// Takes one character; returns the reason when it refuses it (it is then dropped).
        virtual std::optional<std::string> Add(char32_t c) = 0;
        /// Breaks the text at about `lineLength`. Nothing, with a logged error, when the
        /// length or the font's measures can't make lines.
        virtual std::optional<Fitted> Make(float lineLength) = 0;
        /// The broken text.
        virtual std::u32string ToString() const = 0;
    };

    /// Breaks alphabetic text between words: it gathers words into chunks about as
    /// long as the longest word, fills lines with chunks, then evens the lines out.
    class TextBuilder final : public ITextBuilder {
    public:
        void Init(const GlyphWidths& glyphs, float fontSize) override;
        /// A blank or zero-width space ends the word being built; one that comes with no
        /// word being built (a second blank in a row) is refused.
        std::optional<std::string> Add(char32_t c) override;
        /// Refuses a length of 0 or less, and a font without a width for the blank.
        std::optional<Fitted> Make(float lineLength) override;
        /// The lines joined by line feeds.
        std::u32string ToString() const override;

    private:
        std::vector<Line> Chunks(std::vector<Word> words) const;
        void FillLines(std::vector<Line> chunks);
        void Improve(float space);

        std::vector<Word> _words;
        std::vector<Line> _lines;
        std::optional<Word> _tempWord;
        GlyphWidths _glyphs;
        float _fontSize = 0;
        float _maxLength = 0;
    };

    /// Breaks Japanese and Chinese text between characters under the culture's rules of
    /// which characters may not start and which may not end a line.
    class AsiaTextBuilder final : public ITextBuilder {
    public:
        AsiaTextBuilder(std::u32string nonStartChars, std::u32string nonEndChars);

        void Init(const GlyphWidths& glyphs, float fontSize) override;
        std::optional<std::string> Add(char32_t c) override;
        /// Refuses a length of 0 or less. The rule passes are capped, so characters that
        /// are in both lists can't move back and forth for ever; empty lines are dropped
        /// and the last line's end is left as it is.
        std::optional<Fitted> Make(float lineLength) override;
        /// Every line followed by a line feed, the last one too.
        std::u32string ToString() const override;

    private:
        float Width(char32_t c) const;
        float Width(const std::u32string& line) const;
        bool ApplyRules();

        std::u32string _nonStartChars;
        std::u32string _nonEndChars;
        std::u32string _chars;
        GlyphWidths _charWidths;
        float _fontSize = 0;
        std::vector<std::u32string> _lines;
    };

    /// Measures the text's font at its drawn size and fits the current text. Returns
    /// false, changing nothing, when there is no text to fit or it can't be fitted.
    bool Init();
    /// Fits the current text with the measured widths in the current culture. Returns
    /// false and leaves text and layout unchanged when the text is empty, when the
    /// builder refuses the line length or the font lacks a blank, or (with `onlyAsian`)
    /// when the culture is not East-Asian.
    bool Split();

    static void Describe(Schema<TextFitter>& schema);

protected:
    void OnStart() override;

private:
    float MeasuredWidth(char32_t c);
    void SetPreferredSize(std::string_view culture, int lineCount);

    Ref<Text> _text;
    Ref<LayoutElement> _layoutElement;
    float _fontSize = 0;
    float _scaleFactor = 1;
    GlyphWidths _charWidths;  // characters no font covers are left out
};

}  // namespace nk
