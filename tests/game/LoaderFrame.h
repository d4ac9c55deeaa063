#pragma once

#include "engine/app/SceneLoader.h"
#include "engine/scene/World.h"

namespace nk::testing {

/// One frame as the engine runs it as far as scene loads are concerned: finished builds
/// join the world, start hooks run, loads complete, then updates and the frame's end.
/// With `lateUpdates` the late updates run too, where scroll areas move their content
/// and canvases lay out.
inline void RunLoaderFrame(World& world, SceneLoader& loader, double seconds, bool lateUpdates = false) {
    loader.BuildFinished();
    world.BeginFrame(seconds);
    world.RunStarts();
    loader.CompleteBuilt();
    world.RunUpdates();
    if (lateUpdates)
        world.RunLateUpdates();
    world.EndFrame();
}

}  // namespace nk::testing
