/*
 * Adds the cutscene staging actions to the registry, each with Action as its base and its class
 * name as the registered name.
 */
#include "actors/story/presentation/RegisterPresentation.h"

#include "actors/actions/RegisterActions.h"
#include "actors/story/presentation/PresentationActions.h"
#include "engine/scene/Registry.h"

namespace nk {

void RegisterPresentation() {
    // This brings in Action, which every entry below names as its base, so it has to stay first.
    // No entry names another one as its base, so their order among themselves is free.
    RegisterActions();
    Registry::Add<ActionCameraZoom, Action>("ActionCameraZoom");
    Registry::Add<ActionCameraUnzoom, Action>("ActionCameraUnzoom");
    Registry::Add<ActionPlayAnimation, Action>("ActionPlayAnimation");
    Registry::Add<ActionAnimatorState, Action>("ActionAnimatorState");
    Registry::Add<ActionAddAnimationPrefix, Action>("ActionAddAnimationPrefix");
    Registry::Add<ActionPlaySound, Action>("ActionPlaySound");
    Registry::Add<ActionPlaySoundLooping, Action>("ActionPlaySoundLooping");
    Registry::Add<ActionStopLoopingSound, Action>("ActionStopLoopingSound");
    Registry::Add<ActionPlayMusic, Action>("ActionPlayMusic");
    Registry::Add<ActionParticleSystem, Action>("ActionParticleSystem");
    Registry::Add<ActionToggle, Action>("ActionToggle");
    Registry::Add<ActionSetSpeed, Action>("ActionSetSpeed");
    Registry::Add<ActionDisableUsable, Action>("ActionDisableUsable");
}

}  // namespace nk
