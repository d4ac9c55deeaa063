/*
 * Clicks and forces work on stations, then checks what became of the station, its collider and the
 * heroine's tray. The item tests build a worker and a cake stand, click the stand so that a pick
 * joins the worker's action chain, and let frames run until the pick has fired or been turned
 * down. The other tests look at a state that swaps child objects and at an action that completes a
 * station by force. The sheet rows and state graphs they rely on come from the base world, so its
 * constructor must have run first.
 */
#include "game/actors/stations/works/WorksFixture.h"

#include "actors/stations/single/ActionForceUsableComplete.h"
#include "actors/stations/single/SingleStates.h"
#include "level/upgrades/RegisterUpgrades.h"
#include "level/upgrades/UpgradableLinker.h"

namespace nk::testing {
namespace {

class SingleItemTest : public WorksWorld {
protected:
    /// A cake stand: the station holds its one item in the child "Item".
    Usable& Stand() {
        Object& root = world.CreateObject("CakeStand");
        // The stand stays inactive until its state id, slot and node are set, so it starts with
        // the whole setup in place when it is activated below.
        root.SetActive(false);
        root.AddComponent<BoxCollider2D>();
        auto* usable = root.AddComponent<Usable>();
        usable->initState = "cakeOnce";
        Object& item = world.CreateObject("Item", &root);
        auto* slot = item.AddComponent<SlotItem>();
        slot->itemId = "cake";
        slot->spriteRenderer = item.AddComponent<SpriteRenderer>();
        Spot(*usable);
        root.SetActive(true);
        Frame();
        return *usable;
    }

