#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace nk {

/// Reads Ogg Vorbis audio from bytes in memory, a piece at a time, as 16-bit
/// samples. Used whole for short clips and piece by piece for music streams.
class AudioDecoder {
public:
    /// Opens the bytes. On a broken or unsupported file (more than two channels)
    /// logs an error naming `name` and returns null.
    static std::unique_ptr<AudioDecoder> Open(std::string name,
                                              std::shared_ptr<const std::vector<uint8_t>> bytes);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    /// The length in frames as the file states it.
    int64_t Frames() const { return _frames; }

    /// Decodes into `out` (whole frames; its size a multiple of Channels()).
    /// Returns the frames written: fewer than fit only at the end of the file,
    /// 0 past the end. A decode error is logged once and reads as the end.
    int64_t Read(std::span<int16_t> out);
    /// Goes back to the first frame; false (logged) if the file can't seek.
    bool Rewind();

private:
    struct State;
    explicit AudioDecoder(std::unique_ptr<State> state);

    std::unique_ptr<State> _state;
    int _channels = 0;
    int _sampleRate = 0;
    int64_t _frames = 0;
};

/// A sound ready to play: either decoded to samples (effects, voices), or kept
/// as encoded bytes that each playing voice decodes as it goes (music). Clips
/// are shared and immutable.
class AudioClip {
public:
    enum class Mode : uint8_t { Decode, Stream };

    /// Reads an Ogg Vorbis file (the game's ".nka" files). On a broken file logs
    /// an error naming `name` and returns null; a null clip plays nothing.
    static std::shared_ptr<const AudioClip> FromOgg(std::string name, std::vector<uint8_t> bytes,
                                                    Mode mode = Mode::Decode);
    /// A clip of samples made in memory; interleaved when stereo.
    static std::shared_ptr<const AudioClip> FromPcm(std::string name, std::vector<int16_t> samples,
                                                    int channels, int sampleRate);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    int64_t Frames() const { return _frames; }
    double Seconds() const { return _sampleRate > 0 ? static_cast<double>(_frames) / _sampleRate : 0; }
    bool IsStreamed() const { return _encoded != nullptr; }

    /// The decoded samples; empty for a streamed clip.
    PcmView Pcm() const { return {_samples, _channels, _sampleRate}; }
    /// A decoder positioned at the start; null for a clip that isn't streamed.
    std::unique_ptr<AudioDecoder> OpenStream() const;

private:
    AudioClip() = default;

    std::string _name;
    int _channels = 0;
    int _sampleRate = 0;
    int64_t _frames = 0;
    std::vector<int16_t> _samples;
    std::shared_ptr<const std::vector<uint8_t>> _encoded;
};

}  // namespace nk
