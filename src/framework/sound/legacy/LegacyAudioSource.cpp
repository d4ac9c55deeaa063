/*
 * Holds the clip, the play options and the handle of the current voice, and passes calls on to the
 * world's sound system, which is looked up anew each time. The setters store their value before
 * that lookup, so it also holds for the next Play when no system is there yet.
 */
#include "framework/sound/legacy/LegacyAudioSource.h"

#include "engine/scene/World.h"

namespace nk {

SoundSystem* LegacyAudioSource::System() const {
    return GetWorld().GetService<SoundSystem>();
}

void LegacyAudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Compared by pointer: setting the clip already held lets its voice play on.
    if (clip != _clip)
        Stop();
    _clip = std::move(clip);
}

void LegacyAudioSource::SetVolume(float volume) {
    _options.volume = volume;
    if (SoundSystem* system = System())
        system->SetVolume(_voice, volume);
}

void LegacyAudioSource::SetPan(float pan) {
    _options.pan = pan;
    if (SoundSystem* system = System())
        system->SetPan(_voice, pan);
}

void LegacyAudioSource::SetPitch(float pitch) {
    _options.pitch = pitch;
    if (SoundSystem* system = System())
        system->SetPitch(_voice, pitch);
}

void LegacyAudioSource::Play() {
    Stop();
    if (SoundSystem* system = System(); system && _clip)
        _voice = system->Play(_clip, _options);
}

void LegacyAudioSource::Stop() {
    // Empties the handle while passing on the old one, so a repeated Stop doesn't name that voice
    // again.
    if (SoundSystem* system = System())
        system->Stop(std::exchange(_voice, {}));
}

bool LegacyAudioSource::IsPlaying() const {
    const SoundSystem* system = System();
    return system && system->IsPlaying(_voice);
}

double LegacyAudioSource::Time() const {
    const SoundSystem* system = System();
    return system ? system->Position(_voice) : 0;
}

}  // namespace nk
