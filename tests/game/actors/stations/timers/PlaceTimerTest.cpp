/*
 * Checks the iron, which starts only when an item is placed into it, and the rules by which a
 * ready product is claimed and freed on iron and grill alike. A place action is aimed at a batter
 * bowl, the bowl's TargetObject leads to the iron, and the iron then runs through counting, offer
 * and overdue by game time. Helpers bring a station to a wanted moment and remove the heroine they
 * used. The bowl is later found by its name, so loops destroy it before they build the next one.
 */
#include "game/actors/stations/timers/TimerFixture.h"

#include "actors/stations/PickActions.h"
#include "actors/stations/TargetObject.h"

namespace nk::testing {
namespace {

class PlaceTimerTest : public TimerWorld {
protected:
    PlaceTimerTest() {
        CacheIcons("hotdog");
        CacheIcons("waffle");
        CacheIcons("cremeA");
    }

    /// A batter bowl whose TargetObject is the iron.
    Usable& Batter(Usable& iron) {
        // The bowl holds "waffleA" even when the iron makes something else. What the iron shows
        // comes from its own item, as the cremeA rows prove.
        Usable& batter = PlainStation("Batter", "Shelf", "waffleA");
        batter.GetObject().AddComponent<TargetObject>()->target = &iron.GetObject();
        return batter;
    }

    /// The heroine takes batter from the bowl into the iron.
    void Place(Usable& batter) {
        Object& heroine = Heroine("Placer");
        auto* place = heroine.AddComponent<ActionPlaceItem>();
        // The action targets the bowl, not the iron; aiming it at the iron would bypass the
        // TargetObject link.
        place->targetUsable = &batter;
        place->aData.duration = "100";
        // Fire and OnComplete follow each other with no frame between them, so the long duration
        // never runs out and the end comes by hand.
        place->Fire();
        place->OnComplete();
        world.DestroyNow(heroine);
    }

    /// An iron filled from its bowl and cooked for `seconds`.
    Usable& Filled(double seconds) {
        Usable& iron = Iron();
        Place(Batter(iron));
        Run(seconds);
        return iron;
    }

