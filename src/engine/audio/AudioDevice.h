#pragma once

#include <cstdint>
#include <span>

namespace nk {

/// A sound buffer on the device; 0 is no buffer.
using AudioBufferId = uint32_t;
/// A playing voice on the device; 0 is no source.
using AudioSourceId = uint32_t;

/// Interleaved signed 16-bit samples, one or two channels.
struct PcmView {
    std::span<const int16_t> samples;
    int channels = 1;
    int sampleRate = 0;

    int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0; }
};

enum class SourceState : uint8_t { Stopped, Playing, Paused };

/// The engine's view of the sound hardware: buffers of samples, and sources that
/// play one buffer or a queue of them. The real back end mixes with the system's
/// audio library; the null back end only keeps the state and advances it by the
/// time handed to Update, so game logic runs the same without sound. All calls
/// come from the main thread. Calls with an unknown id do nothing.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// A new buffer holding a copy of the samples; 0 (logged) when the device refuses.
    virtual AudioBufferId CreateBuffer(PcmView pcm) = 0;
    /// Replaces a buffer's samples; the buffer must not be attached to a source.
    virtual bool FillBuffer(AudioBufferId buffer, PcmView pcm) = 0;
    virtual void DestroyBuffer(AudioBufferId buffer) = 0;

    /// A new stopped source at volume 1, pitch 1, centre pan; 0 (logged) when none is left.
    virtual AudioSourceId CreateSource() = 0;
    /// Stops the source and releases it with whatever is attached or queued.
    virtual void DestroySource(AudioSourceId source) = 0;

    /// Attaches one buffer to play (0 detaches), replacing any queue. Stops the source.
    virtual void SetBuffer(AudioSourceId source, AudioBufferId buffer) = 0;
    /// Appends a buffer to the source's queue, for streaming.
    virtual void QueueBuffer(AudioSourceId source, AudioBufferId buffer) = 0;
    /// How many queued buffers have been played through and may be unqueued.
    virtual int ProcessedBuffers(AudioSourceId source) = 0;
    /// Removes the oldest processed buffer from the queue; 0 when none is processed.
    virtual AudioBufferId UnqueueBuffer(AudioSourceId source) = 0;

    /// Gain, 0 silent, 1 as recorded.
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    /// Playback speed and so frequency: 2 plays twice as fast, an octave higher. Must be > 0.
    virtual void SetPitch(AudioSourceId source, float pitch) = 0;
    /// -1 full left, 0 centre, 1 full right.
    virtual void SetPan(AudioSourceId source, float pan) = 0;
    /// A looping source with one buffer plays it over and over; a looping
    /// queue is not meaningful (streams loop in their decoder).
    virtual void SetLooping(AudioSourceId source, bool looping) = 0;

    /// Starts the sources on the same mixed sample, so that they run in step.
    /// A paused source resumes; a playing one restarts from the beginning.
    virtual void Play(std::span<const AudioSourceId> sources) = 0;
    void Play(AudioSourceId source) { Play(std::span(&source, 1)); }
    /// Stops and rewinds; every queued buffer then counts as processed.
    virtual void Stop(AudioSourceId source) = 0;
    virtual void Pause(AudioSourceId source) = 0;

    virtual SourceState State(AudioSourceId source) = 0;
    bool IsPlaying(AudioSourceId source) { return State(source) == SourceState::Playing; }
    /// Seconds into the attached buffer, or into the queue counted from its
    /// first buffer still queued (processed or not).
    virtual double PlayPosition(AudioSourceId source) = 0;

    /// Overall gain applied to every source.
    virtual void SetMasterVolume(float volume) = 0;

    /// Real seconds since the last call. The null device moves its sources on by
    /// it; a real device plays by its own clock and ignores it.
    virtual void Update(double seconds) { (void)seconds; }
};

}  // namespace nk
