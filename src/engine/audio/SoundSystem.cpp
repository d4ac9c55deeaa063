/*
 * Keeps a fixed table of voices and drives a sound device from it. Play only fills a free slot;
 * Update later moves the device on, feeds and ends the running voices, and starts the waiting ones
 * through Start. A whole clip plays from a device buffer shared through _buffers, while a streamed
 * clip gets its own small buffers, which FeedStream refills in turn. Release is the one way a
 * voice ends, and it changes the slot's generation so that old handles stop matching. The device
 * is held by reference and used in the destructor, so it must outlive this object.
 */
#include "engine/audio/SoundSystem.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace nk {

namespace {

constexpr float kMinPitch = 1.0f / 64;
constexpr float kMaxPitch = 64;

float CleanVolume(float volume) {
    // The finite test comes first because max and clamp would let a NaN through.
    return std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
}
float CleanPitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
}
float CleanPan(float pan) {
    return std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
}

}  // namespace

// The table never grows afterwards, so a slot number stays valid as an index; a count below 1
// becomes 1.
SoundSystem::SoundSystem(AudioDevice& device, int maxVoices)
    : _device(device), _voices(static_cast<size_t>(std::max(maxVoices, 1))) {}

SoundSystem::~SoundSystem() {
    // Voices go first, so that no source is still using a cached buffer when it is destroyed.
    StopAll();
    for (auto& [clip, cached] : _buffers) {
        _device.DestroyBuffer(cached.buffer);
    }
}

SoundSystem::Voice* SoundSystem::Find(VoiceHandle handle) {
    if (handle.slot >= _voices.size()) {
        return nullptr;
    }
    Voice& voice = _voices[handle.slot];
    // Live slots have a generation of at least 1, so a default handle, with generation 0, never
    // matches.
    return voice.live && voice.generation == handle.generation ? &voice : nullptr;
}

const SoundSystem::Voice* SoundSystem::Find(VoiceHandle handle) const {
    return const_cast<SoundSystem*>(this)->Find(handle);
}

VoiceHandle SoundSystem::Play(std::shared_ptr<const AudioClip> clip, const PlayOptions& options) {
    if (!clip) {
        return {};
    }
    auto free = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.live; });
    if (free == _voices.end()) {
        Log::Warning("sound '{}' not played: all {} voices are busy", clip->Name(), _voices.size());
        return {};
    }
    free->live = true;
    free->clip = std::move(clip);
    free->options = options;
    free->options.volume = CleanVolume(options.volume);
    free->options.pitch = CleanPitch(options.pitch);
    free->options.pan = CleanPan(options.pan);
    // No source exists yet. Update counts this delay down, then Start passes the stored options to
    // the device.
    free->delayLeft = std::isfinite(options.delaySeconds) ? std::max(options.delaySeconds, 0.0) : 0.0;
    return {static_cast<uint32_t>(free - _voices.begin()), free->generation};
}

void SoundSystem::Stop(VoiceHandle handle) {
    if (Voice* voice = Find(handle)) {
        Release(*voice);
    }
}

void SoundSystem::StopAll() {
    for (Voice& voice : _voices) {
        if (voice.live) {
            Release(voice);
        }
    }
}

void SoundSystem::SetVolume(VoiceHandle handle, float volume) {
    if (Voice* voice = Find(handle)) {
        voice->options.volume = CleanVolume(volume);
        // While the voice waits, its source is 0 and the stored option is what counts, since Start
        // applies it.
        _device.SetVolume(voice->source, voice->options.volume);
    }
}

void SoundSystem::SetPitch(VoiceHandle handle, float pitch) {
    if (Voice* voice = Find(handle)) {
        voice->options.pitch = CleanPitch(pitch);
        _device.SetPitch(voice->source, voice->options.pitch);
    }
}

void SoundSystem::SetPan(VoiceHandle handle, float pan) {
    if (Voice* voice = Find(handle)) {
        voice->options.pan = CleanPan(pan);
        _device.SetPan(voice->source, voice->options.pan);
    }
}

void SoundSystem::SetPaused(VoiceHandle handle, bool paused) {
    Voice* voice = Find(handle);
    if (!voice || voice->paused == paused) {
        return;
    }
    voice->paused = paused;
    // A waiting voice has no source to pause; the flag alone stops Update from counting its delay.
    if (voice->source != 0) {
        paused ? _device.Pause(voice->source) : _device.Play(voice->source);
    }
}

