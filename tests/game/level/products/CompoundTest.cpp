/*
 * Checks the product a character assembles from parts: when it is given up, what a restart keeps
 * and where the finished item goes. The component listens for announced actions and for the
 * timeline, so tests raise those events and then let frames pass before looking. Stock is taken
 * from the parts' bins only when the product is finished, which is why several tests read the bins
 * as well as the tray. Cases in a loop destroy their objects at once, so the listeners and
 * stations of one do not reach the next.
 */
#include "game/actors/stations/CompoundFixture.h"

#include "actors/actions/EventTable.h"

namespace nk::testing {
namespace {

class CompoundTest : public CompoundWorld {
protected:
    // These are the products that can be built. Bread can go on to jam or ham, while tea continues
    // nothing.
    CompoundTest() { Keys("bread_jam bread_ham_mustard"); }

    Compound& Assemble(Object& heroine, const std::string& first, const std::string& group = "bar") {
        auto* compound = heroine.AddComponent<Compound>();
        compound->Init(first, group);
        return *compound;
    }

    /// An action of `owner` at `station` announcing its start, as Action::Init does.
    template <typename T>
    void Announce(Object& owner, Usable* station) {
        // The station is set before the event is raised, because a listener receives only the
        // action and has to find the station through it.
        auto* action = owner.AddComponent<T>();
        action->targetUsable = station;
        EventTable table;
        Action::OnActionInitEv.Raise(action, table);
    }
};

TEST_F(CompoundTest, AnotherErrandGivesTheProductUpAFrameLater) {
    enum class Kind { Other, Combining, OtherCharacter };
    // Ham continues "bread" and tea does not. So tea keeps the product only at a station of the
    // product's own group, "bar", or when another character announces the action. An action that
    // can't combine drops it even at a ham station.
    struct Case {
        const char* what;
        Kind kind;
        std::string item;
        std::string group;
        bool kept;
    } cases[] = {
        {"an action that can't combine", Kind::Other, "ham", "bar", false},
        {"a part that continues it", Kind::Combining, "ham", "deli", true},
        {"a station of its own group", Kind::Combining, "tea", "bar", true},
        {"an item of another group", Kind::Combining, "tea", "deli", false},
        {"someone else's action", Kind::OtherCharacter, "tea", "deli", true},
    };
    for (const Case& c : cases) {
        Object& heroine = Heroine();
        Object& helper = Heroine("Otto");
        Assemble(heroine, "bread");
        Usable& station = Part(c.item, -1, c.group);
        if (c.kind == Kind::Other)
            Announce<HoldAction>(heroine, &station);
        else
            Announce<ActionCompound>(c.kind == Kind::OtherCharacter ? helper : heroine, &station);
        // A trailing underscore marks a product that is still unfinished; a final one such as
        // "bread_jam" has none.
        EXPECT_EQ(Assembling(heroine), "bread_") << c.what << ": not at once";
        Frame();
        Frame();
        EXPECT_EQ(Assembling(heroine) == "bread_", c.kept) << c.what;
        world.DestroyNow(heroine);
        world.DestroyNow(helper);
        world.DestroyNow(station.GetObject());
    }
}

TEST_F(CompoundTest, OnlyTheOutroEndsIt) {
    // Gameplay is the counter-case: it raises the same event and must leave the product alone.
    for (const char* timeline : {"Gameplay", "Outro"}) {
        Object& heroine = Heroine();
        Usable& bin = Part("bread", 3);
        Compound& compound = Assemble(heroine, "bread");
        compound.AddStocker(bin.GetComponent<Stocker>());
        EventTable args;
        args.Set("timelineType", std::string(timeline));
        TMLevel::OnTimelineStart.Raise(level, args);
        Frame();
        EXPECT_EQ(Assembling(heroine) == "bread_", std::string(timeline) != "Outro") << timeline;
        EXPECT_EQ(Stock(bin), 3) << timeline;  // nothing is taken for a product given up
        EXPECT_TRUE(Carried(heroine).empty()) << timeline;
        world.DestroyNow(heroine);
        world.DestroyNow(bin.GetObject());
    }
}

TEST_F(CompoundTest, AStartOverListensOnceAndKeepsCounting) {
    // Other objects may listen too, so the test compares against this starting count instead of a
    // fixed number.
    size_t listeners = Action::OnActionInitEv.ListenerCount();
    Object& heroine = Heroine();
    Usable& bin = Part("bread", 3);
    Compound& compound = Assemble(heroine, "bread");
    compound.AddStocker(bin.GetComponent<Stocker>());
    compound.AddItem("ham", "bread_ham_");
    // A second Init drops the ham and the collected stocker and goes back to bread alone, but must
    // neither subscribe again nor reset whichItem.
    compound.Init("bread", "bar");
    EXPECT_EQ(Action::OnActionInitEv.ListenerCount(), listeners + 1);
    EXPECT_EQ(compound.compounds, std::vector<std::string>{"bread"});
    EXPECT_TRUE(compound.Stockers().empty());
    EXPECT_EQ(compound.whichItem, 1);  // the pickup sound keeps rising
    compound.Destroy();
    Frame();
    EXPECT_EQ(Action::OnActionInitEv.ListenerCount(), listeners);
}

TEST_F(CompoundTest, TheLastPartFinishesIntoTheTrayOrRestocksATarget) {
    // With no restocker the product goes to the tray, the bread bin drops from 3 to 2 and OnFinish
    // is raised. With one, the target shelf goes from 1 to 2 instead and OnFinish stays silent. At
    // 3 of 3 the shelf has no room, so nothing is added, the bread stays at 3, and the assembly
    // still ends.
    struct Case {
        const char* what;
        bool restocker;    // the last part comes from a compound restocker
        int targetBefore;  // of 3
        std::vector<std::string> carried;
        int targetAfter, partStockAfter;
        int finished;  // OnFinish raises
    } cases[] = {
        {"no stock", false, 0, {"bread_jam"}, 0, 2, 1},
        {"target with room", true, 1, {}, 2, 2, 0},
        {"full target", true, 3, {}, 3, 3, 0},
    };
    for (const Case& c : cases) {
        Object& heroine = Heroine();
        Usable& bin = Part("bread", 3);
        Usable& shelf = Part("bread_jam", c.targetBefore);
        // The limit is what makes a stock of 3 a full shelf in the last case.
        shelf.GetComponent<Stocker>()->maxItemsAmount = 3;
        Usable& jar = Part("jam");
        Stocker* restocker = nullptr;
        if (c.restocker) {
            restocker = jar.GetObject().AddComponent<Stocker>();
            restocker->compoundRestocker = true;
            restocker->targetStocker = shelf.GetComponent<Stocker>();
        }
        int finished = 0;
        Compound::OnFinish.Subscribe(&heroine, [&](const std::string&) { ++finished; });
        Compound& compound = Assemble(heroine, "bread");
        // Registering the bin is what lets the finish take one bread from it.
        compound.AddStocker(bin.GetComponent<Stocker>());
        compound.AddFinalItem("jam", "bread_jam", restocker);
        Frame();
        // The dash stands for no product in progress.
        EXPECT_EQ(Assembling(heroine), "-") << c.what;
        EXPECT_EQ(Carried(heroine), c.carried) << c.what;
        EXPECT_EQ(Stock(shelf), c.targetAfter) << c.what;
        EXPECT_EQ(Stock(bin), c.partStockAfter) << c.what;
        EXPECT_EQ(finished, c.finished) << c.what;
        for (Object* object : {&heroine, &bin.GetObject(), &shelf.GetObject(), &jar.GetObject()})
            world.DestroyNow(*object);
    }
}

}  // namespace
}  // namespace nk::testing
