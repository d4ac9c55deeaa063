#pragma once

#include <string>
#include <vector>

namespace nk::drive {

/// The level's side objective as the game holds it: its class and the fields of its
/// record that tell what it counts.
struct ObjectiveData {
    std::string className;
    /// Blank-separated values the objective counts (an item id, a number of products).
    std::string param;
    /// The key of the event value compared with `param` ("itemID", "inventorycount").
    std::string sheetParam;
    int target = 0;
    bool completed = false;
};

/// What the side objective asks of the player's choices. Orders owing a wanted product
/// are served first; with a full-tray goal the heroine fills her tray to `fullTray`
/// products before she delivers, and once it is full fetches nothing until deliveries
/// have emptied it.
struct ObjectiveView {
    std::vector<std::string> wantedItems;
    /// Products to carry at once before delivering; 0 for no such goal.
    int fullTray = 0;
    /// The tray was filled and is being emptied.
    bool unloading = false;
};

/// The choices the objective asks for; a completed objective asks for nothing.
ObjectiveView ObjectiveGoals(const ObjectiveData& objective);

/// Whether a full-tray goal is emptying the tray now, from whether it was a moment ago
/// and how many products she carries: it starts when the tray holds the goal's count and
/// ends when the tray is empty.
bool Unloading(const ObjectiveView& goals, bool wasUnloading, size_t carried);

/// An order whose patience is at or below this is served at once, whatever the objective.
inline constexpr int kUrgentPatience = 35;

}  // namespace nk::drive
