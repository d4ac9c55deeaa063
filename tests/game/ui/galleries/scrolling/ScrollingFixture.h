#pragma once

#include "game/ui/MenuFixture.h"

namespace nk::testing {

/// The menu world with whole frames: late updates run too, where scroll areas move
/// their content and canvases lay out.
class ScrollingFixture : public MenuFixture {
protected:
    void Frame() {
        loader.BuildFinished();
        world.BeginFrame(kStep);
        world.RunStarts();
        loader.CompleteBuilt();
        world.RunUpdates();
        world.RunLateUpdates();
        world.EndFrame();
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kStep)
            Frame();
    }
};

}  // namespace nk::testing
