#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSystem.h"
#include "engine/scene/Component.h"

#include <memory>

namespace nk {

/// The voice of one object of the older audio manager. It plays a clip with a volume,
/// a pan and a pitch on the world's sound system and can tell how far the clip has
/// got, which the manager's panel shows. Settings reach a playing voice at once, apart
/// from the looping flag, which holds from the next Play. Without a sound system
/// nothing plays and IsPlaying stays false; the voice stops when the component goes.
class LegacyAudioSource final : public Component {
public:
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    /// Replaces the clip (null clears it); a voice of the old clip stops.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    float Volume() const { return _options.volume; }
    void SetVolume(float volume);
    /// -1 full left, 0 centre, 1 full right.
    float Pan() const { return _options.pan; }
    void SetPan(float pan);
    float Pitch() const { return _options.pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _options.loop; }
    void SetLoop(bool loop) { _options.loop = loop; }

    /// Starts the clip from its beginning, stopping the voice that plays now. Nothing
    /// starts without a clip.
    void Play();
    void Stop();
    /// True from Play until the voice ends or is stopped.
    bool IsPlaying() const;
    /// Seconds into the clip (wrapping when looping); 0 when nothing plays.
    double Time() const;

protected:
    void OnDestroy() override { Stop(); }

private:
    SoundSystem* System() const;

    std::shared_ptr<const AudioClip> _clip;
    PlayOptions _options;
    VoiceHandle _voice;
};

}  // namespace nk
