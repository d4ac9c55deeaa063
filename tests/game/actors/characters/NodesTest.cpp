#include "game/actors/characters/CharacterFixture.h"

#include "actors/characters/CharacterLeader.h"

#include "engine/scene/Registry.h"

namespace nk::testing {
namespace {

/// Counts the calls a node listener makes by name.
class Pinged : public Component {
public:
    static inline int calls = 0;
    void Ping() { ++calls; }
    static void Describe(Schema<Pinged>& schema) { schema.Handler("Ping", &Pinged::Ping); }
};

class NodesTest : public CharacterWorld {
protected:
    NodesTest() {
        Registry::Add<Pinged>("Pinged");
        Pinged::calls = 0;
    }
};

TEST_F(NodesTest, CustomerGoesToAFreeStationElseToTheEndOfTheShorterLine) {
    Station first = AddStation("Bar1", "bar", 3, {0, 0});
    Station second = AddStation("Bar2", "bar", 3, {5, 0});
    for (int i = 0; i < 3; ++i)
        Seat("Waiting" + std::to_string(i), *first.line[size_t(i)]);
    EXPECT_EQ(Node::Find("bar"), &second.Head());
    Seat("Served", second.Head());
    EXPECT_EQ(Node::Find("bar"), second.line[1]);
}

TEST_F(NodesTest, FindingATagWithNoOpenStationGivesNothingAndLogsOnlyAnUnknownTag) {
    // A table whose customer place is closed (a brawl, a wreck) is an ordinary moment of
    // play; a tag that no station carries is a fault of the level.
    Station table = AddStation("Table1", "table", 2, {0, 0});
    table.Head().GetObject().SetActive(false);
    struct Case {
        const char* tag;
        bool logged;
    };
    for (const Case& c : {Case{"nowhere", true}, Case{"table", false}}) {
        LogCapture log;
        EXPECT_EQ(Node::Find(c.tag), nullptr) << c.tag;
        EXPECT_EQ(log.Has({"Error when finding", c.tag}), c.logged) << c.tag;
        EXPECT_EQ(log.lines.empty(), !c.logged) << c.tag;
    }
}

TEST_F(NodesTest, BusyStationHeadIsNeitherFreeNorEmptyAndCountsInTheLine) {
    Station station = AddStation("Cash1", "cash", 3, {0, 0});
    station.usable->isBusy = true;
    EXPECT_FALSE(station.Head().Free());
    EXPECT_FALSE(station.Head().Empty());
    EXPECT_EQ(station.Head().QueueLength(), 1);
    EXPECT_EQ(station.Head().LastNode(), station.line[1]);
    EXPECT_EQ(station.Head().LastCharacter(), nullptr);
    EXPECT_EQ(station.line[2]->index, 2);
}

TEST_F(NodesTest, FreedHeadTakesTheLastCustomerOfALongerLineOnly) {
    struct Case {
        int otherLine;
        bool movesOver;
    };
    for (const Case& c : {Case{3, true}, Case{1, false}}) {
        Station left = AddStation("Left1", "queue", 3, {0, 0});
        Station right = AddStation("Right1", "queue", 3, {5, 0});
        Character& leaving = Seat("Leaving", left.Head());
        std::vector<Character*> others;
        for (int i = 0; i < c.otherLine; ++i)
            others.push_back(&Seat("Other" + std::to_string(i), *right.line[size_t(i)]));
        left.Head().Clear(leaving);
        EXPECT_EQ(others.back()->GetTargetNode() == &left.Head(), c.movesOver) << c.otherLine;
        EXPECT_EQ(others.front()->GetTargetNode(), &right.Head());
        for (Object* object : {&left.usable->GetObject(), &right.usable->GetObject()})
            world.DestroyNow(*object);
    }
}

TEST_F(NodesTest, ArrivalsAtTakenPlaces) {
    Station station = AddStation("Cash1", "cash", 2, {0, 0});
    Character& first = Seat("First", station.Head());
    Character& second = Seat("Second", *station.line[1]);
    Character& late = AddCustomer("Late");
    EXPECT_FALSE(station.Head().Register(late));  // refused at a place with one behind
    EXPECT_EQ(station.Head().GetCharacter(), &first);
    EXPECT_TRUE(station.line[1]->Register(late));  // the last place gives way
    EXPECT_EQ(station.line[1]->GetCharacter(), &late);
    EXPECT_TRUE(station.line[1]->Register(late));  // arriving again where it stands
    EXPECT_FALSE(station.line[1]->Clear(second));
}

TEST_F(NodesTest, ACharacterSentToATakenPlaceItAlreadyStandsOnTriesAgainLaterNotAtOnce) {
    // Refused where it stands, it has no walk to wait for: retrying at once would
    // refuse it again, forever.
    Station station = AddStation("Cash1", "cash", 2, {0, 0});
    Character& first = Seat("First", station.Head());
    Character& late = AddCustomer("Late", Vec2(station.Head().GetObject().WorldPosition()));
    EXPECT_TRUE(late.MoveToTarget(station.Head().GetObject().Name()));
    Run(0.5);
    EXPECT_EQ(station.Head().GetCharacter(), &first);
    station.Head().Clear(first);
    Run(0.5);
    EXPECT_EQ(station.Head().GetCharacter(), &late);
}

TEST_F(NodesTest, ALeaderReroutedFromTheTableWhereItsGroupSitsSettlesAtOneTable) {
    // The followers sit down at the table their leader walks to. When another table
    // frees up the leader is re-routed there and takes them along; the seats they leave
    // make the first table look free, which re-routes the leader back, and so on. That
    // must settle instead of doubling the pending retries from frame to frame.
    Station second = AddStation("Table2", "table", 1, {0, 0});
    Station third = AddStation("Table3", "table", 1, {6, 0});
    std::vector<NodeFollower*> secondSeats;
    for (Station* table : {&second, &third}) {
        for (int i = 0; i < 2; ++i) {
            Object& seat = world.CreateObject("Seat" + std::to_string(i), &table->Head().GetObject());
            seat.SetWorldPosition(table->Head().GetObject().WorldPosition() + Vec3(float(i) - 0.5f, 0.5f, 0));
            auto* node = seat.AddComponent<NodeFollower>();
            node->parentNode = &table->Head();
            table->Head().followerNodes.emplace_back(node);
            if (table == &second)
                secondSeats.push_back(node);
        }
    }
    Character& stranger = Seat("Stranger", third.Head());
    Object& door = world.CreateObject("Door");
    door.SetWorldPosition({-6, -8, 0});
    door.AddComponent<Node>();

    Character& leader = AddCustomer("Leader", {3, -8});
    auto* group = leader.GetObject().AddComponent<CharacterLeader>();
    std::vector<Character*> followers;
    for (NodeFollower* seat : secondSeats) {
        Character& follower = AddCustomer("Follower", Vec2(seat->GetObject().WorldPosition()));
        follower.isFollower = true;
        follower.leader = &leader;
        group->followers.emplace_back(follower);
        followers.push_back(&follower);
    }
    ASSERT_TRUE(leader.MoveToTarget("table"));
    ASSERT_EQ(leader.GetTargetNode(), &second.Head());
    ASSERT_EQ(secondSeats[1]->GetCharacter(), followers[1]);

    EXPECT_TRUE(stranger.MoveToTarget("Door"));  // the third table frees up
    for (int frame = 0; frame < 400 && leader.GetCurrentNode() != leader.GetTargetNode(); ++frame) {
        Frame(0.05);
        // One walk per character and a few one-frame notifications at most.
        ASSERT_LT(world.Waits().Count(), 16u) << "frame " << frame;
    }
    auto* table = dynamic_cast<NodeUsable*>(leader.GetCurrentNode());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetCharacter(), &leader);
    Run(2);
    for (size_t i = 0; i < followers.size(); ++i)
        EXPECT_EQ(table->followerNodes[i]->GetCharacter(), followers[i]) << i;
}

TEST_F(NodesTest, ListenerCallsItsStationOnceOrAfterEachCooldown) {
    struct Case {
        bool onlyOnce;
        int calls;
    };
    for (const Case& c : {Case{false, 2}, Case{true, 1}}) {
        Pinged::calls = 0;
        Station station = AddStation("Poster1", "poster", 1, {0, 0});
        station.usable->GetObject().AddComponent<Pinged>();
        auto* listener = station.Head().GetObject().AddComponent<NodeListener>();
        listener->InvokedFunction = "Ping";
        listener->InvokingUsable = station.usable;
        listener->OnlyOnce = c.onlyOnce;
        listener->Cooldown = 5;
        Seat("Reader", station.Head());
        Run(12);
        EXPECT_EQ(Pinged::calls, c.calls) << c.onlyOnce;
        EXPECT_EQ(station.Head().GetObject().GetComponent<NodeListener>() == nullptr, c.onlyOnce);
        world.DestroyNow(station.usable->GetObject());
    }
}

}  // namespace
}  // namespace nk::testing
