#pragma once

#include "game/actors/stations/StationFixture.h"

#include "actors/actions/ActionManager.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/ActionCompound.h"
#include "level/products/Compound.h"
#include "level/products/RegisterProducts.h"

#include "framework/core/Sheet.h"

#include <sstream>

namespace nk::testing {

/// Stations that hand out the parts of compound products, and a heroine who walks to
/// them (a step away) and runs her chain with real combining steps.
class CompoundWorld : public StationWorld {
protected:
    CompoundWorld() {
        RegisterProducts();
        Frame();  // the workbook manager starts (and reads its file) before the tables are replaced
        BalanceSheet& balance = *BalanceSheet::Instance();
        auto row = [](std::string id, std::string type) {
            return ActionRow(std::move(id), std::move(type), "%playable", "0.5");
        };
        balance.actionSheet = Sheet(
            MakeTable("Action",
                      {BalanceSheet::ActionColumns(), row("controllablePickCompound", "ActionCompound"),
                       row("controllablePickItem", "ActionPickItem"), row("controllableHold", "HoldAction")}),
            "BalanceSheet");
    }

    /// The Compound table's keys, given as one blank-separated text.
    void Keys(const std::string& keys) {
        std::vector<std::vector<std::string>> rows{{"#id"}};
        std::istringstream words(keys);
        for (std::string key; words >> key;)
            rows.push_back({key});
        BalanceSheet::Instance()->compoundSheet = Sheet(MakeTable("Compound", rows), "BalanceSheet");
    }

    /// A station handing out `item`, in slot group `group`, with a stock of `stock` units
    /// (none when negative). The heroine stands a short step in front of it.
    Usable& Part(const std::string& item, int stock = -1, const std::string& group = "bar") {
        Usable& station = PlainStation("Station_" + item, "Shelf", item);
        station.GetUsableSlotItem()->group = group;
        if (stock >= 0) {
            auto* stocker = station.GetObject().AddComponent<Stocker>();
            stocker->stockerItems.emplace_back(station.GetUsableSlotItem());
            stocker->maxItemsAmount = 5;
            stocker->stockerCount(stock);
        }
        Object& spot = world.CreateObject("PlayerNode", &station.GetObject());
        spot.SetLocalPosition(Vec3(0.1f, 0, 0));
        station.playerNode = spot.AddComponent<Node>();
        return station;
    }

    Object& WalkingHeroine(int carried = 0) {
        Object& object = Heroine("Nelka", carried);
        Character* character = object.GetComponent<Character>();
        character->characterData.walkSpeed = "4";
        character->characterData.storySpeed = "4";
        Frame();
        return object;
    }

    /// A click on the station, as its state hands it to the heroine's chain.
    void Click(Object& heroine, Usable& station, const std::string& id = "controllablePickCompound") {
        std::optional<ActionData> data = ActionManager::Instance()->Get(id);
        ASSERT_TRUE(data) << id;
        heroine.GetComponent<Controllable>()->AddtoChain(&station, *data);
    }

    /// Runs frames until the heroine has nothing queued (at most a few seconds).
    void Settle(Object& heroine) {
        Controllable* chain = heroine.GetComponent<Controllable>();
        for (int i = 0; i < 600 && !chain->IsEmpty(); ++i)
            Frame(0.02);
        Frame(0.02);
        Frame(0.02);
    }

    /// Runs one combining step at the station at once, without walking.
    ActionCompound& Step(Object& heroine, Usable& station) {
        auto* step = heroine.AddComponent<ActionCompound>();
        step->targetUsable = &station;
        step->aData.id = "controllablePickCompound";
        step->aData.duration = "0.5";
        step->Fire();
        step->OnComplete();
        return *step;
    }

    static std::string Assembling(const Object& heroine) {
        return Compound::CurrentItemOf(heroine).value_or("-");
    }
    static std::vector<std::string> Carried(const Object& heroine) {
        return heroine.GetComponent<Inventory>()->items;
    }
    static int Stock(const Usable& station) { return station.GetComponent<Stocker>()->stockerCount(); }
};

}  // namespace nk::testing
