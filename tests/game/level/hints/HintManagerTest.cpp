/*
 * Drives a TMHintManager inside a small world and checks which arrows stand at which stations and
 * which names end up in the profile's hint list. The fixture owns the world and shares one profile
 * with the manager. Its tests create stations, raise the static events that actions, inventories
 * and stockers use, step a frame and then read the arrows or the list. The last test needs no
 * manager object: it hands a table and a list of slots to the static ChooseSlot.
 */
#include "level/hints/HintArrow.h"
#include "level/hints/TMHintManager.h"

#include "actors/actions/ActionData.h"
#include "actors/actions/Controllable.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/Usable.h"
#include "level/core/TMLevel.h"
#include "level/products/Inventory.h"
#include "level/products/SlotCompanions.h"
#include "level/products/SlotItem.h"
#include "profile/TMPlayerData.h"

#include "engine/scene/World.h"
#include "engine/storage/TableFile.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nk::testing {
namespace {

/// A level in Gameplay with a hint manager reading a profile of its own, and stations
/// made in place: each a product slot with an item (or none) and a station on one object.
class HintsTest : public ::testing::Test {
protected:
    // The world is made current before anything is created in it, and the profile is handed over
    // before the first frame, so the manager's first step already finds it.
    HintsTest() {
        World::SetCurrent(&world);
        level = world.CreateObject("TMLevel").AddComponent<TMLevel>();
        level->currentTimelineType = TimelineType::Gameplay;
        profile = std::make_shared<TMPlayerData>();
        manager =
            world.CreateObject("TMHintManager", &world.CreateObject("Hints")).AddComponent<TMHintManager>();
        manager->profile = profile;
        Frame();
    }
    // The world shuts down while it is still the current one; the pointer is then cleared so that
    // the next test does not find a destroyed world.
    ~HintsTest() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    // An empty `item` leaves out the SlotItem, as for CashRegister and IceCrate, which are then
    // known only by their object name. The returned station belongs to the world.
    Usable& Station(const std::string& name, const std::string& item, float x) {
        Object& object = world.CreateObject(name);
        object.SetWorldPosition(Vec3(x, 0, 0));
        if (!item.empty())
            object.AddComponent<SlotItem>()->itemId = item;
        return *object.AddComponent<Usable>();
    }

    // The station itself is the sender, so no heroine and no real action are needed; of the data
    // only the type is filled in.
    static void Queue(Usable& station, const std::string& type) {
        ActionData data;
        data.type = type;
        Controllable::OnActionChainAddEv.Raise(&station, data);
    }

    /// The live arrows as "name@station#part".
    std::vector<std::string> Arrows() {
        std::vector<std::string> shown;
        for (HintArrow* arrow : world.FindAll<HintArrow>()) {
            Object& object = arrow->GetObject();
            // An arrow already marked for destruction no longer counts as shown, even if the world
            // still lists it.
            if (object.IsDoomed())
                continue;
            const std::string parent = object.Parent() ? object.Parent()->Name() : "";
            shown.push_back(object.Name() + "@" + parent + "#" + std::to_string(arrow->currentPart));
        }
        return shown;
    }

    void Frame() { world.Step(1.0 / 60); }

