/*
 * Adds the audio manager and its voice component to the engine's registry, each under its own
 * class name.
 */
#include "framework/sound/legacy/RegisterLegacyAudio.h"

#include "framework/sound/legacy/AudioManager.h"
#include "framework/sound/legacy/LegacyAudioSource.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterLegacyAudio() {
    Registry::Add<AudioManager>("AudioManager");
    Registry::Add<LegacyAudioSource>("LegacyAudioSource");
}

}  // namespace nk
