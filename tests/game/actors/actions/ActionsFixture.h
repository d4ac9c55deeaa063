#pragma once

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/actions/Controllable.h"
#include "actors/actions/RegisterActions.h"
#include "actors/stations/Usable.h"
#include "framework/sheets/BalanceSheet.h"

#include "engine/app/RegisterEngine.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Registry.h"

#include "game/actors/actions/TestMachine.h"
#include "game/core/SheetFixture.h"
#include "game/startup/SceneFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace nk::testing {

/// An action with nothing of its own: the base behaviour as every subclass starts from.
class ProbeAction : public Action {};

/// An action whose start fails after it has fired, as a broken subclass would.
class ThrowingAction : public Action {
public:
    void Init(const ActionData& data) override {
        Action::Init(data);
        throw std::runtime_error("boom");
    }
};

/// A component that only takes up a place in an object's list.
class Marker : public Component {};

/// The fields of an action row that the tests vary.
struct Row {
    std::string id;
    std::string type = "ProbeAction";
    std::string duration;
    std::string usessatisfaction;
    std::string emot;
    std::string target;
    std::string offset;
};

/// A world with a scene loader, the action classes registered, and a balance workbook
/// whose action table the test writes. The workbook manager is disabled so that it never
/// tries to read a file.
class ActionsFixture : public SceneFixture {
protected:
    ActionsFixture() {
        RegisterEngineClasses();
        RegisterActions();
        Registry::Add<ProbeAction, Action>("ProbeAction");
        Registry::Add<ThrowingAction, Action>("ThrowingAction");
        Registry::Add<Marker>("Marker");
        balance = world.CreateObject("BalanceSheet").AddComponent<BalanceSheet>();
        balance->SetEnabled(false);
    }

    void SetActions(const std::vector<Row>& rows) {
        std::vector<std::vector<std::string>> cells{ActionData::filter};
        for (const Row& row : rows)
            cells.push_back({row.id, "", row.type, "", "", row.target, row.duration, row.emot, "", "",
                             row.usessatisfaction, "", row.offset});
        balance->actionSheet = Sheet(MakeTable("Action", std::move(cells)), "BalanceSheet");
    }

    static ActionData Data(const Row& row) {
        ActionData data;
        data.id = row.id;
        data.type = row.type;
        data.duration = row.duration;
        data.usessatisfaction = row.usessatisfaction;
        data.emot = row.emot;
        data.target = row.target;
        data.offset = row.offset;
        return data;
    }

    ActionManager& Manager() { return *ActionManager::Instance(); }

    /// The enabled actions on the object, by id.
    static std::vector<std::string> EnabledIds(const Object& object) {
        std::vector<std::string> ids;
        for (Action* action : object.GetComponents<Action>()) {
            if (action->IsEnabled())
                ids.push_back(action->aData.id);
        }
        return ids;
    }

    /// A state machine on a child named like the action templates' roots.
    StateMachine& AddMachine(Object& actor, const std::string& start,
                             const std::vector<std::vector<std::string>>& transitions) {
        return AddTestMachine(world.CreateObject(start + "FSM(Clone)", &actor), start, transitions);
    }

    BalanceSheet* balance = nullptr;
    LogCapture log;
};

}  // namespace nk::testing