    World world;
    LogCapture log;
    TMLevel* level = nullptr;
    TMHintManager* manager = nullptr;
    std::shared_ptr<TMPlayerData> profile;
};

TEST_F(HintsTest, AnArrowFollowsTheHeroineThroughACompound) {
    // `arrow` and `part` say what is spawned, `queuedAt` and `type` which action is then queued
    // where, and `after` which arrows must remain a frame later.
    struct Case {
        std::string arrow;
        int part;
        std::string queuedAt;
        std::string type;
        std::vector<std::string> after;
    };
    // The first two rows make one full walk: bread_jam at part 0 stands at BreadBin, a compound
    // queued there moves it to JamJar as part 1, and a compound at JamJar ends it.
    const std::vector<Case> cases{
        {"bread_jam", 0, "BreadBin", "ActionCompound", {"bread_jam@JamJar#1"}},
        {"bread_jam", 1, "JamJar", "ActionCompound", {}},
        // A part queued out of turn leaves the arrow where it is.
        {"bread_jam", 0, "JamJar", "ActionCompound", {"bread_jam@BreadBin#0"}},
        {"ham_ham", 0, "HamPlatter", "ActionCompound", {}},
        // Assembling something else starts the product over.
        {"bread_jam", 0, "HamPlatter", "ActionCompound", {"bread_jam@BreadBin#0"}},
        {"bread_jam", 1, "HamPlatter", "ActionPickItem", {"bread_jam@BreadBin#0"}},
        {"jam", 0, "JamJar", "ActionPickItem", {}},
        {"jam", 0, "BreadBin", "ActionPickItem", {"jam@JamJar#0"}},
        {"BreadBin", 0, "BreadBin", "ActionCompound", {}},
    };
    Usable& bread = Station("BreadBin", "bread", -2);
    Usable& jam = Station("JamJar", "jam", 0);
    Usable& ham = Station("HamPlatter", "ham", 2);
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow + " at " + c.queuedAt + " by " + c.type);
        manager->SpawnHintArrow(c.arrow, c.part, false);
        Frame();
        // Every name other than BreadBin and JamJar falls through to the ham station, so a new
        // station in the table needs a branch here.
        Usable& at = c.queuedAt == "BreadBin" ? bread : c.queuedAt == "JamJar" ? jam : ham;
        Queue(at, c.type);
        Frame();
        EXPECT_EQ(Arrows(), c.after);
        manager->SpawnHintArrow("ham", 0, false);  // clears the case's arrows
        Frame();
    }
}

TEST_F(HintsTest, WithHintsOffNoArrowShowsButTheHintListIsKept) {
    // Set before the first arrow is asked for, so the spawn below must show nothing, while the
    // events after it are still recorded.
    profile->tutorial = false;
    Usable& jam = Station("JamJar", "jam", 0);
    Usable& register_ = Station("CashRegister", "", 3);
    Frame();

    manager->SpawnHintArrow("jam", 0, false);
    Inventory::OnItemAdd.Raise(1, "bread");
    // The jam is recorded by its slot's item and not by the station's name; the register, having
    // no slot, goes in as CashRegister.
    Queue(jam, "ActionPickItem");
    Queue(register_, "ActionCashRegister");
    Queue(register_, "ActionCashRegister");
    Frame();

    EXPECT_TRUE(Arrows().empty());
    // A station without a slot is recorded once, however often it is clicked.
    EXPECT_EQ(profile->Hints, (std::vector<std::string>{"bread", "jam", "CashRegister"}));
}

TEST_F(HintsTest, AStockRunningEmptyForgetsOnlyThatItemsHintsAndPointsAtItsRefill) {
    Usable& chest = Station("IceChest", "ice", 0);
    Usable& crate = Station("IceCrate", "", 2);
    Stocker* stock = chest.GetObject().AddComponent<Stocker>();
    stock->maxItemsAmount = 3;
    Stocker* refill = crate.GetObject().AddComponent<Stocker>();
    // This link is what lets the manager find the crate as the place to refill the chest.
    refill->targetStocker = Ref<Stocker>(stock);
    Frame();
    // An id is matched as a whole piece between underscores: ice, ice_cone and bread_ice go, while
    // rice and achi_all_mice only contain the letters and stay.
    profile->Hints = {"ice", "rice", "achi_all_mice", "ice_cone", "Tutorial_Shop", "bread_ice"};

    // The count reaches zero before the event is raised, so a listener that asks the stocker sees
    // it empty.
    stock->stockerCount(0);
    Stocker::OnStockerEv.Raise(stock, 0, 0, 3);
    EXPECT_EQ(profile->Hints.back(), "iceStockerEmpty");
    Frame();
    EXPECT_EQ(profile->Hints,
              (std::vector<std::string>{"rice", "achi_all_mice", "Tutorial_Shop", "iceStockerEmpty"}));

    // Told once: a second empty stock changes nothing more.
    Stocker::OnStockerEv.Raise(refill, 0, 0, 3);
    Frame();
    EXPECT_EQ(profile->Hints.size(), 4u);

    // The chest holds the ice but is empty, so the arrow goes to the crate. Showing it also
    // records the hint again at the end of the list.
    manager->SpawnHintArrow("ice", 0, false);
    Frame();
    EXPECT_EQ(Arrows(), (std::vector<std::string>{"ice@IceCrate#0"}));
    EXPECT_EQ(profile->Hints.back(), "ice");
}

