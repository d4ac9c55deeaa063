/*
 * Walks a character along the points its PathSeeker returns. SetTarget stores the callback and the
 * path, then MoveAlongThePath takes one point at a time and runs MoveToPoint as a routine, which
 * calls back for the next leg. An empty path ends the walk at once.
 */
#include "actors/characters/Movement.h"

#include "actors/characters/Character.h"
#include "actors/characters/LevelLink.h"
#include "actors/characters/paths/PathRoom.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <cmath>

namespace nk {

// Splits the plane along its diagonals: (3, 1) gives 2 and 4, hence 'e', and (1, 3) gives -2 and
// 4, hence 'n'. A zero vector reads as 'e'.
char Movement::Heading(Vec2 v) {
    float first = v.x - v.y;
    float second = v.x + v.y;
    if (first >= 0)
        return second >= 0 ? 'e' : 's';
    return second >= 0 ? 'n' : 'w';
}

PathRoomType Movement::RoomType() const {
    if (!LevelLink::IsGameplay())
        return PathRoomType::Story;
    auto* character = GetComponent<Character>();
    bool playable = character && character->characterType == Character::CharacterType::playable;
    return playable ? PathRoomType::Player : PathRoomType::Default;
}

void Movement::SetTarget(Object& target, float speed, std::function<void()> onFinish) {
    SetTarget(Vec2(target.WorldPosition()), speed, RoomType(), std::move(onFinish));
}

void Movement::SetTarget(Vec2 target, float speed, PathRoomType type, std::function<void()> onFinish) {
    _OnReach = std::move(onFinish);
    moveSpeed = speed * kSpeedFactor;
    _seeker = GetComponent<PathSeeker>();
    if (!_seeker)
        _seeker = GetObject().AddComponent<PathSeeker>();
    _path = _seeker->Seek(target, type);
    _pathList.assign(_path.begin(), _path.end());
    isMoving = true;
    MoveAlongThePath();
}

void Movement::MoveAlongThePath() {
    if (_legRoutine)
        StopRoutine(_legRoutine);
    _legRoutine = 0;
    if (_path.empty()) {
        isMoving = false;
        if (auto* character = GetComponent<Character>())
            character->MoveToTargetComplete();
        // Emptied before the call, so the callback runs once and may itself start a new walk with
        // a new callback.
        if (auto reach = std::exchange(_OnReach, {}))
            reach();
        return;
    }
    Vec2 next = _path.front();
    _path.pop_front();
    _legRoutine = StartRoutine(MoveToPoint(next));
}

Routine Movement::MoveToPoint(Vec2 target) {
    Object& walker = GetObject();
    Vec2 v = target - Vec2(walker.WorldPosition());
    direction = Heading(v);
    currentDirection = std::string(1, direction);
    float length = glm::length(v);
    // A leg of no length has no heading to move along; it lands on the next frame.
    Vec2 unit = length > 0 ? v / length : Vec2(0);
    float travelled = 0;
    auto step = [&] { return std::abs(moveSpeed) * float(GetWorld().GetTime().deltaTime); };
    walker.SetWorldPosition(walker.WorldPosition() + Vec3(unit * step(), 0));
    // With a length of 10 and steps of 3, the walker stands at 3, 6 and 9, then is within one step
    // and lands. The travelled sum ends the leg even if the walker never gets that close.
    while (true) {
        co_await NextFrame{};
        float frameStep = step();
        if (glm::distance(Vec2(walker.WorldPosition()), target) < frameStep)
            break;
        travelled += frameStep;
        if (travelled > length)
            break;
        walker.SetWorldPosition(walker.WorldPosition() + Vec3(unit * frameStep, 0));
    }
    // Lands exactly on the point, so no overshoot carries into the next leg, and sets z to 0.
    walker.SetWorldPosition(Vec3(target, 0));
    // Cleared first, or MoveAlongThePath would stop the very routine that is calling it.
    _legRoutine = 0;
    MoveAlongThePath();
}

}  // namespace nk
