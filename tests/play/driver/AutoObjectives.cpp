/*
 * Turns the side objective's record into goals for the planner and works out when a full tray is
 * being emptied. Unloading keeps no state, so its last answer has to be passed back in.
 */
#include "AutoObjectives.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace nk::drive {
namespace {

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

}  // namespace

ObjectiveView ObjectiveGoals(const ObjectiveData& objective) {
    ObjectiveView goals;
    if (objective.completed)
        return goals;
    const std::string& name = objective.className;
    if (name == "SideObjectiveServiceItem" || name == "SideObjectiveServeItemsToActors" ||
        name == "SideObjectiveMakeXOf" ||
        (name == "SideObjectiveService" && objective.sheetParam == "itemID"))
        goals.wantedItems = Words(objective.param);
    // Text that is no number, or a negative one, ends as 0, meaning no goal.
    if (name == "SideObjectiveFullTray" && objective.sheetParam == "inventorycount")
        goals.fullTray = std::max(0, std::atoi(objective.param.c_str()));
    return goals;
}

bool Unloading(const ObjectiveView& goals, bool wasUnloading, size_t carried) {
    if (goals.fullTray <= 0 || carried == 0)
        return false;
    // With a goal of 3 it starts at 3 carried, holds at 2 and 1, and ends at 0.
    return wasUnloading || carried >= size_t(goals.fullTray);
}

}  // namespace nk::drive