    static std::vector<std::string>& Tray(Object& heroine) {
        return heroine.GetComponent<Inventory>()->items;
    }
};

TEST_F(SingleItemTest, TheItemIsNeverLostWhateverBecomesOfTheClick) {
    enum class Then { Picked, RefusedFull, Cancelled };
    // Row three is the subtle one: 3 carried plus 2 teas makes 5, the same full tray as row two,
    // but it fills only after the click was accepted. That is why its collider is off after the
    // click while row two's stays on.
    struct Case {
        int carried;      // before the click
        int filledAfter;  // items that reach the tray before the pick fires
        Then then;
        bool colliderAfterClick;
    } cases[] = {
        {0, 0, Then::Picked, false},
        {5, 0, Then::RefusedFull, true},   // a full tray keeps the stand clickable
        {3, 2, Then::RefusedFull, false},  // earlier picks filled the tray meanwhile
        {0, 0, Then::Cancelled, false},
    };
    for (const Case& c : cases) {
        Object& heroine = Worker("Nelka", c.carried);
        Usable& stand = Stand();
        Click(stand);
        EXPECT_EQ(ColliderOn(stand), c.colliderAfterClick) << int(c.then) << c.carried;
        for (int i = 0; i < c.filledAfter; ++i)
            Tray(heroine).push_back("tea");
        if (c.then == Then::Cancelled) {
            Controllable* chain = heroine.GetComponent<Controllable>();
            // The preview tap removes the request before it runs; a running head is
            // taken out of the chain as a recovery would.
            chain->EditActionChain().clear();
            for (Action* action : heroine.GetComponents<Action>())
                world.DestroyNow(*action);
        }
        // Leaves time for the short walk to the node and for the pick to fire or be turned down.
        Run(1.0, 0.02);
        // The cake must be in exactly one place: either the stand is hidden and the tray holds one
        // cake, or the stand is active and the tray holds none. The exact count also catches a
        // cake delivered twice.
        bool taken = c.then == Then::Picked;
        EXPECT_EQ(stand.GetObject().IsActiveSelf(), !taken) << int(c.then) << c.carried;
        EXPECT_EQ(std::count(Tray(heroine).begin(), Tray(heroine).end(), "cake"), taken ? 1 : 0);
        // A stand that kept its cake must be clickable again, even in the rows where the click had
        // switched the collider off.
        if (!taken) {
            EXPECT_TRUE(ColliderOn(stand)) << int(c.then) << c.carried;
        }
        // The next row builds a heroine and a stand with the same names in this world, so both go
        // first.
        world.DestroyNow(heroine);
        world.DestroyNow(stand.GetObject());
        Frame();
    }
}

TEST_F(SingleItemTest, DroppingTheItemBringsTheStandBackAndOtherDropsDoNot) {
    Object& heroine = Worker();
    Usable& stand = Stand();
    Click(stand);
    Run(1.0, 0.02);
    ASSERT_FALSE(stand.GetObject().IsActiveSelf());
    Tray(heroine).push_back("tea");

    // The tea was put in the tray just for this: dropping something else must leave the stand
    // hidden.
    heroine.GetComponent<Inventory>()->DropFromTray("tea");
    EXPECT_FALSE(stand.GetObject().IsActiveSelf());
    heroine.GetComponent<Inventory>()->DropFromTray("cake");
    EXPECT_TRUE(stand.GetObject().IsActiveSelf());
    EXPECT_TRUE(ColliderOn(stand));
    // Without a flying icon the item shows again at once.
    EXPECT_TRUE(stand.GetUsableSlotItem()->spriteRenderer->IsEnabled());
    // A second round proves that the returned stand really works. The first cake and the tea were
    // both dropped, so the tray must hold this one cake and nothing else.
    Click(stand);
    Run(1.0, 0.02);
    EXPECT_FALSE(stand.GetObject().IsActiveSelf());
    EXPECT_EQ(Tray(heroine), std::vector<std::string>{"cake"});
}

TEST_F(SingleItemTest, WorkAndReleaseShowsTheLooksOfTheBoughtOrNormalStation) {
    RegisterUpgrades();
    struct Case {
        bool upgraded;
        const char* used;
        const char* other;
    } cases[] = {{false, "Sprites/Normal", "Sprites/Upgraded"}, {true, "Sprites/Upgraded", "Sprites/Normal"}};
    for (const Case& c : cases) {
        Object& root = world.CreateObject("Booth");
        root.SetActive(false);
        root.AddComponent<Usable>()->initState = "booth";
        root.AddComponent<UpgradableLinker>()->isUpgraded = c.upgraded;
        Object& sprites = world.CreateObject("Sprites", &root);
        for (const char* kind : {"Normal", "Upgraded"}) {
            Object& looks = world.CreateObject(kind, &sprites);
            // Both looks begin with "open" shown and "closed" hidden, so a changed flag can only
            // come from the state, and an unchanged one shows that the other look was left alone.
            world.CreateObject("closed", &looks).SetActive(false);
            world.CreateObject("open", &looks);
        }
        root.SetActive(true);
        Frame();
        Frame();
        // Builds paths such as "Sprites/Normal/closed" and reads the child's own flag. The result
        // is dereferenced, so the path must exist.
        auto look = [&](const char* path, const char* name) {
            return root.FindChild(std::string(path) + "/" + name)->IsActiveSelf();
        };
        EXPECT_TRUE(look(c.used, "closed")) << c.upgraded;
        EXPECT_FALSE(look(c.used, "open")) << c.upgraded;
        EXPECT_FALSE(look(c.other, "closed")) << c.upgraded;
        world.DestroyNow(*root.GetComponent<StateWorkAndRelease>());  // the state is replaced
        // The state has to undo its switch when it goes away: the used look is open again.
        EXPECT_TRUE(look(c.used, "open")) << c.upgraded;
        EXPECT_FALSE(look(c.used, "closed")) << c.upgraded;
        world.DestroyNow(root);
    }
}

TEST_F(SingleItemTest, AForcedCompletionBlocksItsStationAndRunsOnce) {
    Object& heroine = Worker();
    Usable& crate = GraphStation("Crate", "crate");
    Usable& till = PlainStation("Till", "Shelf", "coins");
    // GraphStation gives the crate its node, while the till gets one here.
    Spot(till);
    BalanceSheet& balance = *BalanceSheet::Instance();
    // The fixture's rows have no "tutorialForce", and Queue asserts that the id resolves, so this
    // table must be in place before the first Queue.
    balance.actionSheet = Sheet(
        MakeTable("Action", {BalanceSheet::ActionColumns(),
                             ActionRow("tutorialForce", "ActionForceUsableComplete", "%playable", "0.1")}),
        "BalanceSheet");
    // The crate is asked for twice with the till in between. The first request moves it from
    // crateWait to crateCount; the last one must not move it any further.
    Queue(heroine, crate, "tutorialForce");
    Queue(heroine, till, "tutorialForce");
    Queue(heroine, crate, "tutorialForce");
    EXPECT_EQ(ChainIds(heroine).size(), 3u);
    // Fires on arrival: the crate moves on as if work had been done there.
    Run(0.3, 0.02);
    EXPECT_TRUE(crate.isBlocked);
    EXPECT_EQ(crate.ActiveStateName(), "crateCount");
    // About 0.8 s have passed by the end of this run, less than the 2 in the crateCount row, so a
    // timeout cannot be what moves the crate. The empty chain shows that all three requests were
    // dealt with.
    Run(0.5, 0.02);
    EXPECT_TRUE(heroine.GetComponent<Controllable>()->IsEmpty());
    EXPECT_EQ(crate.ActiveStateName(), "crateCount");
}

}  // namespace
}  // namespace nk::testing
