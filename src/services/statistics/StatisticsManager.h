#pragma once

#include "framework/core/Singleton.h"

#include <string>

namespace nk {

/// The one place that would name the player and send the plays' rows away. No store or
/// address exists for them yet, so it sends nothing and names the player by a profile id
/// that nothing fills.
class StatisticsManager : public Singleton<StatisticsManager> {
public:
    /// The player's id for the rows; empty until something sets one.
    virtual std::string GenerateId();
    /// Sends the gathered rows; nothing, while they have nowhere to go.
    virtual void SendData();

private:
    std::string _profileID;
};

/// The game's own statistics manager; for now the framework's as it is.
class TMStatisticsManager : public StatisticsManager {};

}  // namespace nk
