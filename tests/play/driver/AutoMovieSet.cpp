/*
 * Translates the movie set's live state into the view that ChoosePress decides on. ObserveMovieSet
 * matches the set and its props by object name to entries already in view.stations and rewrites
 * their roles, so the stations must be filled in before it runs. It adds to view.props without
 * clearing it, while the photo count is overwritten. Two small queries beside it read an order and
 * the running level.
 */
#include "AutoMovieSet.h"

#include "actors/movieset/MovieSetHelper.h"
#include "actors/movieset/MovieSetStates.h"
#include "actors/movieset/actions/ActorActions.h"
#include "actors/movieset/actions/StudioActions.h"
#include "actors/stations/Usable.h"
#include "engine/input/Collider2D.h"
#include "engine/scene/World.h"
#include "level/core/TMLevel.h"
#include "level/movieset/MovieSetController.h"

#include <algorithm>

namespace nk::drive {
namespace {

// The pointer goes into view.stations and is good only until that vector is resized.
StationView* ViewNamed(PlayView& view, const std::string& name) {
    auto found = std::find_if(view.stations.begin(), view.stations.end(),
                              [&](const StationView& station) { return station.name == name; });
    return found == view.stations.end() ? nullptr : &*found;
}

/// Whether the set shows its exclamation mark for the heroine: at a break or the end of
/// a scene with nobody in the director's chair, or when the set-up waits for her call.
bool WaitsForHerCall(const Usable& set) {
    const UsableState* state = set.GetCurrentState();
    if (!set.IsActiveAndEnabled() || set.isBlocked || !state || state->isBlocked)
        return false;
    if (const auto* pause = dynamic_cast<const StateBreak*>(state))
        return pause->IsBubbleUp() && pause->ManualMode();
    if (const auto* setUp = dynamic_cast<const StateRequireSetUp*>(state))
        return setUp->IsBubbleUp();
    if (const auto* playing = dynamic_cast<const StatePlayingScene*>(state))
        return playing->IsBubbleUp() && playing->ManualMode();
    return false;
}

/// A prop takes a click only while an order has opened it: unblocked, collider on.
bool IsOpen(const MovieSetHelperUsable& prop) {
    const Collider2D* collider = prop.GetComponent<Collider2D>();
    return prop.IsActiveAndEnabled() && !prop.blockActions && !prop.isBlocked && collider &&
           collider->IsEnabled() && prop.GetCurrentState();
}

int PhotoRequests(World& world) {
    int waiting = 0;
    for (Action* action : world.FindAll<Action>()) {
        // A request counts from the moment its action fires until it finishes.
        if (action->IsActiveAndEnabled() && action->GetActionData().id == ActionRequirePhoto::kPhotoId &&
            action->IsActionFired() && !action->IsFinished())
            ++waiting;
    }
    return waiting;
}

}  // namespace

void ObserveMovieSet(World& world, PlayView& view) {
    for (MovieSetController* controller : world.FindAll<MovieSetController>()) {
        const Usable* set = controller->GetComponent<Usable>();
        StationView* station = set ? ViewNamed(view, set->GetObject().Name()) : nullptr;
        // Rewritten only while the set waits for her; otherwise the station keeps the role it came
        // with.
        if (station && WaitsForHerCall(*set))
            *station = {station->name, StationRole::Direct, "", -1, ""};
    }
    for (MovieSetHelperUsable* prop : world.FindAll<MovieSetHelperUsable>()) {
        const std::string& name = prop->GetObject().Name();
        // Listed even when closed or without a station, because PlanOrders uses this list to keep
        // owed props apart from tray items.
        view.props.push_back(name);
        // The name doubles as the item, which WorkProp compares with the owed prop. A closed prop
        // becomes Other, so WorkProp passes it over.
        if (StationView* station = ViewNamed(view, name))
            *station = {name, IsOpen(*prop) ? StationRole::SetProp : StationRole::Other, name, -1, ""};
    }
    view.photoRequests = PhotoRequests(world);
}

bool IsWithdrawnOrder(const ActionRequireItem& order) {
    // The cast gives null for an order of another kind, which then counts as not withdrawn.
    const auto* actor = dynamic_cast<const ActionActorRequireItem*>(&order);
    return actor && actor->IsWithdrawn();
}

int ScenesPlayed() {
    const TMLevel* level = TMLevel::InstanceIfAny();
    return level ? level->scenesPlayed : 0;
}

}  // namespace nk::drive
