/*
 * Breaks a text into lines of similar width and, outside UI mode, sizes the layout element around
 * it. Init reads the font size and canvas scale, and Split then measures the characters, picks a
 * builder by culture, feeds it one character at a time and writes the result back to the text.
 * TextBuilder works on whole words and evens out its lines, while AsiaTextBuilder breaks between
 * characters and then applies the rules on line starts and ends. Both depend on the width table,
 * which has to be filled before they are given it.
 */
#include "framework/language/TextFitter.h"

#include "framework/language/Cultures.h"
#include "framework/language/LangManager.h"

#include "engine/base/Log.h"
#include "engine/render/text/Font.h"
#include "engine/render/text/TextLayout.h"
#include "engine/render/text/Utf8.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UiContext.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numeric>

namespace nk {

namespace {

constexpr char32_t kBlank = U' ';
constexpr char32_t kZeroWidthSpace = U'\u200B';
// Lines shorter than this share of the longest take words from the line above.
constexpr float kShortLineShare = 0.4f;
// A word of fewer characters (its separator included) is not left at a line's end.
constexpr int kMinTailCharacters = 2;
// Extra width of an East-Asian bubble over its widest line, in layout units.
constexpr float kAsianWidthPadding = 30;
// Bound on the East-Asian rule passes; a character in both lists would move for ever.
constexpr int kMaxRulePasses = 8;
// Line heights of the preferred height, as multiples of the font size, plus fixed gaps.
constexpr float kJapaneseLineFactor = 1.25f;
constexpr float kAsianLineGap = 4;
constexpr float kWesternLineFactor = 1.2f;

bool IsSeparator(char32_t c) {
    return c == kBlank || c == kZeroWidthSpace;
}

bool IsTrimmed(char32_t c) {
    return c == kBlank || c == U'\t' || c == U'\n' || c == U'\r';
}

std::u32string Trim(std::u32string_view text) {
    size_t start = 0, end = text.size();
    while (start < end && IsTrimmed(text[start])) {
        ++start;
    }
    while (end > start && IsTrimmed(text[end - 1])) {
        --end;
    }
    return std::u32string(text.substr(start, end - start));
}

// A character without a stored width counts as one font size wide, the same value MeasuredWidth
// returns for it, so the builders and Split add up the same widths.
float WidthOf(const TextFitter::GlyphWidths& glyphs, char32_t c, float fontSize) {
    auto found = glyphs.find(c);
    return found != glyphs.end() ? found->second : fontSize;
}

bool Contains(const std::u32string& list, char32_t c) {
    return list.find(c) != std::u32string::npos;
}

// Moves the last word of `from` to the front of `to`.
void MoveLastWord(TextFitter::Line& from, TextFitter::Line& to) {
    to.AddToStart(std::move(from.words.back()));
    from.words.pop_back();
}

// The search starts at the object itself and climbs through its parents, so the closest canvas
// wins.
const Canvas* NearestCanvas(const Object& object) {
    for (const Object* at = &object; at != nullptr; at = at->Parent()) {
        if (const Canvas* canvas = at->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace

// Word and Line.

void TextFitter::Word::Add(char32_t c, const GlyphWidths& glyphs, float fontSize) {
    text += c;
    ++characters;
    length += WidthOf(glyphs, c, fontSize);
}

float TextFitter::Line::GetLength() const {
    float length = 0;
    for (const Word& word : words) {
        length += word.length;
    }
    return length;
}

// Blanks at the ends of a line are dropped here but still count in GetLength. A zero-width space
// is not trimmed and stays in the text.
std::u32string TextFitter::Line::ToString() const {
    std::u32string text;
    for (const Word& word : words) {
        text += word.text;
    }
    return Trim(text);
}

// The word builder.

void TextFitter::TextBuilder::Init(const GlyphWidths& glyphs, float fontSize) {
    _glyphs = glyphs;
    _fontSize = fontSize;
}

// A separator closes the current word and stays in it as its last character, so "ab cd" becomes
// "ab " and a pending "cd". A second separator in a row has no word to close and is refused; the
// caller logs that and goes on, so the extra one disappears.
std::optional<std::string> TextFitter::TextBuilder::Add(char32_t c) {
    if (IsSeparator(c)) {
        if (!_tempWord) {
            return "a separator must follow a word";
        }
        _tempWord->Add(c, _glyphs, _fontSize);
        _words.push_back(std::move(*_tempWord));
        _tempWord.reset();
        return std::nullopt;
    }
    if (!_tempWord) {
        _tempWord = Word{};
    }
    _tempWord->Add(c, _glyphs, _fontSize);
    return std::nullopt;
}

std::vector<TextFitter::Line> TextFitter::TextBuilder::Chunks(std::vector<Word> words) const {
    // The target is the longest word's length (the first such word); the first chunk,
    // when it holds that word, moves the target halfway to its own length.
    float target = 0;
    size_t longest = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i].length > target) {
            target = words[i].length;
            longest = i;
        }
    }
    std::deque<size_t> remaining(words.size());
    std::iota(remaining.begin(), remaining.end(), size_t(0));
    std::vector<Line> chunks;
    while (!remaining.empty()) {
        std::vector<size_t> chunk;
        float length = 0;
        float best = std::numeric_limits<float>::max();
        while (!remaining.empty()) {
            chunk.push_back(remaining.front());
            remaining.pop_front();
            length += words[chunk.back()].length;
            // Words are added while the chunk's length gets nearer to the target. With a target of
            // 60 and words of 20, 25 and 60, the distances are 40, 15 and 45, so the third word is
            // one too many and the chunk ends at 45.
            const float distance = std::abs(target - length);
            if (distance > best) {
                break;
            }
            best = distance;
        }
        // A chunk keeps at least one word and gives back at most one, so each round shortens
        // `remaining` and the loop ends.
        if (chunk.size() >= 2) {
            length -= words[chunk.back()].length;
            remaining.push_front(chunk.back());
            chunk.pop_back();
        }
        // For words of 20, 50 and 30 the target starts at 50 and the first chunk holds 20 and 50.
        // That chunk contains the longest word, so the target becomes (50 + 70) / 2 = 60 for the
        // chunks that follow.
        if (chunks.empty() && std::find(chunk.begin(), chunk.end(), longest) != chunk.end()) {
            target = std::trunc((target + length) / 2);
        }
        Line line;
        for (size_t index : chunk) {
            line.words.push_back(words[index]);
        }
        chunks.push_back(std::move(line));
    }
    return chunks;
}

void TextFitter::TextBuilder::FillLines(std::vector<Line> chunks) {
    size_t next = 0;
    while (next < chunks.size()) {
        Line line;
        // The limit is tested before a chunk is added, so a line may run past it: with a limit of
        // 100, chunks of 45 and 60 share a line of 105. An empty line is below any positive limit,
        // so each line takes at least one chunk and the outer loop moves on.
        while (next < chunks.size() && line.GetLength() < _maxLength) {
            line.Append(chunks[next++]);
        }
        _lines.push_back(std::move(line));
    }
}

// Evens out the lines in four steps, each working on the result of the one before; words only move
// between neighbours, so their order is kept. There must be at least one line, since `count - 1`
// would wrap round on none; Make calls this with two or more.
void TextFitter::TextBuilder::Improve(float space) {
    const size_t count = _lines.size();
    // Short lines take words from the line above, from the bottom up to the third line.
    for (size_t c = count - 1; c >= 2; --c) {
        // With a longest line of 100, a line of 35 is under the 40 limit and takes words until it
        // reaches it or the line above is down to one word.
        while (_lines[c].GetLength() < kShortLineShare * _maxLength && _lines[c - 1].words.size() > 1) {
            MoveLastWord(_lines[c - 1], _lines[c]);
        }
    }
    // Balancing: a line's last word moves down when that brings the two lines closer.
    for (size_t pass = 0; pass < count; ++pass) {
        for (size_t i = 0; i + 1 < count; ++i) {
            if (_lines[i].words.size() < 2) {
                continue;
            }
            const float diff = _lines[i].GetLength() - _lines[i + 1].GetLength();
            const float word = _lines[i].words.back().length;
            // Moving a word shortens one line and lengthens the other, so the difference changes
            // by twice the word, here with the blank added. For lines of 100 and 40, a last word
            // of 20 and a blank of 5, the difference goes from 60 to 10 and the word moves; a word
            // of 70 would give 90 and stays.
            if (std::abs(diff - 2 * word - 2 * space) < std::abs(diff)) {
                MoveLastWord(_lines[i], _lines[i + 1]);
            }
        }
    }
    // Tails: a word of a single character goes down to the next line.
    for (size_t i = 0; i + 1 < count; ++i) {
        if (_lines[i].words.size() > 1 && _lines[i].words.back().characters < kMinTailCharacters) {
            MoveLastWord(_lines[i], _lines[i + 1]);
        }
    }
    // One merge of a line into its neighbour, where that evens the three lines out.
    for (size_t i = 2; i < _lines.size(); ++i) {
        const float p = _lines[i - 2].GetLength();
        const float q = _lines[i - 1].GetLength();
        const float r = _lines[i].GetLength();
        // Compares the first line with the second as it is and with the third joined to it. For
        // 100, 50 and 30 with a blank of 5, the gap shrinks from 50 to 15, so the last two lines
        // merge.
        if (std::abs(p - q) > std::abs(p - q - r - space)) {
            _lines[i - 1].Append(_lines[i]);
            _lines.erase(_lines.begin() + ptrdiff_t(i));
            break;
        }
        // The mirror case: the first two lines merge when together they come closer to the third.
        if (std::abs(r - q) > std::abs(r - q - p - space)) {
            _lines[i - 2].Append(_lines[i - 1]);
            _lines.erase(_lines.begin() + ptrdiff_t(i - 1));
            break;
        }
    }
}

std::optional<TextFitter::Fitted> TextFitter::TextBuilder::Make(float lineLength) {
    // FillLines would never finish with a limit of zero or less, because no line could take a
    // chunk. Written as a negation, the test also refuses NaN.
    if (!(lineLength > 0)) {
        Log::Error("TextFitter: a line length of {} can't make lines", lineLength);
        return std::nullopt;
    }
    auto blank = _glyphs.find(kBlank);
    // Split measures the blank beforehand for this lookup. MeasuredWidth stores no width for a
    // character the font lacks, so such a font ends here.
    if (blank == _glyphs.end()) {
        Log::Error("TextFitter: the font has no width for the blank");
        return std::nullopt;
    }
    _maxLength = lineLength;
    // The last word has no separator behind it to close it, so it is still pending and has to be
    // added now.
    if (_tempWord) {
        _words.push_back(std::move(*_tempWord));
        _tempWord.reset();
    }
    std::vector<Word> words;
    std::copy_if(_words.begin(), _words.end(), std::back_inserter(words),
                 [](const Word& word) { return word.characters > 0; });
    _lines.clear();
    FillLines(Chunks(std::move(words)));
    // Lines may have run past the limit, so it is raised to the longest one; Improve then judges
    // short lines against the real longest line.
    for (const Line& line : _lines) {
        _maxLength = std::max(_maxLength, line.GetLength());
    }
    if (_lines.size() >= 2) {
        Improve(blank->second);
    }
    Fitted fitted{0, int(_lines.size())};
    for (const Line& line : _lines) {
        fitted.width = std::max(fitted.width, line.GetLength());
    }
    return fitted;
}

std::u32string TextFitter::TextBuilder::ToString() const {
    std::u32string text;
    for (size_t i = 0; i < _lines.size(); ++i) {
        if (i > 0) {
            text += U'\n';
        }
        text += _lines[i].ToString();
    }
    return text;
}

// The character builder.

TextFitter::AsiaTextBuilder::AsiaTextBuilder(std::u32string nonStartChars, std::u32string nonEndChars)
    : _nonStartChars(std::move(nonStartChars)), _nonEndChars(std::move(nonEndChars)) {}

void TextFitter::AsiaTextBuilder::Init(const GlyphWidths& glyphs, float fontSize) {
    _charWidths = glyphs;
    _fontSize = fontSize;
}

std::optional<std::string> TextFitter::AsiaTextBuilder::Add(char32_t c) {
    _chars += c;
    return std::nullopt;
}

float TextFitter::AsiaTextBuilder::Width(char32_t c) const {
    return WidthOf(_charWidths, c, _fontSize);
}

float TextFitter::AsiaTextBuilder::Width(const std::u32string& line) const {
    float sum = 0;
    for (char32_t c : line) {
        sum += Width(c);
    }
    return sum;
}

// Makes one pass over the lines, moving at most one character out of each end of a line, and tells
// whether anything moved so that Make can repeat it. If "(" may not end a line, "ab(" and "cd"
// become "ab" and "(cd".
bool TextFitter::AsiaTextBuilder::ApplyRules() {
    // Lines can become empty when the start rule takes their only character. They go before the
    // pass, so that characters move to a real neighbour.
    std::erase_if(_lines, [](const std::u32string& line) { return line.empty(); });
    bool moved = false;
    for (size_t i = 0; i < _lines.size(); ++i) {
        std::u32string& line = _lines[i];
        // The last line has no next line to take its end.
        if (i + 1 < _lines.size() && line.size() > 1 && Contains(_nonEndChars, line.back())) {
            _lines[i + 1].insert(_lines[i + 1].begin(), line.back());
            line.pop_back();
            moved = true;
        }
        if (i >= 1 && !line.empty() && Contains(_nonStartChars, line.front())) {
            _lines[i - 1].push_back(line.front());
            line.erase(line.begin());
            moved = true;
        }
    }
    return moved;
}

std::optional<TextFitter::Fitted> TextFitter::AsiaTextBuilder::Make(float lineLength) {
    if (!(lineLength > 0)) {
        Log::Error("TextFitter: a line length of {} can't make lines", lineLength);
        return std::nullopt;
    }
    _lines.clear();
    std::u32string line;
    float sum = 0;
    for (char32_t c : _chars) {
        line += c;
        sum += Width(c);
        // The character that reaches the limit still belongs to the line. With a limit of 50 and
        // characters 20 wide, a line closes at three characters and a width of 60.
        if (sum >= lineLength) {
            _lines.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is cleared before the next line
            // is collected.
            line.clear();
            sum = 0;
        }
    }
    if (!line.empty()) {
        _lines.push_back(std::move(line));
    }
    // A single leftover character joins the line above: seven characters in lines of three give 3
    // and 4 instead of 3, 3 and 1.
    if (_lines.size() >= 2 && _lines.back().size() == 1) {
        _lines[_lines.size() - 2] += _lines.back();
        _lines.pop_back();
    }
    for (int pass = 0; pass < kMaxRulePasses && ApplyRules(); ++pass) {
    }
    // The last pass may itself have emptied a line, which would otherwise count towards the line
    // count and the height.
    std::erase_if(_lines, [](const std::u32string& kept) { return kept.empty(); });
    Fitted fitted{0, int(_lines.size())};
    for (const std::u32string& kept : _lines) {
        fitted.width = std::max(fitted.width, Width(kept));
    }
    fitted.width += kAsianWidthPadding;
    return fitted;
}

// Each line, the last one included, ends with a line break, whereas TextBuilder puts breaks only
// between lines.
std::u32string TextFitter::AsiaTextBuilder::ToString() const {
    std::u32string text;
    for (const std::u32string& line : _lines) {
        text += line;
        text += U'\n';
    }
    return text;
}

// The fitter.

void TextFitter::Describe(Schema<TextFitter>& schema) {
    schema.Field("ratio", &TextFitter::ratio)
        .Field("isUI", &TextFitter::isUI)
        .Field("onlyAsian", &TextFitter::onlyAsian)
        .Field("pixelLength", &TextFitter::pixelLength);
}

void TextFitter::OnStart() {
    // Outside UI mode nothing is fitted at the start; the text is fitted when Init is called.
    if (isUI) {
        Init();
    }
}

bool TextFitter::Init() {
    Text* text = GetComponent<Text>();
    if (text == nullptr) {
        Log::Warning("TextFitter on '{}' has no text to fit", GetObject().Name());
        return false;
    }
    _text = Ref<Text>(text);
    _fontSize = text->FontSize();
    const Canvas* canvas = NearestCanvas(GetObject());
    _scaleFactor = canvas ? canvas->ScaleFactor() : 1;
    // The stored widths belong to one font, size and scale, all of which may have changed since
    // the last fit.
    _charWidths.clear();
    _layoutElement = Ref<LayoutElement>(GetComponent<LayoutElement>());
    return Split();
}

// Measures a character once and keeps its width in layout units. A character that no font in the
// chain covers is not stored and counts as one font size.
float TextFitter::MeasuredWidth(char32_t c) {
    if (auto found = _charWidths.find(c); found != _charWidths.end()) {
        return found->second;
    }
    const FontLibrary* fonts = UiContext::Of(GetWorld()).fonts;
    const std::string& font = _text->Font();
    bool covered = false;
    if (fonts != nullptr) {
        for (const Font* face : fonts->Chain(font)) {
            covered = covered || face->Covers(c);
        }
    }
    if (!covered) {
        Log::Info("Fallback, assuming default value for '{}' equal to fontsize",
                  EncodeUtf8(std::u32string(1, c)));
        return _fontSize;
    }
    // The glyph is measured at a whole pixel size and scaled back. A size of 15 at scale 1.5 is
    // 22.5, measured at 22; an advance of 11 there becomes about 7.33 units.
    const float scaledSize = std::trunc(_fontSize * _scaleFactor);
    const float advance = CodePointAdvance(*fonts, font, c, scaledSize) / _scaleFactor;
    _charWidths.emplace(c, advance);
    return advance;
}

// Returns false and leaves the text as it was when there is no text, nothing but blanks, a culture
// that onlyAsian rules out, or a builder that can't make lines.
bool TextFitter::Split() {
    Text* text = _text.Get();
    if (text == nullptr) {
        return false;
    }
    const std::u32string characters = Trim(DecodeUtf8(text->GetText()));
    if (characters.empty()) {
        return false;
    }
    const LangManager* lang = LangManager::Instance();
    const std::string culture = lang ? lang->CurrentLanguage() : std::string(kDefaultCulture);
    std::unique_ptr<ITextBuilder> builder;
    if (IsEastAsianCulture(culture)) {
        LineBreakRules rules = LineBreakRulesOf(culture);
        builder = std::make_unique<AsiaTextBuilder>(std::move(rules.noStart), std::move(rules.noEnd));
    } else if (onlyAsian) {
        return false;
    } else {
        builder = std::make_unique<TextBuilder>();
    }

    float total = 0;
    for (char32_t c : characters) {
        // This loop also fills the width table that the builder receives below, so it has to come
        // before Init.
        total += MeasuredWidth(c);
    }
    if (!IsEastAsianCulture(culture)) {
        MeasuredWidth(kBlank);  // the word builder spaces its lines by it
    }
    builder->Init(_charWidths, _fontSize);
    for (char32_t c : characters) {
        if (std::optional<std::string> refusal = builder->Add(c)) {
            Log::Error("TextFitter: {}", *refusal);
            Log::Error("Can't find character '{}'", EncodeUtf8(std::u32string(1, c)));
        }
    }

    // Outside UI mode the line length is chosen so that the block's width is about `ratio` times
    // its height, leaving line gaps aside. With a ratio of 2, a total of 1000 and a size of 20, it
    // is the root of 40000, so 200: five lines of 200 make a block 100 high.
    const float lineLength = isUI ? float(pixelLength) : std::ceil(std::sqrt(ratio * total * _fontSize));
    const std::optional<Fitted> fitted = builder->Make(lineLength);
    if (!fitted) {
        return false;
    }
    width = fitted->width;
    text->SetText(EncodeUtf8(builder->ToString()));
    if (!isUI) {
        SetPreferredSize(culture, fitted->lineCount);
    }
    return true;
}

// The height depends on the culture. For three lines at size 20, Japanese gives 75 + 12 - 4 = 83
// and the other East-Asian cultures 3 * 24 - 4 = 68.
void TextFitter::SetPreferredSize(std::string_view culture, int lineCount) {
    LayoutElement* layout = _layoutElement.Get();
    if (layout == nullptr) {
        return;
    }
    const float n = float(lineCount);
    const float f = _fontSize;
    if (culture == "ja-JP") {
        layout->preferredHeight = kJapaneseLineFactor * f * n + kAsianLineGap * n - kAsianLineGap;
    } else if (IsEastAsianCulture(culture)) {
        layout->preferredHeight = n * (f + kAsianLineGap) - kAsianLineGap;
    } else {
        // All lines but two count with the larger factor: three lines at size 20 give 24 + 40 =
        // 64, and two give 40. Without the check, a single line would give -1 here and a height of
        // 16 instead of 20.
        const float tall = lineCount > 1 ? n - 2 : 0;
        layout->preferredHeight = kWesternLineFactor * f * tall + (n - tall) * f;
    }
    // Split has already set the broken text, so the preferred width is that of the fitted lines.
    layout->preferredWidth = std::max(_text->PreferredWidth(), float(MIN_BUBBLE_WIDTH));
}

}  // namespace nk
