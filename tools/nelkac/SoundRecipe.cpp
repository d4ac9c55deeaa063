/*
 * Turns a text description of a sound effect into an Ogg file by way of sox. Parser checks the
 * text line by line and gathers each segment as a ready list of sox words, SoundCommands wraps
 * those lists into full command lines, and BuildSound runs them in order, encodes the joined WAV
 * and commits it. Lines depend on those before them: an effect belongs to the latest segment, and
 * durations add up across segments.
 */
#include "nelkac/SoundRecipe.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>
#include <set>
#include <sstream>

#include "engine/base/Error.h"
#include "nelkac/Recipes.h"
#include "nelkac/Tools.h"

namespace nk::content {

namespace fs = std::filesystem;

namespace {

constexpr double kMaxSeconds = 2.0;
constexpr double kQuietestPeakDb = -30;

const std::set<std::string, std::less<>> kEffects = {
    "fade", "gain", "lowpass", "highpass", "bandpass", "tremolo", "reverb", "echo", "pad", "bend", "vol"};

// Accepts the text only if all of it is a number: "0.04" parses, while "1800-900" stops after 1800
// and gives nullopt.
std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Arguments go to sox as they are; keeping them to plain characters keeps a typo
// from turning into an option of sox's own.
bool IsPlainArgument(std::string_view word) {
    // A leading dash is let through only for numbers, so "-4" passes and "-n" is refused.
    if (word.starts_with('-') && !ParseNumber(word)) {
        return false;
    }
    return word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.+-:%") ==
           std::string_view::npos;
}

std::vector<std::string> Words(std::string_view line) {
    std::istringstream stream{std::string(line)};
    std::vector<std::string> words;
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

class Parser {
public:
    explicit Parser(std::string_view file) : _file(file) {}

    void Line(std::string_view text, int line) {
        _line = line;
        // Without a '#', find returns npos and substr keeps the whole line. A line holding only a
        // comment yields no words and is skipped.
        const std::vector<std::string> words = Words(text.substr(0, text.find('#')));
        if (words.empty()) {
            return;
        }
        for (const std::string& word : words) {
            if (!IsPlainArgument(word)) {
                Fail(fmt::format("'{}' is not a plain argument", word));
            }
        }
        const std::string& keyword = words.front();
        if (keyword == "peak") {
            Peak(words);
        } else if (keyword == "synth" || keyword == "silence") {
            StartSegment(words);
        } else if (kEffects.contains(keyword)) {
            if (_recipe.segments.empty()) {
                Fail(fmt::format("'{}' comes before any synth or silence line", keyword));
            }
            // reverb is the exception because sox has defaults for all of its settings.
            if (words.size() < 2 && keyword != "reverb") {
                Fail(fmt::format("'{}' needs arguments", keyword));
            }
            // Effects are appended to the segment's own words, since sox reads one flat chain:
            // "synth 0.04 sine 1800-900" followed by "fade 0 0.04 0.03" becomes a single list of
            // eight words.
            auto& segment = _recipe.segments.back();
            segment.insert(segment.end(), words.begin(), words.end());
        } else {
            Fail(fmt::format("unknown instruction '{}'", keyword));
        }
    }

    SoundRecipe Finish() {
        if (_recipe.segments.empty()) {
            throw LoadError(std::string(_file), "no synth line: the effect would be empty");
        }
        // Moves the recipe out, so the parser is spent after this call.
        return std::move(_recipe);
    }

private:
    void Peak(const std::vector<std::string>& words) {
        // A wrong word count and a malformed number both end as nullopt and share one message. The
        // range includes -30 but not 0.
        const std::optional<double> peak = words.size() == 2 ? ParseNumber(words[1]) : std::nullopt;
        if (!peak || *peak >= 0 || *peak < kQuietestPeakDb) {
            Fail(
                fmt::format("peak takes one level in dBFS from {} up to (not including) 0", kQuietestPeakDb));
        }
        _recipe.peakDb = *peak;
    }

    void StartSegment(const std::vector<std::string>& words) {
        const std::optional<double> seconds = words.size() >= 2 ? ParseNumber(words[1]) : std::nullopt;
        if (!seconds || *seconds <= 0) {
            Fail(fmt::format("{} needs a duration in seconds first", words[0]));
        }
        // The sum runs over synth and silence lines alike: 1.5 followed by 0.6 gives 2.1 and is
        // refused at the second line.
        _total += *seconds;
        if (_total > kMaxSeconds) {
            Fail(fmt::format("the effect would last {:.2f} s, more than {} s", _total, kMaxSeconds));
        }
        if (words[0] == "silence") {
            if (words.size() != 2) {
                Fail("silence takes only a duration");
            }
            // The segment's input is sox's endless null source, so trimming it from 0 for the
            // given time leaves exactly that much silence.
            _recipe.segments.push_back({"trim", "0", words[1]});
        } else {
            _recipe.segments.push_back(words);
        }
    }

    // Being noreturn, it lets callers use an optional's value straight after the check that calls
    // it.
    [[noreturn]] void Fail(const std::string& message) const {
        throw LoadError(std::string(_file), _line, message);
    }

    // Borrowed from the caller, whose string must outlive the parser.
    std::string_view _file;
    int _line = 0;
    double _total = 0;
    SoundRecipe _recipe;
};

}  // namespace

SoundRecipe ParseSoundRecipe(std::string_view text, std::string_view file) {
    Parser parser(file);
    int line = 1;
    size_t start = 0;
    // Lines count from 1, blank ones included, so messages match an editor. A last line without a
    // newline is still parsed, because end falls back to the text's size.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        parser.Line(text.substr(start, end - start), line++);
        start = end + 1;
    }
    return parser.Finish();
}

// With two segments this gives three commands: one each for segment0.wav and segment1.wav, then
// "sox segment0.wav segment1.wav <wav> gain -n -3", with full paths and the default peak. The join
// must come last, as it reads the files the others write.
std::vector<std::vector<std::string>> SoundCommands(const SoundRecipe& recipe, const fs::path& scratch,
                                                    const fs::path& wav) {
    std::vector<std::vector<std::string>> commands;
    std::vector<std::string> join = {"sox"};
    for (size_t i = 0; i < recipe.segments.size(); ++i) {
        const std::string segment = (scratch / fmt::format("segment{}.wav", i)).string();
        std::vector<std::string> command = {"sox", "-n", "-r",   std::to_string(kSampleRate), "-c", "1",
                                            "-b",  "16", segment};
        command.insert(command.end(), recipe.segments[i].begin(), recipe.segments[i].end());
        // Brings the segment back to one channel whatever its effects did; sox joins only inputs
        // with equal channel counts.
        command.insert(command.end(), {"channels", "1"});
        commands.push_back(std::move(command));
        join.push_back(segment);
    }
    // After the output file, "-n" is an option of gain, which normalises the peak to the level
    // that follows. Levels are set on the joined sound, so segments keep their loudness relative
    // to each other.
    join.insert(join.end(), {wav.string(), "gain", "-n", fmt::format("{}", recipe.peakDb)});
    commands.push_back(std::move(join));
    return commands;
}

void BuildSound(const Job& job, const RecipeContext& context) {
    const fs::path& input = job.inputs.front();
    const SoundRecipe recipe = ParseSoundRecipe(ReadFileText(input), input.string());
    const fs::path wav = context.scratch / "effect.wav";
    // RunTool throws when a command fails, so later steps never see a missing or partial file, and
    // nothing is committed.
    for (const auto& command : SoundCommands(recipe, context.scratch, wav)) {
        RunTool(command, input);
    }
    const fs::path made = context.scratch / "effect.ogg";
    EncodeOgg(wav, made, input);
    CommitFile(made, context.output);
}

}  // namespace nk::content
