#pragma once

#include "actors/actions/Action.h"
#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/characters/CharacterLeader.h"
#include "actors/characters/RegisterCharacters.h"
#include "actors/characters/nodes/Node.h"
#include "actors/service/ActionDeliverItem.h"
#include "actors/service/ActionRequireItem.h"
#include "actors/service/ActionSimple.h"
#include "actors/service/CustomerExtras.h"
#include "actors/service/RegisterService.h"
#include "actors/service/ServiceUpgrades.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMInitManager.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/core/TMLevel.h"
#include "level/patience/DifficultyManager.h"
#include "level/patience/Satisfaction.h"
#include "level/products/Inventory.h"

#include "game/core/SheetFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace nk::testing {

/// A station state that counts the services it hears.
class ServedCountingState : public UsableState {
public:
    static inline int services = 0;
    void OnActionService(Action* /*action*/) override { ++services; }
};

/// A world for the service actions: the balance tables made in place (the workbook
/// manager never reads a file), a level controller outside Gameplay so that patience
/// stands still unless a test wants it to drain, and functions that build stations with
/// a customer at their head, customers and the heroine. Actions are added and fired by
/// hand, so no walking is involved.
class ServiceWorld : public DataFolderTest {
protected:
    static constexpr double kFrame = 0.05;

    ServiceWorld() {
        RegisterService();
        RegisterCharacters();
        Registry::Add<ServedCountingState, UsableState>("ServedCountingState");
        ServedCountingState::services = 0;
        TMInitManager::codeRev = 2;
        balance = world.CreateObject("BalanceSheet").AddComponent<BalanceSheet>();
        balance->SetEnabled(false);
        balance->scoreBonusSheet = Sheet(MakeTable("ScoreBonus", {{"#id", "#value", "#time", "#offset"},
                                                                  {"FullOrder", "11", "", ""},
                                                                  {"Quick", "7", "100", ""},
                                                                  {"CashCombo", "13", "", ""},
                                                                  {"XInARow", "3", "10", "5"}}),
                                         "BalanceSheet");
        SetCharacters({});
        SetActions({{"actionHold", "HoldStill", "2"}});
        world.CreateObject("DifficultyManager").AddComponent<DifficultyManager>();
        level = world.CreateObject("TMLevel").AddComponent<TMLevel>();
        level->currentTimelineType = TimelineType::Intro;
        bonuses = BonusManagerV2::Instance();
    }
    ~ServiceWorld() override { TMInitManager::codeRev = 0; }

    /// Character rows: id, "#tip", "#actionPay".
    void SetCharacters(const std::vector<std::vector<std::string>>& rows) {
        std::vector<std::string> columns = BalanceSheet::CharacterColumns();
        std::vector<std::vector<std::string>> cells{columns};
        auto at = [&](const std::string& name) {
            return size_t(std::find(columns.begin(), columns.end(), name) - columns.begin());
        };
        for (const auto& row : rows) {
            std::vector<std::string> line(columns.size());
            line[0] = row[0];
            line[at("#tip")] = row[1];
            line[at("#actionPay")] = row[2];
            cells.push_back(line);
        }
        balance->characterSheet = Sheet(MakeTable("Character", std::move(cells)), "BalanceSheet");
    }

    /// Action rows: id, "#type", "#duration".
    void SetActions(const std::vector<std::vector<std::string>>& rows) {
        std::vector<std::vector<std::string>> cells{ActionData::filter};
        for (const auto& row : rows)
            cells.push_back({row[0], "", row[1], "", "", "", row[2], "", "", "", "", "", ""});
        balance->actionSheet = Sheet(MakeTable("Action", std::move(cells)), "BalanceSheet");
    }

    void Frame(double seconds = kFrame) { world.Step(seconds); }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            Frame();
    }

    /// A station with a one-place line; made inactive and switched on once complete, so
    /// that an upgrade added by `prepare` is found when it starts.
    Usable& AddStation(const std::string& name, const std::string& tag = "queue",
                       const std::function<void(Object&)>& prepare = {}) {
        Object& root = world.CreateObject(name);
        root.SetTag(tag);
        root.SetActive(false);
        if (prepare)
            prepare(root);
        Object& container = world.CreateObject("Nodes", &root);
        auto* usable = root.AddComponent<Usable>();
        usable->nodeContainer = &container;
        auto* head = world.CreateObject(name + "_head", &container).AddComponent<NodeUsable>();
        head->usable = usable;
        usable->nodeNPC = head;
        root.SetActive(true);
        Frame();
        return *usable;
    }

    Character& AddCustomer(const std::string& name) {
        auto* character = world.CreateObject(name).AddComponent<Character>();
        character->characterType = Character::CharacterType::generic;
        character->characterData = CharacterData(balance->characterSheet.Get(name), false);
        character->characterData.walkSpeed = "1";
        character->characterData.storySpeed = "1";
        return *character;
    }

    /// A customer standing at the head of the station's line.
    Character& Seat(const std::string& name, Usable& station) {
        Character& customer = AddCustomer(name);
        customer.GetObject().SetWorldPosition(station.nodeNPC->GetObject().WorldPosition());
        customer.MoveToNode(station.nodeNPC.Get());
        return customer;
    }

    Object& Heroine(const std::vector<std::string>& carried = {}) {
        Object& object = world.CreateObject("Nelka");
        auto* character = object.AddComponent<Character>();
        character->characterType = Character::CharacterType::playable;
        object.AddComponent<Inventory>()->items = carried;
        object.AddComponent<Controllable>();
        return object;
    }

    /// Adds an action of class T with the given data and fires it where it stands.
    template <typename T>
    T& Fired(Object& actor, ActionData data, Usable* station = nullptr) {
        auto* action = actor.AddComponent<T>();
        action->targetUsable = station;
        action->aData = std::move(data);
        action->Fire();
        return *action;
    }

    static ActionData Data(std::string id, std::string duration = "", std::string item = "",
                           std::string usessatisfaction = "") {
        ActionData data;
        data.id = std::move(id);
        data.duration = std::move(duration);
        data.item = std::move(item);
        data.usessatisfaction = std::move(usessatisfaction);
        return data;
    }

    static int Patience(const Component& c) { return c.GetComponent<Satisfaction>()->SatisfactionLevel(); }

    BalanceSheet* balance = nullptr;
    TMLevel* level = nullptr;
    BonusManagerV2* bonuses = nullptr;
};

}  // namespace nk::testing
