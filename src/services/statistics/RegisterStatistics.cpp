/*
 * Adds the statistics components to the registry under their class names; TMStatisticsManager is
 * added together with StatisticsManager, the class it derives from.
 */
#include "services/statistics/RegisterStatistics.h"

#include "engine/scene/Registry.h"
#include "services/statistics/StatisticsManager.h"
#include "services/statistics/TMAnalytics.h"

namespace nk {

void RegisterStatistics() {
    Registry::Add<StatisticsManager>("StatisticsManager");
    Registry::Add<TMStatisticsManager, StatisticsManager>("TMStatisticsManager");
    Registry::Add<TMAnalytics>("TMAnalytics");
}

}  // namespace nk