bool SoundSystem::IsPlaying(VoiceHandle handle) const {
    return Find(handle) != nullptr;
}

bool SoundSystem::HasStarted(VoiceHandle handle) const {
    const Voice* voice = Find(handle);
    return voice && voice->started;
}

double SoundSystem::Position(VoiceHandle handle) const {
    const Voice* voice = Find(handle);
    if (!voice || voice->source == 0) {
        return 0;
    }
    double seconds = _device.PlayPosition(voice->source);
    if (voice->decoder) {
        // The device only knows the buffers still queued, so the frames already taken off are
        // added. With 36000 frames unqueued at 48000 Hz and 0.1 seconds into the queue, the
        // position is 0.85; in a looping clip of 0.6 seconds that wraps to 0.25.
        seconds += static_cast<double>(voice->framesUnqueued) / voice->clip->SampleRate();
        double length = voice->clip->Seconds();
        if (voice->options.loop && length > 0) {
            seconds = std::fmod(seconds, length);
        }
    }
    return seconds;
}

int SoundSystem::LiveVoices() const {
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.live; }));
}

void SoundSystem::SetMasterVolume(float volume) {
    _device.SetMasterVolume(CleanVolume(volume));
}

void SoundSystem::Update(double realDeltaSeconds) {
    double seconds = std::isfinite(realDeltaSeconds) ? std::max(realDeltaSeconds, 0.0) : 0.0;
    // The device moves first, so the voices below see up-to-date processed counts and states, and
    // a voice started in this call is not moved on by time from before it began.
    _device.Update(seconds);

    std::vector<AudioSourceId> starting;
    for (Voice& voice : _voices) {
        if (!voice.live) {
            continue;
        }
        if (voice.started) {
            // Feeding comes before the end test, because it takes finished buffers off
            // queuedFrames and restarts a source that ran dry.
            if (voice.decoder) {
                FeedStream(voice);
            }
            if (HasEnded(voice)) {
                Release(voice);
            }
            continue;
        }
        if (voice.paused) {
            continue;
        }
        // A delay of 0.05 with steps of 0.016 ends in the fourth Update, at 0.064; the excess is
        // not carried into the clip.
        voice.delayLeft -= seconds;
        if (voice.delayLeft <= 0) {
            if (Start(voice)) {
                starting.push_back(voice.source);
            } else {
                // Start may fail after creating a source or some buffers, and Release frees
                // whatever the voice holds by then.
                Release(voice);
            }
        }
    }
    if (!starting.empty()) {
        // One call for the whole group is what lets the device begin them together.
        _device.Play(starting);
    }
    DropUnusedBuffers();
}

bool SoundSystem::Start(Voice& voice) {
    voice.started = true;
    voice.source = _device.CreateSource();
    if (voice.source == 0) {
        return false;
    }
    _device.SetVolume(voice.source, voice.options.volume);
    _device.SetPitch(voice.source, voice.options.pitch);
    _device.SetPan(voice.source, voice.options.pan);
    if (voice.clip->IsStreamed()) {
        // Looping the source would repeat the queued pieces, not the clip; Decode loops a stream
        // by rewinding.
        _device.SetLooping(voice.source, false);
        return StartStream(voice);
    }
    AudioBufferId buffer = BufferFor(voice.clip);
    if (buffer == 0) {
        return false;
    }
    _device.SetBuffer(voice.source, buffer);
    _device.SetLooping(voice.source, voice.options.loop);
    return true;
}

bool SoundSystem::StartStream(Voice& voice) {
    voice.decoder = voice.clip->OpenStream();
    if (!voice.decoder) {
        return false;
    }
    // At 44100 Hz a piece is 11025 frames, or 22050 samples in stereo, and four of them hold one
    // second of sound.
    const int64_t chunkFrames =
        std::max<int64_t>(1, std::llround(kStreamBufferSeconds * voice.clip->SampleRate()));
    voice.scratch.resize(static_cast<size_t>(chunkFrames * voice.clip->Channels()));
    for (int i = 0; i < kStreamBuffers && !voice.decoderDone; ++i) {
        int64_t frames = Decode(voice);
        if (frames == 0) {
            break;
        }
        AudioBufferId buffer = _device.CreateBuffer(Decoded(voice, frames));
        if (buffer == 0) {
            break;
        }
        // This list owns the buffers until Release, whether or not they are queued at the time.
        voice.streamBuffers.push_back(buffer);
        _device.QueueBuffer(voice.source, buffer);
        voice.queuedFrames.push_back(frames);
    }
    return !voice.queuedFrames.empty();
}

