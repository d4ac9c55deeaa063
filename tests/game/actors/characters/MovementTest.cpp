/*
 * Checks how walks run: the heading of a leg, the step taken per frame, turning at corners,
 * replacing a walk under way and the kind of room a walker may use. Speeds are divided by
 * kSpeedFactor so that the factor cancels out and a step is simply speed times frame length. A
 * frame is run before a walk starts because SetTarget can take its first step at once, using the
 * length of the latest frame.
 */
#include "game/actors/characters/CharacterFixture.h"

#include "actors/characters/Movement.h"

namespace nk::testing {
namespace {

class MovementTest : public CharacterWorld {
protected:
    Object& Walker(Vec2 at) {
        Object& object = world.CreateObject("Walker");
        object.SetWorldPosition(Vec3(at, 0));
        return object;
    }
    Vec2 Where(const Object& object) const { return Vec2(object.WorldPosition()); }
};

TEST_F(MovementTest, HeadingOfALeg) {
    struct Case {
        Vec2 v;
        char heading;
    };
    // On a diagonal the two parts tie, and the tie is not settled evenly: east wins over north and
    // south, but west loses to both.
    const Case cases[] = {{{0, 1}, 'n'}, {{0, -1}, 's'}, {{-1, 0}, 'w'}, {{1, 0}, 'e'},
                          {{1, 1}, 'e'}, {{1, -1}, 'e'}, {{-1, 1}, 'n'}, {{-1, -1}, 's'}};
    for (const Case& c : cases)
        EXPECT_EQ(Movement::Heading(c.v), c.heading) << c.v.x << " " << c.v.y;
}

// A step of 0.6 a frame over a leg of 1: the first frame moves, the second lands.
TEST_F(MovementTest, LegMovesEveryFrameAndLandsWhenTheRestIsShorterThanAStep) {
    Object& walker = Walker({0, 0});
    Object& target = world.CreateObject("Target");
    target.SetWorldPosition({1, 0, 0});
    Frame(0.1);
    int reached = 0;
    auto* walk = walker.AddComponent<Movement>();
    walk->SetTarget(target, 6 / Movement::kSpeedFactor, [&] { ++reached; });
    // No frame has run since SetTarget, so this first step of 6 * 0.1 was taken inside the call.
    // The remaining 0.4 is shorter than a step, so the next frame lands exactly on the target.
    EXPECT_FLOAT_EQ(Where(walker).x, 0.6f);
    EXPECT_EQ(walk->currentDirection, "e");
    Frame(0.1);
    EXPECT_EQ(Where(walker), Vec2(1, 0));
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(walk->isMoving);
}

TEST_F(MovementTest, CornersAreWalkedInTheSameFrameTheyAreReached) {
    Object& walker = Walker({0, 0});
    Frame(0.1);
    auto* walk = walker.AddComponent<Movement>();
    // The path starts with the walker's own place (a leg of no length), then the corner (3, 0).
    walk->SetTarget({3, 4}, 10 / Movement::kSpeedFactor, PathRoomType::Default);
    EXPECT_EQ(walk->PathList(), (std::vector<Vec2>{{0, 0}, {3, 0}, {3, 4}}));
    for (int i = 0; i < 3; ++i)
        Frame(0.1);
    // Steps are one unit long, so the walker now stands on the corner, yet the leg is not finished
    // and he still faces east. The next frame finds nothing left of it, turns north and spends its
    // step on the new leg.
    EXPECT_EQ(Where(walker), Vec2(3, 0));
    EXPECT_EQ(walk->currentDirection, "e");
    Frame(0.1);  // lands on the corner and starts up in the same frame
    EXPECT_EQ(walk->currentDirection, "n");
    EXPECT_FLOAT_EQ(Where(walker).x, 3);
    EXPECT_FLOAT_EQ(Where(walker).y, 1);
}

TEST_F(MovementTest, ReplacedWalkNeitherArrivesNorCallsBack) {
    Character& customer = AddCustomer("Walker");
    Object& first = world.CreateObject("First");
    first.AddComponent<Node>();
    first.SetWorldPosition({5, 0, 0});
    Object& second = world.CreateObject("Second");
    second.AddComponent<Node>();
    second.SetWorldPosition({0, 5, 0});
    Frame(0.1);
    customer.MoveToNode(first.GetComponent<Node>());
    Frame(0.1);
    customer.MoveToNode(second.GetComponent<Node>());
    // Three seconds are meant to outlast both walks, so a first walk that was still alive would
    // show up as a wrong node or position.
    Run(3, 0.1);
    EXPECT_EQ(customer.GetCurrentNode(), second.GetComponent<Node>());
    EXPECT_EQ(Where(customer.GetObject()), Vec2(0, 5));
    EXPECT_FALSE(customer.IsMoving());
    // A Movement lives as long as its walk: the replaced one and the finished one are both gone.
    EXPECT_EQ(customer.GetObject().GetComponents<Movement>().size(), 0u);
}

TEST_F(MovementTest, RoomsByTimelineAndKind) {
    Character& customer = AddCustomer("Walker");
    auto* walk = customer.GetObject().AddComponent<Movement>();
    struct Case {
        TimelineType timeline;
        Character::CharacterType type;
        PathRoomType rooms;
    };
    // The character's type counts during Gameplay; in the Intro and Outro cases the rooms are
    // Story ones, whether the walker is playable or not.
    const Case cases[] = {
        {TimelineType::Gameplay, Character::CharacterType::playable, PathRoomType::Player},
        {TimelineType::Gameplay, Character::CharacterType::generic, PathRoomType::Default},
        {TimelineType::Intro, Character::CharacterType::playable, PathRoomType::Story},
        {TimelineType::Outro, Character::CharacterType::npc, PathRoomType::Story},
    };
    for (const Case& c : cases) {
        level->currentTimelineType = c.timeline;
        customer.characterType = c.type;
        EXPECT_EQ(walk->RoomType(), c.rooms) << int(c.timeline) << " " << int(c.type);
    }
}

}  // namespace
}  // namespace nk::testing
