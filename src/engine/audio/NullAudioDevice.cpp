/*
 * Simulates playback by arithmetic: a buffer is kept as its length in seconds, and a source as a
 * list of buffer ids, an index into it and an offset. Update runs Advance on the playing sources,
 * and ProcessedBuffers, PlayPosition and State read what it left. A source holds either one buffer
 * from SetBuffer or a queue from QueueBuffer, and the queue calls ignore the first kind. Buffers
 * and sources draw ids from one counter that starts at 1, which leaves 0 to mean none.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>
#include <numeric>

namespace nk {

AudioBufferId NullAudioDevice::CreateBuffer(PcmView pcm) {
    AudioBufferId id = _nextId++;
    _bufferSeconds[id] = pcm.Seconds();
    return id;
}

bool NullAudioDevice::FillBuffer(AudioBufferId buffer, PcmView pcm) {
    auto found = _bufferSeconds.find(buffer);
    if (found == _bufferSeconds.end()) {
        return false;
    }
    found->second = pcm.Seconds();
    return true;
}

void NullAudioDevice::DestroyBuffer(AudioBufferId buffer) {
    _bufferSeconds.erase(buffer);
}

AudioSourceId NullAudioDevice::CreateSource() {
    AudioSourceId id = _nextId++;
    _sources[id] = Source{};
    return id;
}

void NullAudioDevice::DestroySource(AudioSourceId source) {
    _sources.erase(source);
}

NullAudioDevice::Source* NullAudioDevice::Find(AudioSourceId source) {
    auto found = _sources.find(source);
    return found == _sources.end() ? nullptr : &found->second;
}

// An unknown or destroyed buffer counts as 0 seconds, so Advance steps over it without using up
// time.
double NullAudioDevice::BufferSeconds(AudioBufferId buffer) const {
    auto found = _bufferSeconds.find(buffer);
    return found == _bufferSeconds.end() ? 0 : found->second;
}

void NullAudioDevice::SetBuffer(AudioSourceId id, AudioBufferId buffer) {
    // Only the settings carry over into the fresh Source; the old queue, index and offset go.
    // Buffer 0 leaves the source empty and unattached, ready for QueueBuffer.
    if (Source* source = Find(id)) {
        *source = Source{.settings = source->settings};
        source->settings.state = SourceState::Stopped;
        source->attached = buffer != 0;
        if (buffer != 0) {
            source->queue.push_back(buffer);
        }
        source->settings.queued = source->queue.size();
    }
}

void NullAudioDevice::QueueBuffer(AudioSourceId id, AudioBufferId buffer) {
    Source* source = Find(id);
    if (!source || buffer == 0 || source->attached) {
        return;
    }
    source->queue.push_back(buffer);
    source->settings.queued = source->queue.size();
}

int NullAudioDevice::ProcessedBuffers(AudioSourceId id) {
    Source* source = Find(id);
    // The index of the current buffer is also the number of buffers played to the end.
    return source && !source->attached ? static_cast<int>(source->current) : 0;
}

AudioBufferId NullAudioDevice::UnqueueBuffer(AudioSourceId id) {
    Source* source = Find(id);
    if (!source || source->attached || source->current == 0) {
        return 0;
    }
    AudioBufferId buffer = source->queue.front();
    source->queue.erase(source->queue.begin());
    // The index follows its buffer as the queue shifts: with {5, 6, 7} and current 2, removing 5
    // leaves {6, 7} and current 1, still buffer 7.
    --source->current;
    source->settings.queued = source->queue.size();
    return buffer;
}

void NullAudioDevice::SetVolume(AudioSourceId id, float volume) {
    if (Source* source = Find(id)) {
        source->settings.volume = volume;
    }
}

void NullAudioDevice::SetPitch(AudioSourceId id, float pitch) {
    if (Source* source = Find(id)) {
        source->settings.pitch = pitch;
    }
}

void NullAudioDevice::SetPan(AudioSourceId id, float pan) {
    if (Source* source = Find(id)) {
        source->settings.pan = pan;
    }
}

void NullAudioDevice::SetLooping(AudioSourceId id, bool looping) {
    if (Source* source = Find(id)) {
        source->settings.looping = looping;
    }
}

void NullAudioDevice::Play(std::span<const AudioSourceId> ids) {
    for (AudioSourceId id : ids) {
        Source* source = Find(id);
        if (!source) {
            continue;
        }
        // A paused source resumes where it was; a playing or stopped one starts again from the
        // front.
        if (source->settings.state != SourceState::Paused) {
            source->current = 0;
            source->offset = 0;
        }
        source->settings.state = source->queue.empty() ? SourceState::Stopped : SourceState::Playing;
    }
}

void NullAudioDevice::Stop(AudioSourceId id) {
    if (Source* source = Find(id)) {
        source->settings.state = SourceState::Stopped;
        // Stopping a queue marks all its buffers as processed, so that the caller can unqueue
        // them.
        source->current = source->attached ? 0 : source->queue.size();
        source->offset = 0;
    }
}

void NullAudioDevice::Pause(AudioSourceId id) {
    Source* source = Find(id);
    if (source && source->settings.state == SourceState::Playing) {
        source->settings.state = SourceState::Paused;
    }
}

SourceState NullAudioDevice::State(AudioSourceId id) {
    Source* source = Find(id);
    return source ? source->settings.state : SourceState::Stopped;
}

double NullAudioDevice::PlayPosition(AudioSourceId id) {
    Source* source = Find(id);
    if (!source || source->settings.state == SourceState::Stopped) {
        return 0;
    }
    // Counts from the front of the queue, so the result falls by a buffer's length when that
    // buffer is unqueued.
    double before = std::accumulate(source->queue.begin(), source->queue.begin() + source->current, 0.0,
                                    [this](double sum, AudioBufferId b) { return sum + BufferSeconds(b); });
    return before + source->offset;
}

void NullAudioDevice::Advance(Source& source, double seconds) {
    // Pitch scales time: 0.5 seconds at pitch 2 uses up 1 second of sound.
    double remaining = seconds * source.settings.pitch;
    while (remaining > 0 && source.current < source.queue.size()) {
        double length = BufferSeconds(source.queue[source.current]);
        double left = length - source.offset;
        if (remaining < left) {
            source.offset += remaining;
            return;
        }
        remaining -= left;
        source.offset = 0;
        // Whole loops are dropped at once: at offset 0.3 of a 0.4 second buffer with 1.0 to go,
        // 0.9 is left after the end, and fmod makes that 0.1. The length check keeps an empty
        // buffer from looping forever.
        if (source.attached && source.settings.looping && length > 0) {
            remaining = std::fmod(remaining, length);
            continue;
        }
        ++source.current;
    }
    if (source.current >= source.queue.size()) {
        source.settings.state = SourceState::Stopped;
        // A finished queue keeps its index at the end, so its buffers still read as processed; an
        // attached buffer goes back to its start.
        if (source.attached) {
            source.current = 0;
        }
    }
}

void NullAudioDevice::Update(double seconds) {
    for (auto& [id, source] : _sources) {
        if (source.settings.state == SourceState::Playing) {
            Advance(source, seconds);
        }
    }
}

std::vector<AudioSourceId> NullAudioDevice::Sources() const {
    std::vector<AudioSourceId> ids;
    for (const auto& [id, source] : _sources) {
        ids.push_back(id);
    }
    return ids;
}

std::optional<NullAudioDevice::SourceSettings> NullAudioDevice::Settings(AudioSourceId id) const {
    auto found = _sources.find(id);
    return found == _sources.end() ? std::nullopt : std::optional(found->second.settings);
}

}  // namespace nk
