#pragma once

#include "actors/actions/ActionManager.h"
#include "actors/service/objective/ObjectiveActions.h"
#include "actors/service/objective/ObjectiveSupport.h"
#include "actors/service/objective/QuestActions.h"
#include "actors/stations/single/SingleStates.h"
#include "level/objectives/SideObjective.h"
#include "level/products/SlotItem.h"

#include "game/actors/service/ServiceFixture.h"

#include <string>
#include <vector>

namespace nk::testing {

/// The service world with a running side objective on the level object, the action rows
/// these actions queue, a location the quest items hide in, and stations with a place
/// for the heroine, so that her real chain walks (at once) and fires there.
class ObjectiveActionsWorld : public ServiceWorld {
protected:
    static constexpr int kQuestBonus = 25;
    static constexpr int kQuickBonus = 7;  // the service fixture's "Quick" row

    ObjectiveActionsWorld() {
        balance->scoreBonusSheet = Sheet(MakeTable("ScoreBonus", {{"#id", "#value", "#time", "#offset"},
                                                                  {"Quick", "7", "100", ""},
                                                                  {"QuestItems", "25", "", ""}}),
                                         "BalanceSheet");
        SetActions({{"controllablePickPackage", "ActionPickPackage", "0.5"},
                    {"controllableLeavePackage", "ActionLeavePackage", "0.5"},
                    {"actionPosterOtto", "ActionPoster", "0.5"},
                    {"actionLookAtPoster", "ActionSimple", "1"},
                    {"actionZeradPoster", "ActionSimple", "1"},
                    {"actionObjectiveQuestion", "ActionTextBubble", "1"},
                    {"actionObjectiveQuestionListen", "ActionSimple", "1"},
                    {"actionStop", "ActionStop", "0.3"},
                    {"controllableWait", "ActionSimple", "50"},
                    {"controllableDeliverItem", "ActionDeliverItem", "0.2"}});
        objective = level->GetObject().AddComponent<SideObjective>();
        objective->sideObjectiveInfo.objective = "questBirthday";
        objective->isActive = true;
        level->sideObjective = objective;
        Object& canteen = world.CreateObject("Canteen");
        level->locations["Canteen"] = Ref<Location>(canteen.AddComponent<Location>());
        level->activeLocation = "Canteen";
        location = &canteen;
        Frame();
    }

    /// A station with a head for customers and a place for the heroine right on it.
    Usable& Spot(const std::string& name, const std::string& tag = "queue") {
        Usable& station = AddStation(name, tag);
        Object& place = world.CreateObject(name + "_player", &station.GetObject());
        station.playerNode = place.AddComponent<Node>();
        return station;
    }

    /// The heroine standing at the station's place.
    Object& HeroineAt(Usable& station, const std::vector<std::string>& carried = {}) {
        Object& nelka = Heroine(carried);
        nelka.SetWorldPosition(station.playerNode->GetObject().WorldPosition());
        return nelka;
    }

    /// A hidden quest item: a pick-once station under the location with its slot item.
    StatePickOnce& QuestItem(const std::string& item) {
        Object& root = world.CreateObject("Quest_" + item, location);
        root.SetActive(false);
        auto* usable = root.AddComponent<Usable>();
        Object& slot = world.CreateObject("Item", &root);
        slot.AddComponent<SlotItem>()->itemId = item;
        auto* state = root.AddComponent<StatePickOnce>();
        usable->currentState = state;
        root.SetActive(true);
        Frame();
        return *state;
    }

    ActionData Row(const std::string& id) { return *ActionManager::Instance()->Get(id); }

    static std::vector<std::string> ChainIds(const Object& actor) {
        std::vector<std::string> ids;
        for (const auto& element : actor.GetComponent<Controllable>()->ActionChain())
            ids.push_back(element.actionData.id);
        return ids;
    }

    bool Failed() const {
        return !objective->isActive && !objective->sideObjectiveInfo.sideObjectiveCompleted;
    }

    SideObjective* objective = nullptr;
    Object* location = nullptr;
};

}  // namespace nk::testing
