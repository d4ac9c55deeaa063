#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace nk {

class Object;
class PathSeeker;
enum class PathRoomType;

/// One walk of a character, added for each walk order: it asks the walker's PathSeeker
/// for a path, walks it one straight leg at a time at constant speed on scaled time,
/// publishes the heading of the current leg and tells the character on arrival.
/// A new walk replaces this component; the old one then neither arrives nor calls back.
class Movement : public Component {
public:
    /// Table speeds are multiplied by this to give units per second.
    static constexpr float kSpeedFactor = 5;

    float moveSpeed = 2;
    char direction = 'n';
    std::string currentDirection = "n";
    bool isMoving = false;

    /// Starts the walk to the target's position at `speed` table units; `onFinish` runs
    /// once when the walk ends.
    void SetTarget(Object& target, float speed, std::function<void()> onFinish = {});
    /// The same to a point, with the room type given.
    void SetTarget(Vec2 target, float speed, PathRoomType type, std::function<void()> onFinish = {});
    /// Starts the next leg, or ends the walk when no point is left.
    void MoveAlongThePath();
    /// The heading of a leg along `v`: "e", "n", "s" or "w".
    static char Heading(Vec2 v);

    const std::vector<Vec2>& PathList() const { return _pathList; }
    /// Which rooms the character on this object may use now.
    PathRoomType RoomType() const;

private:
    Routine MoveToPoint(Vec2 target);

    RoutineId _legRoutine = 0;
    Ref<PathSeeker> _seeker;
    std::deque<Vec2> _path;
    std::vector<Vec2> _pathList;
    std::function<void()> _OnReach;
};

}  // namespace nk
