#pragma once

#include "engine/audio/AudioDevice.h"

#include <map>
#include <optional>
#include <vector>

namespace nk {

/// The sound device when there is no sound: it plays nothing but keeps every
/// source's state and moves it on by the time given to Update, at the source's
/// pitch, so that clips end, queues drain and loops wrap as on real hardware.
class NullAudioDevice final : public AudioDevice {
public:
    /// What a source was last told, for tests and tools.
    struct SourceSettings {
        float volume = 1;
        float pitch = 1;
        float pan = 0;
        bool looping = false;
        SourceState state = SourceState::Stopped;
        size_t queued = 0;
    };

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
    void SetMasterVolume(float volume) override { _masterVolume = volume; }

    void Update(double seconds) override;

    std::optional<SourceSettings> Settings(AudioSourceId source) const;
    float MasterVolume() const { return _masterVolume; }
    size_t SourceCount() const { return _sources.size(); }
    std::vector<AudioSourceId> Sources() const;
    size_t BufferCount() const { return _bufferSeconds.size(); }

private:
    struct Source {
        SourceSettings settings;
        std::vector<AudioBufferId> queue;
        bool attached = false;  // one buffer set with SetBuffer, rather than a queue
        size_t current = 0;     // index of the buffer playing; queue.size() once all are done
        double offset = 0;      // seconds into the current buffer
    };

    Source* Find(AudioSourceId source);
    double BufferSeconds(AudioBufferId buffer) const;
    void Advance(Source& source, double seconds);

    std::map<AudioBufferId, double> _bufferSeconds;
    std::map<AudioSourceId, Source> _sources;
    uint32_t _nextId = 1;
    float _masterVolume = 1;
};

}  // namespace nk
