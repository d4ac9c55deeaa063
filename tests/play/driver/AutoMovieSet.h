#pragma once

#include "AutoPlan.h"

namespace nk {
class ActionRequireItem;
class World;
}  // namespace nk

namespace nk::drive {

/// Reads the movie set as a player sees it into the view of the room: the set props in
/// the room and which of them are open for the director's order, whether the set stands
/// waiting for the heroine to call its next step (its exclamation mark, with nobody in
/// the director's chair), and how many customers wait for a photo.
void ObserveMovieSet(World& world, PlayView& view);

/// Whether the order is an actor's that gave up or was sent away, and so takes nothing more.
bool IsWithdrawnOrder(const ActionRequireItem& order);

/// The running level's own count of the scenes that started playing; 0 without a level.
int ScenesPlayed();

}  // namespace nk::drive
