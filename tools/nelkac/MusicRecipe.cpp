// Turns a tune written in ABC notation into a looping Ogg Vorbis track:
// abc2midi makes MIDI, fluidsynth renders it with a General MIDI sound font,
// sox folds the release tail back onto the start (so the loop is seamless)
// and normalises it, oggenc encodes it.

#include <fmt/format.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "nelkac/Diagnostic.h"
#include "nelkac/Midi.h"
#include "nelkac/Recipes.h"
#include "nelkac/Tools.h"

namespace nk::content {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPeakDb = "-1";
constexpr const char* kSynthGain = "0.6";
// The longest release tail that is folded back onto the loop's start, in seconds.
constexpr const char* kMaxTailSeconds = "5";
constexpr std::string_view kNoLoopDirective = "% nelkac: no-loop";

// abc2midi reports faults on its output and still exits with 0; every "Error" or
// "Warning" line fails the build, with the line of the tune when it names one.
void RejectAbcComplaints(const std::string& output, const std::string& file) {
    static const std::regex kLocated(R"(line-char (\d+)-\d+\s*:\s*(.*))");
    std::vector<Diagnostic> problems;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("Error") == std::string::npos && line.find("Warning") == std::string::npos) {
            continue;
        }
        std::smatch match;
        if (std::regex_search(line, match, kLocated)) {
            const std::string kind = line.find("Error") < line.find("Warning") ? "error" : "warning";
            problems.push_back(
                {file, std::stoi(match[1]), fmt::format("abc2midi {}: {}", kind, match[2].str())});
        } else {
            problems.push_back({file, 0, "abc2midi: " + line});
        }
    }
    if (!problems.empty()) {
        throw BuildFailure(std::move(problems));
    }
}

// abc2midi ends each track a few ticks after the music; the loop is the tune's
// length rounded down to a sixteenth note.
double LoopSeconds(const MidiTiming& timing) {
    const uint64_t sixteenth = std::max<uint64_t>(1, timing.ticksPerQuarter / 4);
    return timing.SecondsAt(timing.endTick / sixteenth * sixteenth);
}

int CountTunes(const std::string& text) {
    static const std::regex kTuneStart(R"((^|\n)X:)");
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), kTuneStart), std::sregex_iterator()));
}

void FoldTail(const fs::path& rendered, double seconds, const fs::path& scratch, const fs::path& made,
              const fs::path& source) {
    const std::string samples = fmt::format("{}s", std::lround(seconds * kSampleRate));
    const fs::path body = scratch / "body.wav";
    const fs::path tail = scratch / "tail.wav";
    RunTool({"sox", rendered.string(), body.string(), "trim", "0", samples}, source);
    RunTool({"sox", rendered.string(), tail.string(), "trim", samples, kMaxTailSeconds}, source);
    RunTool({"sox", "-m", "-v", "1", body.string(), "-v", "1", tail.string(), made.string(), "gain", "-n",
             kPeakDb},
            source);
}

}  // namespace

void BuildMusic(const Job& job, const RecipeContext& context) {
    const fs::path& input = job.inputs.front();
    const std::string file = input.string();
    const std::string text = ReadFileText(input);
    if (CountTunes(text) != 1) {
        throw BuildFailure(Diagnostic{file, 0, "a music file holds exactly one tune (one X: line)"});
    }

    const fs::path midi = context.scratch / "tune.mid";
    RejectAbcComplaints(RunTool({"abc2midi", file, "-o", midi.string()}, input), file);
    const std::string midiBytes = ReadFileText(midi);
    const std::optional<MidiTiming> timing =
        ReadMidiTiming(std::span(reinterpret_cast<const uint8_t*>(midiBytes.data()), midiBytes.size()));
    const double seconds = timing ? LoopSeconds(*timing) : 0;
    if (seconds <= 0) {
        throw BuildFailure(Diagnostic{file, 0, "abc2midi made no playable music"});
    }

    const fs::path rendered = context.scratch / "rendered.wav";
    RunTool({"fluidsynth", "-n", "-i", "-q", "-g", kSynthGain, "-r", std::to_string(kSampleRate), "-T", "wav",
             "-F", rendered.string(), SoundFont().string(), midi.string()},
            input);

    const fs::path mastered = context.scratch / "mastered.wav";
    if (text.find(kNoLoopDirective) != std::string::npos) {
        RunTool({"sox", rendered.string(), mastered.string(), "reverse", "silence", "1", "0.01", "-70d",
                 "reverse", "gain", "-n", kPeakDb},
                input);
    } else {
        FoldTail(rendered, seconds, context.scratch, mastered, input);
    }
    const fs::path made = context.scratch / "music.ogg";
    EncodeOgg(mastered, made, input);
    CommitFile(made, context.output);
}

}  // namespace nk::content
