#pragma once

#include "actors/stations/UsableState.h"

#include <string_view>

namespace nk {

/// A table that waits for its guests. A guest's action firing at it means the guests have
/// sat down: the table moves on with "OnService". A guest's action served here means they
/// went without being waited on, which the table treats as a timeout. A click always asks
/// the heroine for the empty action row, so that she walks over and does nothing there.
class StateTableRequireCustomers : public UsableState {
public:
    /// The action-table row a click queues for the heroine.
    static constexpr std::string_view kClickRow = "controllableEmpty";

    void OnActionFire(Action* action) override;
    void OnActionService(Action* action) override;
    void MouseUpHandler() override;
};

/// A table whose guests wait to be served; the base behaviour under its own name.
class StateTableRequireService : public UsableState {};

}  // namespace nk
