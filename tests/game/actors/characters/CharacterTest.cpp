/*
 * Checks what a character shows and how a group hangs together: row name, mood, pose and
 * mirroring, and followers who take their pose, seat and end from their leader. The tests run on
 * CharacterWorld, whose timeline is Gameplay until a test changes it. Poses are worked out while
 * the world steps, so a test first builds a customer with an Animator on a facing node, adds a
 * posed action, and then calls Frame before it reads the animation state. Tests about names or
 * seats use plain customers and need no frame.
 */
#include "game/actors/characters/CharacterFixture.h"

#include "actors/actions/Action.h"
#include "actors/characters/CharacterLeader.h"
#include "level/patience/Satisfaction.h"
#include "level/products/Inventory.h"

#include "engine/motion/Animator.h"

namespace nk::testing {
namespace {

/// An action that counts as fired with a given emot, without the work a fire does.
class PosedAction : public Action {
public:
    // Sets the fired flag directly, so the action looks like a running one to the character that
    // reads it. The timer is stopped so that stepped frames leave the pose standing.
    void Pose(std::string id, std::string emot) {
        aData.id = std::move(id);
        aData.emot = std::move(emot);
        _isFired = true;
        SetTimerStopped(true);
    }
};

class CharacterTest : public CharacterWorld {
protected:
    /// A customer with an animator (so that it chooses poses) standing on a node facing `facing`.
    Character& Standing(const std::string& name, Node::Direction facing, Vec2 at = Vec2(0)) {
        Object& object = world.CreateObject(name);
        object.SetWorldPosition(Vec3(at, 0));
        object.AddComponent<Animator>();
        auto* character = object.AddComponent<Character>();
        character->characterData.walkSpeed = "1";
        // The spot lies exactly where the character is, so the move covers no distance and the
        // character can pose at the next Frame instead of walking.
        Object& place = world.CreateObject(name + "Spot");
        place.SetWorldPosition(Vec3(at, 0));
        auto* node = place.AddComponent<Node>();
        node->direction = facing;
        character->MoveToNode(node);
        return *character;
    }
    PosedAction& Posed(Character& who, std::string id, std::string emot) {
        auto* action = who.GetObject().AddComponent<PosedAction>();
        action->Pose(std::move(id), std::move(emot));
        return *action;
    }
};

// The cut is made right at the bracket, so "Waiter (2)" keeps its trailing space and becomes
// "Waiter ". A bracket at the very start would leave an empty name, so "(odd)" comes back whole.
TEST_F(CharacterTest, RowNameIsTheObjectNameBeforeItsLastBracket) {
    struct Case {
        const char* object;
        const char* row;
    };
    const Case cases[] = {
        {"Waiter (2)", "Waiter "}, {"Waiter(Clone)", "Waiter"}, {"(odd)", "(odd)"}, {"Nelka", "Nelka"}};
    for (const Case& c : cases) {
        Character& character = AddCustomer(c.object);
        EXPECT_EQ(character.GetSplitedCharName(), c.row);
    }
}

TEST(CharacterMoodTest, PatienceLevelsGiveMoods) {
    struct Case {
        int level;
        Character::CharacterMood mood;
    };
    // The levels sit on both sides of the two limits: 39 is still angry and 40 normal, 59 is still
    // normal and 60 happy.
    const Case cases[] = {{0, Character::CharacterMood::angry},   {39, Character::CharacterMood::angry},
                          {40, Character::CharacterMood::normal}, {59, Character::CharacterMood::normal},
                          {60, Character::CharacterMood::happy},  {100, Character::CharacterMood::happy}};
    for (const Case& c : cases)
        EXPECT_EQ(Character::MoodForLevel(c.level), c.mood) << c.level;
}

TEST_F(CharacterTest, MoodChangeIsAnnouncedOnce) {
    level->currentTimelineType = TimelineType::Intro;  // patience holds still
    Character& customer = Standing("Customer", Node::Direction::s);
    auto* patience = customer.GetObject().AddComponent<Satisfaction>();
    patience->Init(1000, true);
    std::vector<std::string> announced;
    Character::OnChangeMoodEv.Subscribe(
        &customer, [&](Component*, const EventTable& table) { announced.push_back(table.Text("mood")); });
    // Each level is held for five frames, so a mood announced per frame rather than per change
    // would add repeated entries and break the exact comparison below.
    for (int level : {30, 80}) {
        patience->SetSatisfaction(level);
        for (int i = 0; i < 5; ++i)
            Frame();
    }
    EXPECT_EQ(announced, (std::vector<std::string>{"angry", "happy"}));
    EXPECT_EQ(customer.GetCurrentMood(), "happy");
}

TEST_F(CharacterTest, StandingEmotFacesTheNodeAndWestIsMirroredEast) {
    struct Case {
        Node::Direction facing;
        const char* pose;
        bool mirrored;
    };
    // A pose name is the emot, an underscore and the letter of the facing. West is the exception:
    // it borrows the east pose and turns the mirror flag on.
    const Case cases[] = {{Node::Direction::w, "order_e", true},
                          {Node::Direction::s, "order_s", false},
                          {Node::Direction::n, "order_n", false}};
    for (const Case& c : cases) {
        Character& customer = Standing("Customer", c.facing);
        Posed(customer, "actionOrder", "order");
        Frame();
        EXPECT_EQ(customer.CurrentAnimState(), c.pose);
        EXPECT_EQ(customer.IsMirrored(), c.mirrored);
        // The character and its object each report a mirror flag, and the two have to agree.
        EXPECT_EQ(customer.GetObject().IsMirrored(), c.mirrored);
        world.DestroyNow(customer.GetObject());
    }
}

TEST_F(CharacterTest, WalkingWestWithoutItsOwnClipShowsEastMirrored) {
    Character& customer = Standing("Customer", Node::Direction::s);
    Object& far = world.CreateObject("Far");
    // The target lies straight to the left, so the leg heads west. The Animator was given no
    // clips, hence the walk falls back to the east one.
    far.SetWorldPosition({-5, 0, 0});
    customer.MoveToNode(far.AddComponent<Node>());
    Frame();
    EXPECT_TRUE(customer.IsMoving());
    EXPECT_EQ(customer.CurrentAnimState(), "walk_e");
    EXPECT_TRUE(customer.IsMirrored());
}

TEST_F(CharacterTest, FollowersEatOrDrinkByTheLeadersItemAtTheirPlace) {
    Character& leader = Standing("Leader", Node::Direction::s);
    auto* carried = leader.GetObject().AddComponent<Inventory>();
    // A follower's place in the leader's list picks the item with the same index: place 0 gets the
    // donut and eats, place 1 the juice and drinks, and place 2 finds no item and falls back to
    // eating.
    carried->items = {"donut", "Orange_Juice"};
    Posed(leader, "actionEat", "eat");
    auto* group = leader.GetObject().AddComponent<CharacterLeader>();
    std::vector<Character*> followers;
    for (int i = 0; i < 3; ++i) {
        Character& follower = Standing("Follower" + std::to_string(i), Node::Direction::s);
        // The link is made on both sides: the follower knows its leader, and the leader's list
        // gives the follower its place. The followers have no action of their own, so their pose
        // comes from the leader's "eat".
        follower.isFollower = true;
        follower.leader = &leader;
        group->followers.emplace_back(&follower);
        followers.push_back(&follower);
    }
    Frame();
    EXPECT_EQ(followers[0]->CurrentAnimState(), "eat_s");
    EXPECT_EQ(followers[1]->CurrentAnimState(), "drink_s");
    EXPECT_EQ(followers[2]->CurrentAnimState(), "eat_s");  // nothing carried for this place
}

TEST_F(CharacterTest, LeaderSeatsFollowersOnlyOnFreeSeats) {
    Station table = AddStation("Table1", "table", 1, {0, 0});
    std::vector<NodeFollower*> seats;
    for (int i = 0; i < 2; ++i) {
        Object& seat = world.CreateObject("Seat" + std::to_string(i), &table.Head().GetObject());
        seats.push_back(seat.AddComponent<NodeFollower>());
        table.Head().followerNodes.emplace_back(seats.back());
    }
    Character& stranger = AddCustomer("Stranger");
    // Registering directly puts the stranger on seat 0 without a walk, so that seat is taken
    // before the group is sent.
    seats[0]->Register(stranger);
    Character& leader = AddCustomer("Leader", {4, 4});
    auto* group = leader.GetObject().AddComponent<CharacterLeader>();
    Character& first = AddCustomer("First", {4, 4});
    Character& second = AddCustomer("Second", {4, 4});
    for (Character* follower : {&first, &second}) {
        follower->isFollower = true;
        follower->leader = &leader;
        group->followers.emplace_back(follower);
    }
    // Followers are sent within this call, with no frame in between. Seats go by index: the first
    // follower's seat 0 is taken and he is not moved along to seat 1, which belongs to the second.
    leader.MoveToNode(&table.Head());
    EXPECT_EQ(first.GetTargetNode(), nullptr);
    EXPECT_EQ(second.GetTargetNode(), seats[1]);
    // Destroying the leader takes the followers in its list along, seated or not. The stranger
    // sits at the same table but is not in the list, so he stays alive.
    world.DestroyNow(leader.GetObject());
    EXPECT_FALSE(first.IsAlive());
    EXPECT_FALSE(second.IsAlive());
    EXPECT_TRUE(stranger.IsAlive());
}

}  // namespace
}  // namespace nk::testing