// The view borrows the voice's scratch, so it holds good only until the next Decode.
PcmView SoundSystem::Decoded(const Voice& voice, int64_t frames) {
    const int channels = voice.clip->Channels();
    return {std::span(voice.scratch.data(), static_cast<size_t>(frames * channels)), channels,
            voice.clip->SampleRate()};
}

int64_t SoundSystem::Decode(Voice& voice) {
    const int channels = voice.clip->Channels();
    std::span<int16_t> free(voice.scratch);
    int64_t frames = 0;
    // Keeps reading until the piece is full, so a loop has no gap: with 5000 frames left and room
    // for 12000, the other 7000 come from the start of the clip. Only the last piece of a stream
    // can be short.
    while (!free.empty() && !voice.decoderDone) {
        int64_t got = voice.decoder->Read(free);
        frames += got;
        free = free.subspan(static_cast<size_t>(got * channels));
        if (got == 0) {
            // The end of the file: a looping stream goes round, unless it holds nothing at all.
            bool again =
                voice.options.loop && (frames > 0 || voice.framesUnqueued > 0 || !voice.queuedFrames.empty());
            voice.decoderDone = !again || !voice.decoder->Rewind();
        }
    }
    return frames;
}

void SoundSystem::FeedStream(Voice& voice) {
    for (int processed = _device.ProcessedBuffers(voice.source); processed > 0; --processed) {
        AudioBufferId buffer = _device.UnqueueBuffer(voice.source);
        if (buffer == 0 || voice.queuedFrames.empty()) {
            break;
        }
        // queuedFrames mirrors the device's queue, front to front, so each unqueued buffer must
        // pop one entry.
        voice.framesUnqueued += voice.queuedFrames.front();
        voice.queuedFrames.pop_front();
        if (voice.decoderDone) {
            continue;
        }
        int64_t frames = Decode(voice);
        if (frames > 0 && _device.FillBuffer(buffer, Decoded(voice, frames))) {
            _device.QueueBuffer(voice.source, buffer);
            voice.queuedFrames.push_back(frames);
        }
    }
    // Starved (a long frame): the source ran dry and stopped, so start it again.
    if (!voice.paused && !voice.queuedFrames.empty() && _device.State(voice.source) == SourceState::Stopped) {
        _device.Play(voice.source);
    }
}

bool SoundSystem::HasEnded(Voice& voice) {
    if (voice.paused) {
        return false;
    }
    // A stream that has stopped with pieces still queued is only starved, not over.
    if (voice.decoder && !voice.queuedFrames.empty()) {
        return false;
    }
    return _device.State(voice.source) == SourceState::Stopped;
}

void SoundSystem::Release(Voice& voice) {
    if (voice.source != 0) {
        _device.DestroySource(voice.source);
    }
    for (AudioBufferId buffer : voice.streamBuffers) {
        _device.DestroyBuffer(buffer);
    }
    // Carried across the reset so that old handles stay dead; on overflow it skips 0, which
    // belongs to default handles.
    uint32_t generation = voice.generation + 1;
    voice = Voice{};
    voice.generation = generation == 0 ? 1 : generation;
}

AudioBufferId SoundSystem::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto found = _buffers.find(clip.get());
    if (found != _buffers.end()) {
        // The weak pointer tells whether the clip is still alive without keeping it so.
        if (!found->second.clip.expired()) {
            return found->second.buffer;
        }
        // A new clip at the address of one that is gone.
        _device.DestroyBuffer(found->second.buffer);
        _buffers.erase(found);
    }
    AudioBufferId buffer = _device.CreateBuffer(clip->Pcm());
    if (buffer == 0) {
        Log::Error("sound '{}' could not be loaded into the sound device", clip->Name());
        return 0;
    }
    _buffers.emplace(clip.get(), CachedBuffer{clip, buffer});
    return buffer;
}

void SoundSystem::DropUnusedBuffers() {
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        // A live voice shares ownership of its clip, so a buffer in use is not dropped here.
        if (it->second.clip.expired()) {
            _device.DestroyBuffer(it->second.buffer);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace nk
