#pragma once

#include "actors/actions/ActionManager.h"
#include "actors/actions/Controllable.h"
#include "actors/story/RegisterStory.h"
#include "actors/story/tutorial/RegisterTutorial.h"
#include "actors/story/tutorial/TutorialActions.h"
#include "level/products/SlotItem.h"
#include "level/tutorial/Tutorial.h"

#include "game/actors/service/ServiceFixture.h"

#include <map>
#include <string>
#include <vector>

namespace nk::testing {

/// The service world with the tutorial's classes, stations that offer one product each
/// and a level workbook "1_1" whose "Tutorial" table a test writes.
class TutorialWorld : public ServiceWorld {
protected:
    TutorialWorld() {
        RegisterStory();
        RegisterTutorial();
        Tutorial::Instance.Reset();
        TMLevel::tutorialInstance.Reset();
        level->TimelinePlay();
    }
    ~TutorialWorld() override {
        Tutorial::Instance.Reset();
        TMLevel::tutorialInstance.Reset();
    }

    /// Rows of the "Tutorial" table: id, actor, text, delay. The level caches what it
    /// read, so each table of one test goes into a workbook of its own name.
    void WriteMessages(const std::vector<std::vector<std::string>>& rows, const std::string& book = "1_1") {
        std::vector<std::vector<std::string>> cells{{"#id", "#actor", "#text", "#target", "#emot", "#delay"}};
        for (const auto& row : rows)
            cells.push_back({row[0], row[1], row[2], "", "", row[3]});
        WriteBook("Sheets/Levels/" + book + ".nkc", Workbook{{MakeTable("Tutorial", std::move(cells))}});
        level->subFolder = "Levels/";
        level->ReloadData(book);
    }

    /// A station whose product slot offers `item`.
    Usable& Offering(const std::string& name, const std::string& item) {
        Usable& usable = AddStation(name, "Untagged");
        Object& product = world.CreateObject("Product", &usable.GetObject());
        product.AddComponent<SlotItem>()->itemId = item;
        return usable;
    }

    /// Creates the tutorial and lets it start.
    Tutorial& Start() {
        Tutorial* tutorial = Tutorial::Init();
        Frame();
        return *tutorial;
    }

    /// What the heroine's chain reports when the player queues work at `usable`.
    static void Queue(Usable& usable) { Controllable::OnActionChainAddEv.Raise(&usable, ActionData{}); }

    /// The text of the tutorial speech running on the object `name`, or "" when none.
    std::string SpeechOn(const std::string& name) const {
        Object* speaker = world.FindByName(name);
        if (!speaker)
            return "";
        for (Action* action : speaker->GetComponents<Action>()) {
            if (action->aData.id == Tutorial::kSpeechId && !action->IsDoomed())
                return action->aData.text;
        }
        return "";
    }

    /// The names, among `names`, of the stations that are open (not blocked).
    static std::vector<std::string> OpenOf(const std::vector<Usable*>& stations) {
        std::vector<std::string> open;
        for (Usable* usable : stations) {
            if (!usable->isBlocked)
                open.push_back(usable->GetObject().Name());
        }
        return open;
    }
};

}  // namespace nk::testing
