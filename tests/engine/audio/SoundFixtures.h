#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nk::testing {

/// Whether the sox command is there to make Ogg fixtures with.
inline bool HaveSox() {
    return std::system("command -v sox >/dev/null 2>&1") == 0;
}

/// An Ogg Vorbis file made by sox from a synth description such as
/// "synth 0.3 sine 440", read back as bytes. Nothing when sox fails.
inline std::optional<std::vector<uint8_t>> SynthesizeOgg(const std::filesystem::path& folder, int sampleRate,
                                                         int channels, const std::string& synth) {
    const std::filesystem::path file = folder / "fixture.ogg";
    const std::string command = "sox -n -r " + std::to_string(sampleRate) + " -c " +
                                std::to_string(channels) + " '" + file.string() + "' " + synth +
                                " 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    // The game's sounds carry their own extension; the bytes are what matter.
    const std::filesystem::path renamed = folder / "fixture.nka";
    std::filesystem::rename(file, renamed);
    std::ifstream in(renamed, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

/// A mono sine wave as 16-bit samples.
inline std::vector<int16_t> Sine(double hertz, double seconds, int sampleRate, double amplitude = 0.5) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * sampleRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        double phase = 2 * std::numbers::pi * hertz * static_cast<double>(i) / sampleRate;
        samples[i] = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(phase)));
    }
    return samples;
}

/// The frequency of a roughly periodic signal, from its upward zero crossings.
template <typename Sample>
double ZeroCrossingHertz(std::span<const Sample> samples, int stride, int sampleRate) {
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = stride; i < samples.size(); i += stride) {
        if (samples[i - stride] < 0 && samples[i] >= 0) {
            if (crossings == 0) {
                first = i;
            }
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2) {
        return 0;
    }
    double seconds = static_cast<double>((last - first) / stride) / sampleRate;
    return (crossings - 1) / seconds;
}

}  // namespace nk::testing
