#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nk::content {

/// A sound effect described as text (an .sfx file). One instruction a line, '#'
/// starts a comment:
///
///   peak -4                      loudness of the finished effect in dBFS (below 0; default -3)
///   synth 0.04 sine 1800-900     starts a segment: sox synth arguments, duration first
///   silence 0.05                 starts a segment of silence lasting this many seconds
///   fade 0 0.04 0.03             an effect applied to the current segment, in the order written:
///                                fade gain lowpass highpass bandpass tremolo reverb echo pad bend vol
///
/// Segments play one after another. The whole effect must last at most two seconds.
struct SoundRecipe {
    double peakDb = -3;
    std::vector<std::vector<std::string>> segments;  ///< Each: "synth ..." or "silence" plus its effects.
};

/// Reads an effect recipe. Throws nk::LoadError naming the file and line for an
/// unknown instruction, a bad number, a loud or missing peak, an effect before any
/// segment, or a total length over the limit.
SoundRecipe ParseSoundRecipe(std::string_view text, std::string_view file);

/// The sox command lines that make the effect as a WAV file: one per segment into the
/// scratch folder, then one that joins and normalises them into wav.
std::vector<std::vector<std::string>> SoundCommands(const SoundRecipe& recipe,
                                                    const std::filesystem::path& scratch,
                                                    const std::filesystem::path& wav);

}  // namespace nk::content
