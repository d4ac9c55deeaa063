/*
 * Keeps a clip and its settings for one voice and passes changes on to the world's SoundSystem.
 * Play drops the current voice before it asks the system for a new one, and the handle it stores
 * is what the later volume, pitch, stop and state calls refer to.
 */
#include "framework/sound/AudioSource.h"

#include "engine/scene/World.h"

namespace nk {

SoundSystem* AudioSource::System() const {
    return GetWorld().GetService<SoundSystem>();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves its voice playing.
    if (clip != _clip)
        Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // Stored as well as passed on, so that the next Play starts with it.
    _volume = volume;
    if (SoundSystem* system = System())
        system->SetVolume(_voice, volume);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    if (SoundSystem* system = System())
        system->SetPitch(_voice, pitch);
}

void AudioSource::Play(double delaySeconds) {
    Stop();
    SoundSystem* system = System();
    if (!system || !_clip)
        return;
    _voice = system->Play(_clip,
                          {.volume = _volume, .pitch = _pitch, .loop = _loop, .delaySeconds = delaySeconds});
}

void AudioSource::Stop() {
    if (SoundSystem* system = System())
        system->Stop(_voice);
    _voice = {};
}

bool AudioSource::IsPlaying() const {
    const SoundSystem* system = System();
    return system && system->IsPlaying(_voice);
}

bool AudioSource::HasStarted() const {
    const SoundSystem* system = System();
    return system && system->HasStarted(_voice);
}

}  // namespace nk