TEST_F(HintsTest, AnItemThatNeedsAnotherPointsAtTheOtherUntilItIsCarried) {
    Usable& cone = Station("ConeStack", "cone", 0);
    Usable& ice = Station("IceChest", "icecream", 2);
    // The requirement refers to the slot on the cone station, so the cone has to be created first.
    ice.GetObject().AddComponent<RequireSlotItem>()->targetSlotItem = Ref<SlotItem>(cone.GetUsableSlotItem());
    Frame();

    manager->SpawnHintArrow("icecream", 0, false);
    Frame();
    EXPECT_EQ(Arrows(), (std::vector<std::string>{"cone@ConeStack#0"}));
    // The item first asked for is remembered here while the arrow for the cone stands in its
    // place.
    EXPECT_EQ(manager->requireSlotItemHint, "icecream");

    // Picking up the cone sends the arrow on to the ice cream.
    world.CreateObject("Nelka").AddComponent<Inventory>()->Add("cone");
    // The cone is already in the inventory when the event is raised, so a listener that looks
    // there finds it.
    Inventory::OnItemAdd.Raise(1, "cone");
    Frame();
    EXPECT_EQ(Arrows(), (std::vector<std::string>{"icecream@IceChest#0"}));
    EXPECT_TRUE(manager->requireSlotItemHint.empty());
}

TEST(HintSlotChoice, TheNewProductReplacesTheLowestRankedSlotOfItsKind) {
    Table table{"01_louisiana_studio", {"#id", "#category", "#items", "#requirement"}, {}};
    // The cases show that an empty requirement ranks equal to 0, and that an item with text or
    // 10000 in that column is never chosen, even when it is the only slot.
    table.rows = {{"coffee", "drinks", "coffee", ""},         {"tea", "drinks", "tea", "0"},
                  {"lemonade", "drinks", "lemonade", "some"}, {"soda", "drinks", "soda", "10000"},
                  {"cocoa", "drinks", "cocoa", "3"},          {"donut", "treats", "donut", "0"}};
    const Sheet items(table, "ItemSheet");
    struct Case {
        std::vector<std::string> slots;
        int chosen;  // -1: none
    };
    const std::vector<Case> cases{
        {{"tea", "coffee"}, 1},  // equal ranks: the one ranked first, by table order
        {{"cocoa", "tea"}, 1},  {{"soda"}, -1}, {{"lemonade"}, -1}, {{"soda", "cocoa"}, 1}, {{"donut"}, -1},
    };
    World world;
    // Slots of earlier cases stay in the world, but each case passes in only its own. With soda
    // and cocoa, soda is passed over and index 1 comes back; a lone donut is of another category
    // and gives none.
    for (const Case& c : cases) {
        std::vector<SlotItem*> slots;
        for (const std::string& item : c.slots) {
            SlotItem* slot = world.CreateObject(item).AddComponent<SlotItem>();
            slot->itemId = item;
            slots.push_back(slot);
        }
        std::optional<TMHintManager::Candidate> chosen = TMHintManager::ChooseSlot(items, "drinks", slots);
        EXPECT_EQ(chosen ? int(chosen->index) : -1, c.chosen) << c.slots.front();
    }
}

}  // namespace
}  // namespace nk::testing
