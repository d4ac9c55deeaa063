/*
 * Checks the route search from single parts up to whole paths: choosing a room, room geometry,
 * legs with one turn, thinning of the points, and seeking through several rooms. Paths run along
 * the axes, and a seeker remembers whether its last leg was vertical, so calls on the same seeker
 * affect each other. Tests that search the world's rooms lay them out and run a frame first.
 */
#include "game/actors/characters/CharacterFixture.h"

namespace nk::testing {
namespace {

class PathFindingTest : public CharacterWorld {
protected:
    PathSeeker& Walker(Vec2 at) {
        Object& object = world.CreateObject("Walker");
        object.SetWorldPosition(Vec3(at, 0));
        return *object.AddComponent<PathSeeker>();
    }
    static std::vector<Vec2> Points(const PathSeeker::Path& path) { return {path.begin(), path.end()}; }
};

TEST_F(PathFindingTest, ClosestRoomBreaksTiesByTheReferenceThenByOrder) {
    PathRoom& left = Room({0, 0, 4, 4});
    PathRoom& right = Room({2, 0, 4, 4});
    std::vector<PathRoom*> rooms{&left, &right};
    struct Case {
        Vec2 reference;
        PathRoom* expected;
    };
    // The point (3, 2) lies in both rooms, so both are at distance 0 and the reference decides.
    // (5, 2) is inside the right room and 1 away from the left; (-1, 2) is 1 from the left and 3
    // from the right; (3, 2) ties again, so the first in the list wins.
    for (const Case& c : {Case{{5, 2}, &right}, Case{{-1, 2}, &left}, Case{{3, 2}, &left}})
        EXPECT_EQ(PathRoom::FindClosest(rooms, {3, 2}, c.reference, PathRoomType::Default), c.expected)
            << c.reference.x;
    // The point is inside the right room, but a Player room does not serve a Story request, while
    // a Default room does.
    right.type = PathRoomType::Player;
    EXPECT_EQ(PathRoom::FindClosest(rooms, {5, 2}, {5, 2}, PathRoomType::Story), &left);
}

TEST_F(PathFindingTest, RoomGeometry) {
    PathRoom& room = Room({0, 0, 4, 2});
    EXPECT_FLOAT_EQ(room.Distance({1, 1}), 0);
    // The distance adds the gaps along both axes instead of taking the straight line.
    EXPECT_FLOAT_EQ(room.Distance({6, -3}), 2 + 3);
    EXPECT_TRUE(room.Intersects({4, 2, 1, 1}));  // touching corners
    EXPECT_FALSE(room.Intersects({4.1f, 0, 1, 1}));
    EXPECT_THROW(room.Intersection({5, 5, 1, 1}), std::invalid_argument);
    // A Rect holds position and size, so the overlap from (3, 1) to (4, 2) has size 1 by 1.
    EXPECT_EQ(room.Intersection({3, 1, 4, 4}), (Rect{3, 1, 1, 1}));
}

TEST_F(PathFindingTest, LegsTurnOnceAndContinueInThePreviousOrientation) {
    PathSeeker& seeker = Walker({0, 0});
    struct Case {
        bool vertical;
        Vec2 corner;
    };
    for (const Case& c : {Case{false, {3, 0}}, Case{true, {0, 4}}}) {
        seeker.SetVertical(c.vertical);
        PathSeeker::Path path;
        seeker._QueueTurnMaybe(path, {0, 0}, {3, 4});
        EXPECT_EQ(Points(path), (std::vector<Vec2>{c.corner, {3, 4}}));
        // The turn leaves the seeker in the other orientation, in which the next leg then sets
        // out.
        EXPECT_EQ(seeker.Vertical(), !c.vertical);
    }
    PathSeeker::Path straight;
    seeker._QueueTurnMaybe(straight, {0, 0}, {0, 0});
    // The loop left the seeker horizontal. The leg of no length above adds no point, while this
    // straight one adds its end alone and makes the seeker vertical.
    seeker._QueueTurnMaybe(straight, {0, 0}, {0, 2});
    EXPECT_EQ(Points(straight), (std::vector<Vec2>{{0, 2}}));
    EXPECT_TRUE(seeker.Vertical());
}

TEST_F(PathFindingTest, ThinningMergesStraightRunsAndDropsShortSteps) {
    PathSeeker& seeker = Walker({0, 0});
    struct Case {
        std::vector<Vec2> built;
        std::vector<Vec2> walked;
    };
    // The walker stands at (0, 0), which is put in front unless the first step is too short: 0.3
    // drops it, 0.4 keeps it. A path of a single point comes back unchanged.
    const Case cases[] = {
        {{{0, 2}, {0, 5}}, {{0, 0}, {0, 5}}},
        {{{0.3f, 0}, {0.3f, 3}, {2, 3}}, {{0.3f, 0}, {0.3f, 3}, {2, 3}}},
        {{{0.4f, 0}, {0.4f, 3}, {2, 3}}, {{0, 0}, {0.4f, 0}, {0.4f, 3}, {2, 3}}},
        {{{1, 1}}, {{1, 1}}},
    };
    for (const Case& c : cases) {
        PathSeeker::Path built(c.built.begin(), c.built.end());
        EXPECT_EQ(Points(seeker.OptimizePath(built)), c.walked) << c.built.front().x;
    }
}

TEST_F(PathFindingTest, PathCrossesTouchingRoomsThroughTheirSharedEdge) {
    Room({0, 0, 4, 2});
    Room({4, 0, 2, 6});
    Frame();
    PathSeeker& seeker = Walker({1, 1});
    std::vector<Vec2> path = Points(seeker.Seek({5, 5}, PathRoomType::Default));
    // Through the shared edge at (4, 1), merged into the straight run to the corner.
    EXPECT_EQ(path, (std::vector<Vec2>{{1, 1}, {5, 1}, {5, 5}}));
}

TEST_F(PathFindingTest, RoomsOfAnotherTypeAreNotCrossed) {
    Room({0, 0, 2, 2});
    Room({2, 0, 2, 2}, PathRoomType::Player);
    Room({4, 0, 2, 2});
    Frame();
    PathSeeker& seeker = Walker({1, 1});
    EXPECT_EQ(seeker.Astar({5, 1}, PathRoomType::Player).size(), 3u);
    EXPECT_TRUE(seeker.Astar({5, 1}, PathRoomType::Story).empty());
    // With the Player room in the middle barred there is no route, and Seek falls back to the bare
    // target instead of an empty path.
    EXPECT_EQ(Points(seeker.Seek({5, 1}, PathRoomType::Story)), (std::vector<Vec2>{{5, 1}}));
}

}  // namespace
}  // namespace nk::testing
