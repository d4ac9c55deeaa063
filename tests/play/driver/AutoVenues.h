#pragma once

#include "AutoPlan.h"

namespace nk {
class Usable;
class World;
}  // namespace nk

namespace nk::drive {

/// Reads the venues of a room as a player sees them into its view: a station that calls
/// for the heroine now (a waiting station whose countdown runs, the dog's place while a
/// customer feeds him, the theater door while it is closed or letting people in and a
/// ticket holder stands at its head; closed, it waits for the rest of the line to
/// walk up while the first one's patience lasts) and a fire that is out or burning low.
void ObserveVenues(World& world, PlayView& view);

/// What the venue's state asks of the heroine at the station now, or nothing when the
/// station is no venue or asks nothing of her.
std::optional<StationRole> VenueRole(const Usable& usable);

}  // namespace nk::drive
