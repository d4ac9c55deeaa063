/*
 * Runs a cooking station through idle, counting, offer and overdue, and checks what it shows, what
 * a start costs and how its product leaves. A heroine's start action moves the idle station into
 * counting; from there game time drives it on until a pick, an automatic restock or the end of the
 * overdue phase brings it back to idle. Most tests walk through a table and build fresh stations
 * for each row, which they destroy before the next one. The later tests connect the station to a
 * second stock that it fills.
 */
#include "game/actors/stations/timers/TimerFixture.h"

#include "actors/stations/PickActions.h"
#include "level/products/SlotCompanions.h"
#include "level/upgrades/UpgradeBonuses.h"

namespace nk::testing {
namespace {

class CookingTimerTest : public TimerWorld {
protected:
    CookingTimerTest() { CacheIcons("hotdog"); }

    /// A grill started by the heroine and cooked for `seconds`.
    Usable& Cooked(double seconds, bool dial = true, int stages = 2) {
        Usable& grill = Grill(dial, stages);
        Object& heroine = Heroine();
        StartTimer(heroine, grill);
        // The heroine is needed for the start only. Cooking goes on without her, and repeated
        // calls leave no further heroines in the world.
        world.DestroyNow(heroine);
        Frame();
        Run(seconds);
        return grill;
    }
};

TEST_F(CookingTimerTest, TheProductShowsEachStageAndTheDialTurnsOnceOverTheCycle) {
    // The phases last 9, 4 and 2 s and take a third of the dial each. Cooking therefore moves it
    // by t / 27 turns; at 11 s the offer is 2 s old, a third plus 2 / 12; at 14 s half of the
    // overdue phase is gone, (2 + 1 / 2) / 3. Three stages split the cooking time into four equal
    // parts of 2.25 s, and with no stages the raw look stays until the offer.
    struct Case {
        int stages;
        double at;  // seconds after the start
        const char* state;
        const char* sprite;
        float dial;  // turns
    } cases[] = {
        {3, 0.5, "cookCounting", "hotdog_raw", 0.5f / 27},
        {3, 2.5, "cookCounting", "hotdog_stage1", 2.5f / 27},  // stages at 2.25, 4.5 and 6.75 s
        {3, 4.7, "cookCounting", "hotdog_stage2", 4.7f / 27},
        {3, 7.0, "cookCounting", "hotdog_stage3", 7.0f / 27},
        {0, 8.5, "cookCounting", "hotdog_raw", 8.5f / 27},
        {3, 11.0, "cookOffer", "hotdog", 0.33f + 2.f / 12},
        {3, 14.0, "cookOverdue", "hotdog_burned", (2 + 1.f / 2) / 3},
        {3, 16.5, "cookIdle", "hotdog_raw", -2},
    };
    for (const Case& c : cases) {
        Usable& grill = Cooked(c.at, true, c.stages);
        EXPECT_EQ(grill.ActiveStateName(), c.state) << c.at;
        EXPECT_EQ(Shown(grill), c.sprite) << c.at;
        // A negative value marks a row in which the dial must be hidden, so there is no angle to
        // compare.
        if (c.dial >= 0) {
            EXPECT_NEAR(Dial(grill), c.dial, 0.04) << c.at;
        } else {
            EXPECT_FALSE(grill.GetObject().FindChild("Counter")->IsActive())
                << "the idle station hides its dial";
        }
        world.DestroyNow(grill.GetObject());
    }
}

TEST_F(CookingTimerTest, WithoutADialTheReadyGlowLastsTheFirstThirtyPercentOfTheOffer) {
    MaterialManager& looks = *MaterialManager::Instance();
    for (auto [after, look] :
         {std::pair{0.6, MaterialManager::Mat::READY}, {1.6, MaterialManager::Mat::DEFAULT}}) {
        // The extra 0.1 s carries the grill just past the end of cooking, so `after` counts from
        // about the start of the offer. Thirty percent of 4 s is 1.2 s: at 0.6 s the product still
        // glows, at 1.6 s no longer.
        Usable& grill = Cooked(kCooking + 0.1 + after, false);
        ASSERT_EQ(grill.ActiveStateName(), "cookOffer");
        EXPECT_EQ(Product(grill).SharedMaterial(), looks[look]) << after;
        world.DestroyNow(grill.GetObject());
    }
}

TEST_F(CookingTimerTest, AStartTestsTheStockBeforeTakingTheRequiredItem) {
    // The order of the two tests shows in the second row: the empty stock ends the attempt first,
    // so the bun stays with the heroine. In the last row the final item is used up, 1 to 0, and
    // the start still succeeds.
    struct Case {
        int stock;  // -1: the station has no stock of its own
        bool needsBun;
        int carriedBuns;
        bool started;
        int bunsAfter, stockAfter;
        bool refused;
    } cases[] = {
        {2, true, 2, true, 1, 1, false},   // the start reports twice; one bun goes
        {0, true, 1, false, 1, 0, false},  // an empty stock starts nothing and takes nothing
        {-1, true, 0, false, 0, -1, true},
        {1, false, 0, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        Usable& grill = Grill();
        Object& root = grill.GetObject();
        Stocker* stock = nullptr;
        if (c.stock >= 0) {
            stock = root.AddComponent<Stocker>();
            stock->maxItemsAmount = 3;
            stock->stockerCount(c.stock);
        }
        Object& bunShelf = world.CreateObject("BunShelf");
        SlotItem& bun = AddSlot(bunShelf, "bun");
        if (c.needsBun)
            root.AddComponent<RequireSlotItem>()->targetSlotItem = &bun;
        Frame();  // the idle state takes the station's stock when it starts
        // No transition answers this event, but it still replaces the idle state. The new state
        // starts with the stock and the requirement that were added after the grill was built.
        grill.SendFSMEvent("none");
        Frame();
        Object& heroine = Heroine();
        for (int i = 0; i < c.carriedBuns; ++i)
            heroine.GetComponent<Inventory>()->items.push_back("bun");
        ActionStartTimer& start = StartTimer(heroine, grill);
        Frame();
        EXPECT_EQ(grill.ActiveStateName(), c.started ? "cookCounting" : "cookIdle") << c.stock << c.needsBun;
        EXPECT_EQ(heroine.GetComponent<Inventory>()->Count(), c.bunsAfter) << c.stock << c.needsBun;
        if (stock) {
            EXPECT_EQ(stock->stockerCount(), c.stockAfter) << c.stock;
        }
        // A missing item is answered with the "no_no" emotion; an empty stock stops the start
        // without it.
        EXPECT_EQ(start.aData.emot == "no_no", c.refused) << c.stock << c.needsBun;
        world.DestroyNow(heroine);
        world.DestroyNow(bunShelf);
        world.DestroyNow(root);
    }
}

TEST_F(CookingTimerTest, IdleClicksAskForAStartOnlyWhenNoChainHoldsTheStation) {
    Usable& grill = Grill();
    Object& heroine = Heroine();
    Click(grill);
    EXPECT_EQ(Asked(grill), "controllableStartTimer");
    EXPECT_TRUE(heroine.GetComponent<Controllable>()->HasActionForUsable(&grill));
    // The first click put an element for this grill into the heroine's chain. While it is there,
    // further clicks ask for a mere walk-over and cannot queue a second start.
    Click(grill);
    EXPECT_EQ(Asked(grill), "controllableEmpty");
    EXPECT_EQ(grill.ActiveStateName(), "cookIdle");
    // The empty walk-over firing here starts nothing.
    auto* walk = heroine.AddComponent<HoldAction>();
    walk->aData.id = "controllableEmpty";
    grill.OnActionFire(walk);
    Frame();
    EXPECT_EQ(grill.ActiveStateName(), "cookIdle");
}

TEST_F(CookingTimerTest, ProductsThatNeverBurnAndTheTutorialFreezeTheOfferAtHalfTime) {
    enum class Why { Nothing, BurnBonus, SpillBonus, NoSpillUpgrade, Tutorial };
    struct Case {
        Why why;
        const char* stateAfterOffer;
    } cases[] = {{Why::Nothing, "cookOverdue"},
                 {Why::BurnBonus, "cookOffer"},
                 {Why::SpillBonus, "cookOffer"},
                 {Why::NoSpillUpgrade, "cookOffer"},
                 {Why::Tutorial, "cookOffer"}};
    for (const Case& c : cases) {
        Usable& grill = Grill();
        Object& tutorial = world.CreateObject("Tutorial");
        if (c.why == Why::BurnBonus)
            grill.GetUsableSlotItem()->bonuses = "Burn";
        if (c.why == Why::SpillBonus)
            grill.GetUsableSlotItem()->bonuses = "Tip Spill";
        if (c.why == Why::NoSpillUpgrade)
            grill.GetObject().AddComponent<UpgradeBonusLessSpill>()->_isUpgraded = true;
        if (c.why == Why::Tutorial)
            TMLevel::tutorialInstance = Ref<Component>(tutorial.AddComponent<HoldAction>());
        Object& heroine = Heroine();
        StartTimer(heroine, grill);
        world.DestroyNow(heroine);
        Run(kCooking + 0.3);
        EXPECT_EQ(grill.ActiveStateName(), "cookOffer") << int(c.why) << ": cooking is never frozen";
        // Together with the 0.3 s before, this is 0.8 s more than a whole offer, so an offer that
        // is not frozen must have turned overdue.
        Run(kOffer + 0.5);
        EXPECT_EQ(grill.ActiveStateName(), c.stateAfterOffer) << int(c.why);
        if (c.why != Why::Nothing) {
            // Cooking has filled the first third and half of the offer is added: 1.5 / 3 is half a
            // turn.
            EXPECT_NEAR(Dial(grill), (1 + 0.5f) / 3, 0.02)
                << "the dial stops at the middle of its offer third";
        }
        // The instance is static and would otherwise carry the tutorial's freeze beyond this row.
        TMLevel::tutorialInstance.Reset();
        world.DestroyNow(tutorial);
        world.DestroyNow(grill.GetObject());
    }
}

TEST_F(CookingTimerTest, AutoStockFillsTheTargetStockInsteadOfOfferingTheProduct) {
    for (bool upgraded : {false, true}) {
        Usable& cart = PlainStation("Cart", "Shelf", "popcorn");
        auto* cartStock = cart.GetObject().AddComponent<Stocker>();
        cartStock->maxItemsAmount = 3;
        cartStock->stockerCount(1);
        Usable& kettle = TimerStation("Kettle", "fsm/cook.xml", "popcorn", true);
        auto* feeder = kettle.GetObject().AddComponent<Stocker>();
        // The feeder passes its product on to the cart's stock. With the upgrade this happens at
        // the end of cooking, so the cart goes from 1 to 2 and the kettle skips the offer; without
        // it the product waits for a pick.
        feeder->timedStocker = true;
        feeder->targetStocker = cartStock;
        feeder->stockerCount(1);
        if (upgraded) {
            auto* bonus = kettle.GetObject().AddComponent<UpgradeBonusAutoStock>();
            bonus->_isUpgraded = true;
        }
        Frame();
        Object& heroine = Heroine();
        StartTimer(heroine, kettle);
        world.DestroyNow(heroine);
        Run(kCooking + 0.3);
        EXPECT_EQ(kettle.ActiveStateName(), upgraded ? "cookIdle" : "cookOffer") << upgraded;
        EXPECT_EQ(cartStock->stockerCount(), upgraded ? 2 : 1) << upgraded;
        EXPECT_EQ(feeder->stockerCount(), 1) << "a feeding stock never runs out";
        // The kettle goes first, because its feeder still points to the cart's stock.
        world.DestroyNow(kettle.GetObject());
        world.DestroyNow(cart.GetObject());
    }
}

TEST_F(CookingTimerTest, AKettlePickIntoAFullCartKeepsTheProductOnOffer) {
    // With 3 of 3 in the cart the pick finds no room, so nothing is moved and the kettle must not
    // go idle, or the product would be lost. With 1 of 3 the cart takes it and the kettle is free.
    struct Case {
        int cartBefore, cartAfter;
        const char* kettleAfter;
    } cases[] = {{3, 3, "cookOffer"}, {1, 2, "cookIdle"}};
    for (const Case& c : cases) {
        Usable& cart = PlainStation("Cart", "Shelf", "popcorn");
        auto* cartStock = cart.GetObject().AddComponent<Stocker>();
        cartStock->maxItemsAmount = 3;
        cartStock->stockerCount(c.cartBefore);
        Usable& kettle = TimerStation("Kettle", "fsm/cook.xml", "popcorn", true);
        auto* feeder = kettle.GetObject().AddComponent<Stocker>();
        feeder->timedStocker = true;
        feeder->targetStocker = cartStock;
        feeder->stockerCount(1);
        Object& heroine = Heroine();
        StartTimer(heroine, kettle);
        Run(kCooking + 0.3);
        ASSERT_EQ(kettle.ActiveStateName(), "cookOffer");
        Click(kettle);
        EXPECT_EQ(Asked(kettle), "controllablePickStocker");
        auto* pick = heroine.AddComponent<ActionPickStocker>();
        pick->targetUsable = &kettle;
        pick->aData.duration = "0.5";
        pick->Fire();
        pick->OnComplete();  // its end also drops the claiming element from the chain
        // About 1.8 s of the 4 s offer have passed after this, so a refused product is still on
        // offer and not yet burned.
        Run(1.5);
        EXPECT_EQ(kettle.ActiveStateName(), c.kettleAfter) << c.cartBefore;
        EXPECT_EQ(cartStock->stockerCount(), c.cartAfter) << c.cartBefore;
        // Comparing through string_view compares the text; two plain char pointers would be
        // compared by address.
        if (std::string_view(c.kettleAfter) == "cookOffer") {
            Click(kettle);
            EXPECT_EQ(Asked(kettle), "controllablePickStocker") << "the product is offered again";
        }
        world.DestroyNow(heroine);
        world.DestroyNow(kettle.GetObject());
        world.DestroyNow(cart.GetObject());
    }
}

}  // namespace
}  // namespace nk::testing
