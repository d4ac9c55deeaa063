#pragma once

#include "actors/actions/Action.h"

namespace nk {

/// A scripted step that moves a station on as if an action had been completed there,
/// skipping the station's own checks. Run by the heroine it also blocks the station
/// (nothing here unblocks it; the level's script does) and drops her later copies of the
/// same step.
class ActionForceUsableComplete : public Action {
public:
    void Init(const ActionData& data) override;
    void Fire() override;
};

}  // namespace nk
