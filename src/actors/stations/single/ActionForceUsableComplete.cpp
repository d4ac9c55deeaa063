/*
 * Blocks the station and prunes the heroine's chain as early as Init, while Fire reports
 * completion to the station and only then runs the base action.
 */
#include "actors/stations/single/ActionForceUsableComplete.h"

#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/stations/Usable.h"
#include "level/core/TMLevel.h"

namespace nk {

void ActionForceUsableComplete::Init(const ActionData& data) {
    Action::Init(data);
    TMLevel* level = TMLevel::InstanceIfAny();
    const std::string playable = level ? level->playableCharacter : std::string("Nelka");
    if (GetObject().Name() != playable)
        return;
    if (Usable* station = GetActionUsable())
        station->isBlocked = true;
    Controllable* chain = GetComponent<Controllable>();
    if (!chain)
        return;
    auto& elements = chain->EditActionChain();
    // Walks from the back so an erase leaves the indices still to visit unchanged, and stops
    // before index 0: of three elements it visits 2, then 1.
    for (size_t i = elements.size(); i-- > 1;) {
        if (elements[i].actionData.id == aData.id)
            elements.erase(elements.begin() + long(i));
    }
}

void ActionForceUsableComplete::Fire() {
    if (Usable* station = GetActionUsable())
        station->OnActionComplete(this);
    Action::Fire();
}

}  // namespace nk
