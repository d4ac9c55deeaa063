/*
 * Provides a world in which two timed station cycles, one per graph file, can be driven by clicks,
 * fired actions and elapsed time. The constructor writes both graphs and then replaces the balance
 * rows, so a state's name in a graph is also the key of the row that gives its type and duration.
 * TimerStation assembles an object that runs one of the graphs, and the static helpers read back
 * what that station shows or asks for. A test builds its station first, since those readers
 * dereference the station's parts.
 */
#pragma once

#include "game/actors/stations/StationFixture.h"

#include "actors/stations/timers/CookingTimer.h"
#include "actors/stations/timers/PlaceTimer.h"
#include "ui/counters/Counters.h"
#include "ui/icons/IconManager.h"

#include "engine/render/Sprite.h"

#include <memory>

namespace nk::testing {

/// Stations running the cooking and the place-timer cycles, over state and action rows
/// of their own. Every chain step the heroine is asked for is a HoldAction, which stays
/// queued until the test ends it; tests that need the real actions add them by hand.
class TimerWorld : public StationWorld {
protected:
    // The rows below are filled from these constants, so a test can compute its waits from them.
    // Left alone after its start, a cook cycle counts for 9 s, offers for 4 s and is overdue for 2
    // s, which makes 15 s before it is idle again.
    static constexpr float kCooking = 9;
    static constexpr float kOffer = 4;
    static constexpr float kOverdue = 2;
    static constexpr float kPlaceCooking = 1;

    TimerWorld() {
        // Service has an edge only out of cookIdle and cookOffer here; a station that is counting
        // or overdue leaves its state by timeout alone.
        WriteFile(folder / "fsm/cook.xml",
                  "<machine start=\"cookIdle\">"
                  "<state name=\"cookIdle\"><on event=\"OnService\" to=\"cookCounting\"/></state>"
                  "<state name=\"cookCounting\"><on event=\"OnTimeout\" to=\"cookOffer\"/></state>"
                  "<state name=\"cookOffer\"><on event=\"OnService\" to=\"cookIdle\"/>"
                  "<on event=\"OnTimeout\" to=\"cookOverdue\"/></state>"
                  "<state name=\"cookOverdue\"><on event=\"OnTimeout\" to=\"cookIdle\"/></state>"
                  "</machine>");
        // Unlike the cook graph, placeCounting also has a service edge, so the offer can be
        // reached before the 1 s has run out as well as by the timeout.
        WriteFile(folder / "fsm/place.xml",
                  "<machine start=\"placeIdle\">"
                  "<state name=\"placeIdle\"><on event=\"OnService\" to=\"placeCounting\"/></state>"
                  "<state name=\"placeCounting\"><on event=\"OnTimeout\" to=\"placeOffer\"/>"
                  "<on event=\"OnService\" to=\"placeOffer\"/></state>"
                  "<state name=\"placeOffer\"><on event=\"OnService\" to=\"placeIdle\"/>"
                  "<on event=\"OnTimeout\" to=\"placeOverdue\"/></state>"
                  "<state name=\"placeOverdue\"><on event=\"OnTimeout\" to=\"placeIdle\"/></state>"
                  "</machine>");
        Frame();  // the balance sheet reads its workbook as it starts; the rows below replace it
        BalanceSheet& balance = *BalanceSheet::Instance();
        // Table cells are text, so a duration of 9 is entered as "9.000000".
        auto seconds = [](float value) { return std::to_string(value); };
        // The assignment replaces the whole sheet, so any state a test relies on needs its row in
        // this table. Ids must match the state names in the two graphs letter for letter. The
        // Shelf row belongs to neither graph; its click asks for controllableHold.
        balance.usableStateSheet =
            Sheet(MakeTable("UsableState",
                            {{"#id", "#type", "#duration", "#item", "#onClickAction"},
                             {"cookIdle", "StateTimerRequireActivate", "", "", ""},
                             {"cookCounting", "StateTimerCounting", seconds(kCooking), "", ""},
                             {"cookOffer", "StateTimerOfferItem", seconds(kOffer), "", ""},
                             {"cookOverdue", "StateTimerOverdue", seconds(kOverdue), "", ""},
                             {"placeIdle", "StatePlaceTimerRequireActivate", "", "", ""},
                             {"placeCounting", "StatePlaceTimerCounting", seconds(kPlaceCooking), "", ""},
                             {"placeOffer", "StatePlaceTimerOfferItem", seconds(kOffer), "", ""},
                             {"placeOverdue", "StatePlaceTimerOverdue", seconds(kOverdue), "", ""},
                             {"Shelf", "CountingState", "", "", "controllableHold"}}),
                  "UsableState");
        // All six ids lead to the same class, so a test has to tell requests apart by id and not
        // by action type.
        balance.actionSheet = Sheet(MakeTable("Action", {BalanceSheet::ActionColumns(),
                                                         ActionRow("controllableStartTimer", "HoldAction"),
                                                         ActionRow("controllableEmpty", "HoldAction"),
                                                         ActionRow("controllablePickItem", "HoldAction"),
                                                         ActionRow("controllablePickCompound", "HoldAction"),
                                                         ActionRow("controllablePickStocker", "HoldAction"),
                                                         ActionRow("controllableHold", "HoldAction")}),
                                    "Action");
        // Icon reads its cache through this pointer, and TimerStation calls Icon, so it has to be
        // set before a station is built.
        icons = IconManager::Instance();
    }

