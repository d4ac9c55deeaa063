#pragma once

namespace nk {

/// Whether the levels being played belong to the collector's bonus content. The bonus
/// maps set and clear it; a level read it for its challenge rule and clears it when the
/// credits follow.
struct CEManager {
    static inline bool inCEContent = false;
};

}  // namespace nk
