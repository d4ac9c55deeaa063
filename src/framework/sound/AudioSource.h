#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSystem.h"
#include "engine/scene/Component.h"

#include <memory>

namespace nk {

/// One voice of the world's sound system tied to a scene object: it holds a clip and
/// the settings to play it with, and knows whether its voice still lives. Volume and
/// pitch reach a playing voice at once; the looping flag applies to the next Play.
/// The voice stops when the component goes. Without a sound system (the engine runs
/// silent) nothing ever plays and IsPlaying stays false.
class AudioSource final : public Component {
public:
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    /// Replaces the clip; a voice of the old clip stops.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    /// Starts the clip from its beginning after `delaySeconds` of real time, stopping
    /// the voice that plays now. Nothing starts without a clip.
    void Play(double delaySeconds = 0);
    /// Stops the voice, also one still waiting for its delay.
    void Stop();
    /// True from Play until the voice ends or is stopped, while it waits for its delay too.
    bool IsPlaying() const;
    /// Whether the voice has begun to sound (its delay is over).
    bool HasStarted() const;

protected:
    void OnDestroy() override { Stop(); }

private:
    SoundSystem* System() const;

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    VoiceHandle _voice;
};

/// Marks the object that hears the game's sound. The mixer has no positions, so it
/// only matters that exactly one is kept (see PersistentAudioListener).
class AudioListener final : public Component {};

}  // namespace nk
