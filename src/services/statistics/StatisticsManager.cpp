/*
 * Returns the stored profile id and leaves sending without effect.
 */
#include "services/statistics/StatisticsManager.h"

namespace nk {

std::string StatisticsManager::GenerateId() {
    return _profileID;
}

void StatisticsManager::SendData() {}

}  // namespace nk
