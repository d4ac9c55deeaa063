#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nk::content {

/// Runs an external program for the recipe working on sourceFile and returns its
/// output. Throws BuildFailure naming the source, the command and what the program
/// printed when it cannot start or exits with a non-zero status.
std::string RunTool(const std::vector<std::string>& arguments, const std::filesystem::path& sourceFile);

/// The sound font music is rendered with. Throws std::runtime_error when no
/// known place has it.
const std::filesystem::path& SoundFont();

/// Encodes a WAV file as Ogg Vorbis into the output, with a fixed stream serial
/// number so the same input gives the same bytes.
void EncodeOgg(const std::filesystem::path& wav, const std::filesystem::path& made,
               const std::filesystem::path& sourceFile);

/// Sample rate of every rendered sound, in hertz.
constexpr int kSampleRate = 44100;

}  // namespace nk::content