    /// A station of either kind whose product is ready.
    Usable& Ready(bool place) {
        // Both branches stop shortly after the end of cooking, with nearly the whole offer ahead.
        // Their heroines are gone by then, so a test's own heroine is the one whose chain receives
        // the clicks.
        if (place)
            return Filled(kPlaceCooking + 0.2);
        Usable& grill = Grill();
        Object& starter = Heroine("Starter");
        StartTimer(starter, grill);
        world.DestroyNow(starter);
        Run(kCooking + 0.3);
        return grill;
    }
};

TEST_F(PlaceTimerTest, CookingShowsFrameAThenBAtFixedTimesAndEndsOnTheFinishedLook) {
    // The cremeA rows separate two steps that look alike for the waffle. At the start a name that
    // already ends in "A" is shown unchanged; by 0.5 s the timed frame has added its "A"
    // regardless, which gives "cremeAA". The waffle reads "waffleA" at both times.
    struct Case {
        const char* item;
        double at;
        const char* state;
        const char* sprite;
    } cases[] = {
        {"waffle", 0.2, "placeCounting", "waffleA"}, {"waffle", 0.5, "placeCounting", "waffleA"},
        {"waffle", 0.8, "placeCounting", "waffleB"}, {"waffle", 1.2, "placeOffer", "waffle"},
        {"cremeA", 0.2, "placeCounting", "cremeA"},  // a name ending in "A" is shown as it is
        {"cremeA", 0.5, "placeCounting", "cremeAA"},
    };
    for (const Case& c : cases) {
        Usable& iron = TimerStation("Iron", "fsm/place.xml", c.item, false);
        EXPECT_EQ(Shown(iron), "(hidden)") << "an idle iron shows nothing";
        Place(Batter(iron));
        Run(c.at);
        EXPECT_EQ(iron.ActiveStateName(), c.state) << c.item << c.at;
        EXPECT_EQ(Shown(iron), c.sprite) << c.item << c.at;
        world.DestroyNow(iron.GetObject());
        // The next row builds another bowl of the same name, and a search by name could then find
        // the wrong one.
        world.DestroyNow(*world.FindByName("Batter"));
    }
}

TEST_F(PlaceTimerTest, ALaterFiringWhileCookingKeepsTheFinishedLook) {
    Usable& iron = Filled(0.8);
    ASSERT_EQ(Shown(iron), "waffleB");
    Object& heroine = Heroine();
    auto* walk = heroine.AddComponent<HoldAction>();
    walk->aData.id = "controllableHold";
    // A firing that is not a placement reaches an iron in frame B. It must neither restart the
    // cooking nor disturb the look that the offer sets later.
    iron.OnActionFire(walk);
    Run(0.5);
    EXPECT_EQ(iron.ActiveStateName(), "placeOffer");
    EXPECT_EQ(Shown(iron), "waffle");
    Run(kOffer + 0.3);
    EXPECT_EQ(iron.ActiveStateName(), "placeOverdue");
    // The sprite stays the same when the product burns; the iron shows burning through its
    // material, whereas the grill changes to a burned sprite.
    EXPECT_EQ(Shown(iron), "waffle");
}

TEST_F(PlaceTimerTest, OnlyAPlacedItemStartsTheIron) {
    Usable& iron = Iron();
    Object& heroine = Heroine();
    Click(iron);
    // Unlike an idle grill, an idle iron has nothing to start by a click, so it asks for a
    // walk-over even when no chain holds it.
    EXPECT_EQ(Asked(iron), "controllableEmpty");
    auto* walk = heroine.AddComponent<HoldAction>();
    walk->aData.id = "controllableEmpty";
    iron.OnActionFire(walk);
    Frame();
    EXPECT_EQ(iron.ActiveStateName(), "placeIdle");
    Place(Batter(iron));
    Frame();
    EXPECT_EQ(iron.ActiveStateName(), "placeCounting");
}

TEST_F(PlaceTimerTest, TheOfferGlowsThenBurnsUnlessItsProductNeverBurns) {
    MaterialManager& looks = *MaterialManager::Instance();
    for (const char* bonus : {"", "Spill"}) {
        Usable& iron = Iron();
        iron.GetUsableSlotItem()->bonuses = bonus;
        Place(Batter(iron));
        Run(kPlaceCooking + 0.3);
        ASSERT_EQ(iron.ActiveStateName(), "placeOffer");
        EXPECT_EQ(Product(iron).SharedMaterial(), looks[MaterialManager::Mat::READY]);
        // With the 0.3 s before, a little over 40 percent of the offer is gone: the glow has ended
        // while the product is still on offer.
        Run(kOffer * 0.4);
        EXPECT_EQ(Product(iron).SharedMaterial(), looks[MaterialManager::Mat::DEFAULT]);
        // One more full offer length takes the iron past the end of the offer, so it can still be
        // there only if its bonus holds it.
        Run(kOffer);
        bool burns = std::string_view(bonus).empty();
        EXPECT_EQ(iron.ActiveStateName(), burns ? "placeOverdue" : "placeOffer") << bonus;
        if (burns) {
            EXPECT_EQ(Product(iron).SharedMaterial(), looks[MaterialManager::Mat::BURNED]);
            EXPECT_TRUE(iron.blockMouseMoveEvents) << "no hover look while burned";
            Run(kOverdue + 0.3);
            EXPECT_EQ(iron.ActiveStateName(), "placeIdle");
            EXPECT_EQ(Shown(iron), "(hidden)");
            // The block set by the burned state has to be lifted on the way out, or the idle iron
            // would never highlight again.
            EXPECT_FALSE(iron.blockMouseMoveEvents);
        }
        world.DestroyNow(iron.GetObject());
        world.DestroyNow(*world.FindByName("Batter"));
    }
}

TEST_F(PlaceTimerTest, ACompletionAtTheOfferTakesTheProductOnceAndLeavesTheIronIdle) {
    Usable& iron = Filled(kPlaceCooking + 0.3);
    ASSERT_EQ(iron.ActiveStateName(), "placeOffer");
    iron.OnActionComplete(nullptr);  // sends a service, then hears of the pick
    Frame();
    // The completion is heard twice, as a service and as a pick. The second must not push the iron
    // on from idle.
    EXPECT_EQ(iron.ActiveStateName(), "placeIdle");
    EXPECT_EQ(Shown(iron), "(hidden)");
}

// A claimed product stays claimed only while a chain still holds the pick; however the pick
// leaves, the station offers its product again, and it burns in time.
TEST_F(PlaceTimerTest, AClaimEndsWhenThePickLeavesTheChainWithoutTheProduct) {
    enum class Exit { CancelledFromTray, StationBlocked, RanWithoutTaking, ChainEmptied };
    for (bool place : {false, true}) {
        for (Exit exit :
             {Exit::CancelledFromTray, Exit::StationBlocked, Exit::RanWithoutTaking, Exit::ChainEmptied}) {
            SCOPED_TRACE(std::string(place ? "iron " : "grill ") + std::to_string(int(exit)));
            Usable& station = Ready(place);
            std::string offer = place ? "placeOffer" : "cookOffer";
            std::string burnt = place ? "placeOverdue" : "cookOverdue";
            ASSERT_EQ(station.ActiveStateName(), offer);
            Object& heroine = Heroine();
            Controllable& chain = *heroine.GetComponent<Controllable>();
            Usable& shelf = PlainStation("Shelf", "Shelf", "coffee");
            // This request goes in first, so the pick stands behind it in the chain and can be
            // cancelled while it waits.
            if (exit == Exit::CancelledFromTray)
                Click(shelf);  // the pick waits behind another request
            // The click still makes the station ask for the pick, but the block keeps the request
            // out of the chain. A claim based on the asking alone would then never end.
            if (exit == Exit::StationBlocked)
                station.isBlocked = true;
            Click(station);
            EXPECT_EQ(Asked(station), "controllablePickItem");
            if (exit == Exit::StationBlocked) {
                station.isBlocked = false;  // the request never reached a chain
            } else {
                Click(station);
                EXPECT_EQ(Asked(station), "controllableEmpty") << "a second click on a claimed product";
                // This is longer than the whole offer, so the product would burn here if the claim
                // did not hold it.
                Run(kOffer + 0.5);
                EXPECT_EQ(station.ActiveStateName(), offer) << "a claimed product waits for the pick";
            }
            switch (exit) {
                case Exit::CancelledFromTray:
                    // The loop walks over a copy, because RemoveAction changes the chain itself.
                    for (const auto& element : std::vector(chain.ActionChain()))
                        if (element.targetUsable.Get() == &station)
                            chain.RemoveAction(element.actionId);
                    Frame();
                    Click(station);
                    EXPECT_EQ(Asked(station), "controllableEmpty")
                        << "the queued walk-over still holds the station";
                    [[fallthrough]];  // the shelf's request and the walk-over run their course
                case Exit::RanWithoutTaking:
                    // The limit of five ends the loop even if the chain does not empty; the checks
                    // below then fail instead of the test hanging.
                    for (int i = 0; i < 5 && !chain.IsEmpty(); ++i)
                        chain.RemoveFromChain();
                    break;
                case Exit::ChainEmptied:
                    chain.EditActionChain().clear();
                    break;
                case Exit::StationBlocked:
                    break;
            }
            // The station gets one frame to notice that no chain holds it any longer.
            Frame();
            Click(station);
            EXPECT_EQ(Asked(station), "controllablePickItem") << "the product is offered again";
            // The click above has claimed the product again. Without emptying the chain the offer
            // would be held and could not burn.
            chain.EditActionChain().clear();
            Run(kOffer + 0.5);
            EXPECT_EQ(station.ActiveStateName(), burnt) << "the freed offer runs on";
            world.DestroyNow(heroine);
            world.DestroyNow(shelf.GetObject());
            world.DestroyNow(station.GetObject());
            // Only the iron comes with a bowl; in the grill rounds the search finds nothing.
            if (Object* batter = world.FindByName("Batter"))
                world.DestroyNow(*batter);
        }
    }
}

TEST_F(PlaceTimerTest, AFullTrayLeavesTheReadyProductOnOffer) {
    // Five carried items fill the tray. The pick then runs to its end without taking anything, so
    // the count stays at 5 and the station stays on offer; with an empty tray the count becomes 1
    // and the station goes idle.
    struct Case {
        bool place;
        int carried;
        bool taken;
    } cases[] = {{false, 5, false}, {false, 0, true}, {true, 5, false}, {true, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place ? "iron " : "grill ") + std::to_string(c.carried));
        Usable& station = Ready(c.place);
        Object& heroine = Heroine("Nelka", c.carried);
        Click(station);
        auto* pick = heroine.AddComponent<ActionPickItem>();
        pick->targetUsable = &station;
        pick->aData.duration = "0.5";
        pick->Fire();
        pick->OnComplete();  // drops the claiming element as the chain's completion does
        Frame();
        Inventory& tray = *heroine.GetComponent<Inventory>();
        EXPECT_EQ(tray.Count(), c.carried + (c.taken ? 1 : 0));
        EXPECT_EQ(station.ActiveStateName(),
                  c.taken ? (c.place ? "placeIdle" : "cookIdle") : (c.place ? "placeOffer" : "cookOffer"));
        if (!c.taken) {
            // A pick that failed must give up its claim too. Otherwise this click would ask for a
            // walk-over and the product could not be fetched.
            Click(station);
            EXPECT_EQ(Asked(station), "controllablePickItem") << "the product can be claimed again";
        }
        world.DestroyNow(heroine);
        world.DestroyNow(station.GetObject());
        if (Object* batter = world.FindByName("Batter"))
            world.DestroyNow(*batter);
    }
}

}  // namespace
}  // namespace nk::testing
