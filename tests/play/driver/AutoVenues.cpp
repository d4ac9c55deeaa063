#include "AutoVenues.h"

#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/Usable.h"
#include "actors/venues/fireplace/Fireplace.h"
#include "actors/venues/theater/Theater.h"
#include "actors/venues/waiting/StateUsableWaiting.h"
#include "engine/scene/World.h"
#include "level/patience/Satisfaction.h"

namespace nk::drive {
namespace {

constexpr int kDoorPatience = 60;  // of 100: the line at the door waits no longer for latecomers

/// Somebody stands at the head of the station's line (walking there does not count).
bool SomebodyAtHead(const Usable& usable) {
    const NodeUsable* head = usable.nodeNPC.Get();
    return head && !head->Empty();
}

/// Whether the closed door should open for the line now. Each admission of a show earns
/// more than the one before, so the door waits for those still walking up to the line,
/// unless the one at its head grows impatient (the line's patience drains while it waits).
bool OpensTheDoor(const Usable& door) {
    const NodeUsable* head = door.nodeNPC.Get();
    Character* first = head ? head->GetCharacter() : nullptr;
    if (!first)
        return SomebodyAtHead(door);
    const Satisfaction* patience = first->GetComponent<Satisfaction>();
    if (patience && patience->SatisfactionLevel() <= kDoorPatience)
        return true;
    for (Character* character : door.GetWorld().FindAll<Character>()) {
        if (character->GetTargetUsable() == &door && character->IsMoving())
            return false;
    }
    return true;
}

bool Calls(const UsableState& state, const Usable& usable) {
    if (const auto* waiting = dynamic_cast<const StateUsableWaiting*>(&state))
        return !waiting->IsStopped();
    if (const auto* feeding = dynamic_cast<const StateFeedingInProgress*>(&state))
        return feeding->IsOn();
    if (dynamic_cast<const StateTheaterEmpty*>(&state))
        return SomebodyAtHead(usable) && OpensTheDoor(usable);
    if (dynamic_cast<const StateTheaterEntering*>(&state))
        return SomebodyAtHead(usable);
    return false;
}

bool WantsTending(const UsableState& state) {
    if (dynamic_cast<const StateFirePlaceUnLit*>(&state))
        return true;
    return dynamic_cast<const StateFirePlaceReady*>(&state) && state.id == StateFirePlaceReady::kWeakStage;
}

}  // namespace

std::optional<StationRole> VenueRole(const Usable& usable) {
    const UsableState* state = usable.GetCurrentState();
    if (!usable.IsActiveAndEnabled() || usable.isBlocked || !state || state->isBlocked)
        return std::nullopt;
    if (Calls(*state, usable))
        return StationRole::Answer;
    if (WantsTending(*state))
        return StationRole::Tend;
    return std::nullopt;
}

void ObserveVenues(World& world, PlayView& view) {
    for (StationView& station : view.stations) {
        Object* object = world.FindByName(station.name);
        const Usable* usable = object ? object->GetComponent<Usable>() : nullptr;
        if (!usable)
            continue;
        if (std::optional<StationRole> role = VenueRole(*usable))
            station = {station.name, *role, "", -1, ""};
    }
}

}  // namespace nk::drive
