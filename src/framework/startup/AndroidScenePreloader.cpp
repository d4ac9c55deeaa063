/*
 * Sets the frame rate on creation, then on start plays the loading animation and runs a routine
 * that requests the next scene and waits, frame by frame, until the load is done.
 */
#include "framework/startup/AndroidScenePreloader.h"

#include "engine/app/Engine.h"
#include "engine/app/SceneLoader.h"
#include "engine/motion/Animator.h"
#include "engine/scene/World.h"

namespace nk {

void AndroidScenePreloader::Describe(Schema<AndroidScenePreloader>& schema) {
    schema.Field("levelName", &AndroidScenePreloader::levelName).Field("dog", &AndroidScenePreloader::dog);
}

void AndroidScenePreloader::OnCreate() {
    if (auto* engine = GetWorld().GetService<Engine>())
        engine->SetFrameRate(kFrameRate);
}

void AndroidScenePreloader::OnStart() {
    if (Animator* animator = dog.Get())
        animator->Play(kAnimatorState);
    StartLoading();
}

void AndroidScenePreloader::StartLoading() {
    StartRoutine(Load());
}

Routine AndroidScenePreloader::Load() {
    SceneLoader* loader = GetWorld().GetService<SceneLoader>();
    if (!loader)
        co_return;
    // A null result ends the wait at once. The handle is a member, so another StartLoading
    // replaces it for a routine still waiting here too.
    _async = loader->LoadAsync(levelName, LoadMode::Replace);
    // The finished load replaces this scene, and this routine ends with it.
    while (_async && !_async->IsDone())
        co_await NextFrame{};
}

}  // namespace nk
