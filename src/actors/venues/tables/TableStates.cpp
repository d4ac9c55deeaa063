#include "actors/venues/tables/TableStates.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/characters/Character.h"

#include <string>

namespace nk {
namespace {

/// A guest's action: one whose actor is a character other than the heroine.
bool IsGuestAction(const Action* action) {
    const Character* character = action ? action->GetCharacter() : nullptr;
    return character && character->characterType != Character::CharacterType::playable;
}

}  // namespace

void StateTableRequireCustomers::OnActionFire(Action* action) {
    if (IsGuestAction(action))
        Send("OnService");
}

void StateTableRequireCustomers::OnActionService(Action* action) {
    if (IsGuestAction(action))
        Send("OnTimeout");
}

void StateTableRequireCustomers::MouseUpHandler() {
    // A fresh copy for every click, so that one queued request never shares its row.
    ActionManager* manager = ActionManager::Instance();
    if (std::optional<ActionData> row = manager ? manager->Get(kClickRow) : std::nullopt)
        reActionData = *row;
    UsableState::MouseUpHandler();
}

}  // namespace nk
