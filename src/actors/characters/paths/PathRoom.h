#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <deque>

#include <stack>
#include <vector>

namespace nk {

template <typename T>
class Schema;

/// Who may walk in a room: anybody, or only walkers asking for player or story rooms
/// (those may also use Default rooms).
enum class PathRoomType { Default = 0, Player = 1, Story = 2 };

/// An axis-aligned walkable rectangle, laid out in the scene as a sprite that is hidden
/// at run time. Rooms that overlap or touch are neighbours. The area is fixed when the
/// room is created; links are made when it starts, with every active room it meets.
class PathRoom : public Component {
public:
    PathRoomType type = PathRoomType::Default;
    std::vector<Ref<PathRoom>> neighbours;

    static void Describe(Schema<PathRoom>& schema);

    const Rect& Area() const { return _area; }
    void SetArea(const Rect& area) { _area = area; }
    /// From the room's position and its sprite's bounds.
    Rect CalculateArea() const;
    /// Closed overlap test: touching edges count.
    bool Intersects(const Rect& other) const;
    /// Throws std::invalid_argument when the rectangles do not intersect.
    Rect Intersection(const Rect& other) const;
    /// The gap along x plus the gap along y; 0 inside.
    float Distance(Vec2 point) const;
    /// The room nearest to `point` among the usable ones, ties broken by nearness to
    /// `reference`, then by order. Null when none may be used.
    static PathRoom* FindClosest(const std::vector<PathRoom*>& rooms, Vec2 point, Vec2 reference,
                                 PathRoomType type);
    static Vec2 NearestPoint(Vec2 arg, const Rect& rect);
    Vec2 NearestPoint(Vec2 arg) const { return NearestPoint(arg, _area); }
    Vec2 NearestPointInIntersection(Vec2 arg, const PathRoom& other) const;
    /// Active, enabled and open to walkers asking for `asked`.
    bool Admits(PathRoomType asked) const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Rect _area;
};

/// A walker's path searcher: picks the rooms nearest to the walker and to the target,
/// searches the chain of neighbouring rooms between them (greedily, nearest to the target
/// first) and builds a path of horizontal and vertical legs through their overlaps. It
/// stays on the walker, and so does the orientation of the last leg it built.
class PathSeeker : public Component {
public:
    using Path = std::deque<Vec2>;

    /// A path to `targetPos` over rooms open to `type`; it ends at the target and may
    /// begin with the walker's own position.
    Path Seek(Vec2 targetPos, PathRoomType type);
    /// The room chain, start room on top; empty when the target room cannot be reached.
    std::stack<PathRoom*> Astar(Vec2 targetPos, PathRoomType type);
    Path MakePath(std::stack<PathRoom*> rooms, Vec2 targetPos);
    /// Appends the leg from s to t, with a corner when both axes differ.
    void _QueueTurnMaybe(Path& queue, Vec2 s, Vec2 t);
    Path OptimizePath(const Path& path) const;
    static Path AdditionalOptimization(const Path& path);

    bool Vertical() const { return _vertical; }
    void SetVertical(bool vertical) { _vertical = vertical; }

    /// Points closer than this to the next are dropped from a path.
    static constexpr float kMinStep = 0.35f;

private:
    Vec2 Position() const;

    bool _vertical = false;
};

}  // namespace nk
