#pragma once

#include "actors/actions/Action.h"
#include "actors/stations/PickActions.h"

#include <string>

namespace nk {

/// The heroine works a restocker until the stock it feeds is full: one icon flies when
/// she starts, and once she is done the stock fills up, one unit per beat of the row's
/// "#duration" (or one restock step per beat when particles hang under the station, which
/// play instead of icons). The station's `restockManySound` loops meanwhile. The beats
/// are held by the target stock, so they run on after the action is gone.
///
/// Refused (pose "no_no") when the target is full at fire time; the heroine's other
/// requests for this station are then dropped.
class ActionRestockMany : public Action {
public:
    /// Seconds from the last beat to the end of the particles and of the loop.
    static constexpr double kParticlesStop = 0.2;
    static constexpr double kLoopStop = 0.8;

    void Fire() override;
    void OnComplete() override;

private:
    std::string _sound;
    int _soundId = -1;
};

/// A pick from a restocker while the station shows its worked look: the stock item's
/// icon flies into the station, whose product slot shows the stock item's "iron" picture
/// (its id with "stock" replaced by "iron") until the pick completes and the slot's own
/// picture comes back. The station's "use" animation plays 0.2 s after the start.
class ActionTimedRestock : public ActionPickStocker {
public:
    static constexpr double kUseDelay = 0.2;

    /// The slot's item id while the worked look is shown; "" otherwise.
    std::string replaced;

    void Fire() override;
    void OnComplete() override;
};

}  // namespace nk
