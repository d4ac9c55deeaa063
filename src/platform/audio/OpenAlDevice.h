#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nk {

/// The mix a loopback device renders: no speakers, the caller pulls samples.
struct LoopbackFormat {
    int sampleRate = 44100;
    /// 1 or 2.
    int channels = 2;
    /// 32-bit float samples, else 16-bit integers.
    bool floatSamples = true;
};

/// The sound device on the system's OpenAL library: a real output, or a
/// loopback device whose mix is rendered on request (for tests and capture).
/// Mono sources are panned by placing them around the listener; stereo
/// sources by turning their channel angles, where the library supports it.
class OpenAlDevice final : public AudioDevice {
public:
    struct Opened;

    /// Opens the system's default output; on failure gives the reason instead.
    static Opened OpenDefault();
    /// Opens a loopback device mixing in `format`; on failure gives the reason.
    static Opened OpenLoopback(LoopbackFormat format = {});

    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    /// Mixes the next `frames` frames of a loopback device; interleaved samples
    /// in -1..1 (16-bit output is converted). Empty on a real output device.
    std::vector<float> Render(int frames);
    const std::string& Name() const { return _name; }

    AudioBufferId CreateBuffer(PcmView pcm) override;
    bool FillBuffer(AudioBufferId buffer, PcmView pcm) override;
    void DestroyBuffer(AudioBufferId buffer) override;

    AudioSourceId CreateSource() override;
    void DestroySource(AudioSourceId source) override;

    void SetBuffer(AudioSourceId source, AudioBufferId buffer) override;
    void QueueBuffer(AudioSourceId source, AudioBufferId buffer) override;
    int ProcessedBuffers(AudioSourceId source) override;
    AudioBufferId UnqueueBuffer(AudioSourceId source) override;

    void SetVolume(AudioSourceId source, float volume) override;
    void SetPitch(AudioSourceId source, float pitch) override;
    void SetPan(AudioSourceId source, float pan) override;
    void SetLooping(AudioSourceId source, bool looping) override;

    using AudioDevice::Play;
    void Play(std::span<const AudioSourceId> sources) override;
    void Stop(AudioSourceId source) override;
    void Pause(AudioSourceId source) override;

    SourceState State(AudioSourceId source) override;
    double PlayPosition(AudioSourceId source) override;
    void SetMasterVolume(float volume) override;

private:
    struct Handles;

    OpenAlDevice(std::unique_ptr<Handles> handles, std::string name, std::optional<LoopbackFormat> loopback);
    /// Makes this device's context the current one.
    void Bind();

    std::unique_ptr<Handles> _handles;
    std::string _name;
    std::optional<LoopbackFormat> _loopback;
    bool _stereoAngles = false;
};

struct OpenAlDevice::Opened {
    std::unique_ptr<OpenAlDevice> device;
    std::string failure;
};

/// The sound device for the game: the system's output, or, after one warning
/// line saying why, a NullAudioDevice so the game runs on without sound.
std::unique_ptr<AudioDevice> OpenAudioDevice();

}  // namespace nk
