#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nk {
class World;
}  // namespace nk

namespace nk::drive {

/// Finds what a level leaves behind once another one runs. A mark records every object
/// of the world (active or not); remembering, later in the level, takes the objects made
/// since the mark as the level's own; the check, in the next level, names each of them
/// still alive (but for the sound manager's pool of sources), and the level-wide state a level may forget to
/// put back: the patience drain factor, a camera left shaking, a brawl manager.
class Leftovers {
public:
    void Mark(const World& world);
    void Remember(const World& world);
    /// One line per survivor; empty when nothing of the remembered level is left.
    std::vector<std::string> Survivors(const World& world) const;

private:
    /// Each object's handle as one number, sorted.
    std::vector<uint64_t> _marked;
    std::vector<uint64_t> _remembered;
};

}  // namespace nk::drive
