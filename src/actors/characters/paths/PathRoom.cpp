/*
 * Turns a walk target into a list of points across a graph of overlapping rectangles. Rooms fix
 * their rectangle on creation and link up on start, and the search follows those links. A search
 * picks the rooms nearest to the walker and the target, grows a chain of neighbours between them,
 * threads horizontal and vertical legs through the overlaps and then drops needless points.
 * Several stages read the walker's position afresh, so it must not move between them. The
 * orientation of the last leg outlives a search and shapes the first corner of the next one.
 */
#include "actors/characters/paths/PathRoom.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cfloat>
#include <map>
#include <stdexcept>

namespace nk {

template <>
struct EnumNames<PathRoomType> {
    static constexpr std::pair<std::string_view, PathRoomType> values[] = {
        {"Default", PathRoomType::Default}, {"Player", PathRoomType::Player}, {"Story", PathRoomType::Story}};
};

namespace {

// Two points closer than this (squared) are the same point.
constexpr float kSamePointSq = 1e-10f;

// The limit applies to the squared length, so two points merge below a distance of 0.00001.
bool SamePoint(Vec2 a, Vec2 b) {
    Vec2 d = a - b;
    return d.x * d.x + d.y * d.y < kSamePointSq;
}

}  // namespace

void PathRoom::Describe(Schema<PathRoom>& schema) {
    schema.Field("type", &PathRoom::type);
}

// The object's position is taken as the centre of the rectangle. Position (4, 2) with a sprite of
// 6 by 2 gives a corner at (1, 1) and a size of 6 by 2. Without a renderer the rectangle has zero
// size.
Rect PathRoom::CalculateArea() const {
    Vec2 position(GetObject().WorldPosition());
    auto* renderer = GetComponent<SpriteRenderer>();
    Vec2 size = renderer ? renderer->WorldBounds().Max() - renderer->WorldBounds().Min() : Vec2(0);
    return {position.x - size.x / 2, position.y - size.y / 2, size.x, size.y};
}

bool PathRoom::Intersects(const Rect& other) const {
    return _area.Overlaps(other);
}

Rect PathRoom::Intersection(const Rect& other) const {
    if (!Intersects(other))
        throw std::invalid_argument("Cannot calculate intersection of rooms that don't intersect");
    // The check above guarantees min <= max on both axes. Rooms that only touch give a rectangle
    // of zero width or height, which still works as a doorway.
    Vec2 min = glm::max(_area.Min(), other.Min());
    Vec2 max = glm::min(_area.Max(), other.Max());
    return Rect::FromMinMax(min, max);
}

float PathRoom::Distance(Vec2 point) const {
    Vec2 min = _area.Min(), max = _area.Max();
    float dx = point.x < min.x ? min.x - point.x : point.x > max.x ? point.x - max.x : 0;
    float dy = point.y < min.y ? min.y - point.y : point.y > max.y ? point.y - max.y : 0;
    return dx + dy;
}

bool PathRoom::Admits(PathRoomType asked) const {
    return IsActiveAndEnabled() && (type == PathRoomType::Default || type == asked);
}

PathRoom* PathRoom::FindClosest(const std::vector<PathRoom*>& rooms, Vec2 point, Vec2 reference,
                                PathRoomType type) {
    PathRoom* best = nullptr;
    float bestDistance = FLT_MAX;
    float bestReference = FLT_MAX;
    for (PathRoom* room : rooms) {
        if (!room || !room->Admits(type))
            continue;
        float distance = room->Distance(point);
        // Only a strictly farther room is dropped here. Overlapping rooms that both contain the
        // point are both at distance 0, so the reference decides between them.
        if (distance > bestDistance)
            continue;
        float toReference = room->Distance(reference);
        if (distance == bestDistance && toReference >= bestReference)
            continue;
        best = room;
        bestDistance = distance;
        bestReference = toReference;
    }
    return best;
}

Vec2 PathRoom::NearestPoint(Vec2 arg, const Rect& rect) {
    return glm::clamp(arg, rect.Min(), rect.Max());
}

Vec2 PathRoom::NearestPointInIntersection(Vec2 arg, const PathRoom& other) const {
    return NearestPoint(arg, Intersection(other._area));
}

void PathRoom::OnCreate() {
    _area = CalculateArea();
    if (auto* renderer = GetComponent<SpriteRenderer>())
        renderer->SetEnabled(false);
}

void PathRoom::OnStart() {
    // Links go both ways because the other room may have started already and will not look again.
    // If it starts later it meets the same pair, so the helper below refuses duplicates.
    for (PathRoom* other : GetWorld().FindAll<PathRoom>()) {
        if (other == this || !other->IsActiveAndEnabled() || !Intersects(other->_area))
            continue;
        auto link = [](std::vector<Ref<PathRoom>>& list, PathRoom* room) {
            if (std::find(list.begin(), list.end(), Ref<PathRoom>(room)) == list.end())
                list.emplace_back(room);
        };
        link(neighbours, other);
        link(other->neighbours, this);
    }
}

// This room's own list leads to the rooms that point back at it, which relies on OnStart having
// linked each pair in both directions.
void PathRoom::OnDestroy() {
    for (const Ref<PathRoom>& other : neighbours) {
        if (PathRoom* room = other.Get())
            std::erase(room->neighbours, Ref<PathRoom>(this));
    }
    neighbours.clear();
}

// PathSeeker -------------------------------------------------------------------

Vec2 PathSeeker::Position() const {
    return Vec2(GetObject().WorldPosition());
}

PathSeeker::Path PathSeeker::Seek(Vec2 targetPos, PathRoomType type) {
    return OptimizePath(MakePath(Astar(targetPos, type), targetPos));
}

// Expands the open room nearest to the target and ignores the length walked so far, so the chain
// found need not be the shortest. cameFrom doubles as the visited set: a room enters the open list
// at most once, and cycles of neighbours cannot trap the search.
std::stack<PathRoom*> PathSeeker::Astar(Vec2 targetPos, PathRoomType type) {
    Vec2 walker = Position();
    std::vector<PathRoom*> rooms = GetWorld().FindAll<PathRoom>();
    PathRoom* targetRoom = PathRoom::FindClosest(rooms, targetPos, walker, type);
    PathRoom* startRoom = PathRoom::FindClosest(rooms, walker, targetPos, type);
    std::stack<PathRoom*> chain;
    if (!targetRoom || !startRoom)
        return chain;  // nowhere to walk: the caller goes straight

    std::vector<PathRoom*> open{startRoom};
    std::map<PathRoom*, PathRoom*> cameFrom{{startRoom, nullptr}};
    PathRoom* current = nullptr;
    auto contains = [&](PathRoom* room) { return std::find(open.begin(), open.end(), room) != open.end(); };
    // The search stops when the target room is discovered, not when it is expanded, so current is
    // then the room that led to it. With one room for both start and target the loop never runs,
    // current stays null and the chain holds that single room.
    while (!open.empty() && !contains(targetRoom)) {
        current = PathRoom::FindClosest(open, targetPos, walker, type);
        if (!current)
            return chain;
        std::erase(open, current);
        for (const Ref<PathRoom>& link : current->neighbours) {
            PathRoom* next = link.Get();
            if (next && next->Admits(type) && !cameFrom.contains(next)) {
                open.push_back(next);
                cameFrom[next] = current;
            }
        }
    }
    // The list ran dry without meeting the target room, and an empty chain makes MakePath head
    // straight for the target.
    if (open.empty())
        return chain;
    chain.push(targetRoom);
    while (current) {
        auto from = cameFrom.find(current);
        if (from == cameFrom.end())
            break;
        chain.push(current);
        current = from->second;
    }
    return chain;
}

PathSeeker::Path PathSeeker::MakePath(std::stack<PathRoom*> rooms, Vec2 targetPos) {
    Path path;
    Vec2 s = Position();
    if (!rooms.empty()) {
        PathRoom* room = rooms.top();
        rooms.pop();
        Vec2 p = room->NearestPoint(s);
        _QueueTurnMaybe(path, s, p);
        while (!rooms.empty()) {
            PathRoom* next = rooms.top();
            rooms.pop();
            // Both p and t lie inside room, so any corner between them does too. Consecutive rooms
            // must still intersect at this moment, or Intersection throws.
            Vec2 t = room->NearestPointInIntersection(p, *next);
            _QueueTurnMaybe(path, p, t);
            room = next;
            p = t;
        }
        Vec2 e = room->NearestPoint(targetPos);
        _QueueTurnMaybe(path, p, e);
        s = e;
    }
    // Adds the stretch beyond the last room when the target lies outside it, and nothing when the
    // target is inside.
    _QueueTurnMaybe(path, s, targetPos);
    return path;
}

// The first leg of a turn keeps the current orientation, which saves a bend. From (0, 0) to (3, 2)
// with _vertical false it appends (3, 0) and (3, 2), and _vertical becomes true because the last
// leg runs vertically.
void PathSeeker::_QueueTurnMaybe(Path& queue, Vec2 s, Vec2 t) {
    if (SamePoint(s, t))
        return;
    if (s.x == t.x || s.y == t.y) {
        queue.push_back(t);
        _vertical = s.x == t.x;
        return;
    }
    queue.push_back(_vertical ? Vec2(s.x, t.y) : Vec2(t.x, s.y));
    queue.push_back(t);
    _vertical = !_vertical;
}

// Merges consecutive legs on one line by moving candidate forward while it shares an axis with
// kept. From (0, 0), the path (1, 0), (3, 0), (3, 2) becomes (0, 0), (3, 0), (3, 2). A path of two
// or more points thus gains the walker's position in front, while a shorter one returns unchanged.
PathSeeker::Path PathSeeker::OptimizePath(const Path& path) const {
    if (path.size() < 2)
        return path;
    Path merged;
    Vec2 kept = Position();
    Vec2 candidate = path.front();
    for (size_t i = 1; i < path.size(); ++i) {
        Vec2 e = path[i];
        if (e.x == kept.x || e.y == kept.y) {
            candidate = e;
        } else {
            merged.push_back(kept);
            kept = candidate;
            candidate = e;
        }
    }
    merged.push_back(kept);
    if (!SamePoint(candidate, kept))
        merged.push_back(candidate);
    return AdditionalOptimization(merged);
}

PathSeeker::Path PathSeeker::AdditionalOptimization(const Path& path) {
    if (path.size() <= 1)
        return path;
    Path kept;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        // Each point is measured against its successor in the input, not against the last kept
        // point. In (0, 0), (0.2, 0), (0.2, 3) the first point is dropped; the final point is
        // added after the loop whatever its distance.
        if (glm::distance(path[i], path[i + 1]) > kMinStep)
            kept.push_back(path[i]);
    }
    kept.push_back(path.back());
    return kept;
}

}  // namespace nk
