#pragma once

#include "game/ui/MenuFixture.h"

namespace nk::testing {

/// The menu world with whole frames: late updates run too, where scroll areas move
/// their content and canvases lay out.
class ScrollingFixture : public MenuFixture {
protected:
    ScrollingFixture() { lateUpdates = true; }
};

}  // namespace nk::testing
