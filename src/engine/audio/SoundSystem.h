#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace nk {

struct PlayOptions {
    float volume = 1;
    float pitch = 1;
    /// -1 left .. 1 right.
    float pan = 0;
    bool loop = false;
    /// Real seconds to wait before the voice starts.
    double delaySeconds = 0;
};

/// Names a voice. A handle outlives its voice: once the voice has ended the
/// handle reads as dead and every call with it does nothing, even after the
/// voice's slot has been reused. A default handle is always dead.
struct VoiceHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const VoiceHandle&) const = default;
};

/// Plays clips on a sound device, from the main thread. Voices start in the
/// Update after their delay has elapsed (a delay of 0: the next Update), and
/// all voices that start in one Update start on the same sample, so music
/// stems played together stay in step (mute a stem with volume 0 rather than
/// stopping it). Streamed clips are decoded a quarter second at a time as
/// Update is called. Time is the real time given to Update: sound does not
/// slow down with the game.
class SoundSystem {
public:
    static constexpr int kDefaultVoices = 32;
    static constexpr double kStreamBufferSeconds = 0.25;
    static constexpr int kStreamBuffers = 4;

    explicit SoundSystem(AudioDevice& device, int maxVoices = kDefaultVoices);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    /// Queues a voice for `clip`. A null clip (a broken file, already logged)
    /// gives a dead handle; so does a full voice table (logged).
    VoiceHandle Play(std::shared_ptr<const AudioClip> clip, const PlayOptions& options = {});
    void Stop(VoiceHandle voice);
    void StopAll();
    void SetVolume(VoiceHandle voice, float volume);
    void SetPitch(VoiceHandle voice, float pitch);
    void SetPan(VoiceHandle voice, float pan);
    /// A paused voice holds its place; a waiting one stops counting its delay.
    void SetPaused(VoiceHandle voice, bool paused);

    /// True from Play until the voice ends, while it waits, sounds or is paused.
    bool IsPlaying(VoiceHandle voice) const;
    /// Whether its delay is over and it has begun to sound.
    bool HasStarted(VoiceHandle voice) const;
    /// Seconds into the clip (wrapping when looping); 0 while waiting or dead.
    double Position(VoiceHandle voice) const;
    int LiveVoices() const;

    void SetMasterVolume(float volume);

    /// Moves sound on by `realDeltaSeconds`: ends finished voices, starts those
    /// whose delay has elapsed and feeds the streams.
    void Update(double realDeltaSeconds);

private:
    struct Voice {
        uint32_t generation = 1;
        bool live = false;
        bool started = false;
        bool paused = false;
        std::shared_ptr<const AudioClip> clip;
        PlayOptions options;
        double delayLeft = 0;
        AudioSourceId source = 0;
        // Streams only.
        std::unique_ptr<AudioDecoder> decoder;
        bool decoderDone = false;
        std::vector<AudioBufferId> streamBuffers;
        std::deque<int64_t> queuedFrames;
        int64_t framesUnqueued = 0;
        std::vector<int16_t> scratch;
    };
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        AudioBufferId buffer = 0;
    };

    Voice* Find(VoiceHandle handle);
    const Voice* Find(VoiceHandle handle) const;
    bool Start(Voice& voice);
    bool StartStream(Voice& voice);
    /// Decodes the next piece of a stream into the voice's scratch; the frames decoded.
    int64_t Decode(Voice& voice);
    static PcmView Decoded(const Voice& voice, int64_t frames);
    void FeedStream(Voice& voice);
    bool HasEnded(Voice& voice);
    void Release(Voice& voice);
    AudioBufferId BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void DropUnusedBuffers();

    AudioDevice& _device;
    std::vector<Voice> _voices;
    std::unordered_map<const AudioClip*, CachedBuffer> _buffers;
};

}  // namespace nk
