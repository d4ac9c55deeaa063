#pragma once

#include "engine/scene/Component.h"

namespace nk {

/// A marker a scene may carry for the game's play records; it holds and does nothing.
class TMAnalytics : public Component {};

}  // namespace nk