    /// A station running `graph`, its product slot a child sprite, with a dial when asked.
    Usable& TimerStation(const std::string& name, const std::string& graph, const std::string& item,
                         bool dial, int stages = 0) {
        Object& root = world.CreateObject(name);
        // The root stays inactive while its parts are added and linked. Activating it last lets
        // them start with slot, renderer and graph path already in place.
        root.SetActive(false);
        Object& product = world.CreateObject("Product", &root);
        auto* renderer = product.AddComponent<SpriteRenderer>();
        renderer->SetSprite(Icon(item));
        auto* slot = root.AddComponent<SlotItem>();
        slot->itemId = item;
        slot->spriteRenderer = renderer;
        slot->stagesCount = stages;
        if (dial) {
            Object& counter = world.CreateObject("Counter", &root);
            counter.AddComponent<RotatingCounter>();
            counter.SetActive(false);
        }
        Object& fsm = world.CreateObject("UsableFSM", &root);
        auto* machine = fsm.AddComponent<StateMachine>();
        machine->SetGraphPath(graph);
        auto* usable = root.AddComponent<Usable>();
        usable->usableStateFSM = machine;
        root.SetActive(true);
        Frame();
        Frame();  // the first state starts
        return *usable;
    }

    Usable& Grill(bool dial = true, int stages = 2) {
        return TimerStation("Grill", "fsm/cook.xml", "hotdog", dial, stages);
    }
    // Built without a dial, so Dial returns -1 for this station, and its stage count keeps the
    // default of 0.
    Usable& Iron() { return TimerStation("Iron", "fsm/place.xml", "waffle", false); }

    /// A cached icon, so that loading it takes effect at once.
    SpriteRef Icon(const std::string& name) {
        // For an unknown name operator[] adds an empty entry, and the assignment through the
        // reference fills that same entry. A second call with the name therefore returns the first
        // sprite.
        SpriteRef& sprite = icons->spritesSR[name];
        if (!sprite) {
            auto made = std::make_shared<Sprite>();
            made->name = name;
            sprite = made;
        }
        return sprite;
    }
    // For "waffle" this includes waffle_raw, waffle_stage1, waffle_burned and waffleAA. Icons that
    // are already cached are kept.
    void CacheIcons(const std::string& item) {
        for (std::string suffix : {"", "_raw", "_stage1", "_stage2", "_stage3", "_burned", "A", "AA", "B"})
            Icon(item + suffix);
    }

    static SpriteRenderer& Product(Usable& station) { return *station.GetUsableSlotItem()->Renderer(); }
    // A disabled renderer yields "(hidden)" whatever sprite it holds, so one string comparison
    // checks both visibility and look.
    static std::string Shown(Usable& station) {
        SpriteRenderer& renderer = Product(station);
        return renderer.IsEnabled() ? std::string(renderer.SpriteName()) : std::string("(hidden)");
    }
    static float Dial(Usable& station) {
        Object* counter = station.GetObject().FindChild("Counter");
        return counter ? counter->GetComponent<RotatingCounter>()->GetValue() : -1.f;
    }

    /// The heroine's start action at the station, fired as she arrives.
    ActionStartTimer& StartTimer(Object& heroine, Usable& station) {
        auto* action = heroine.AddComponent<ActionStartTimer>();
        action->targetUsable = &station;
        action->aData.id = "controllableStartTimer";
        action->aData.duration = "100";
        action->Fire();
        return *action;
    }

    /// A click on the station as the player makes it.
    void Click(Usable& station) {
        ASSERT_NE(station.GetCurrentState(), nullptr) << station.GetObject().Name();
        station.GetCurrentState()->MouseUpHandler();
    }
    /// The action the station's state asked for with its last click.
    static std::string Asked(Usable& station) {
        UsableState* state = station.GetCurrentState();
        return state && state->reActionData ? state->reActionData->id : std::string("(none)");
    }

    IconManager* icons = nullptr;
};

}  // namespace nk::testing
