#pragma once

#include "engine/app/SceneLoader.h"
#include "engine/scene/World.h"

namespace nk::testing {

/// One frame as the engine runs it as far as scene loads are concerned: finished builds
/// join the world, start hooks run, loads complete, then updates and the frame's end.
inline void RunLoaderFrame(World& world, SceneLoader& loader, double seconds) {
    loader.BuildFinished();
    world.BeginFrame(seconds);
    world.RunStarts();
    loader.CompleteBuilt();
    world.RunUpdates();
    world.EndFrame();
}

}  // namespace nk::testing
