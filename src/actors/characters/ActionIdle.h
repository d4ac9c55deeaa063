#pragma once

#include "actors/actions/Action.h"

namespace nk {

struct ActionData;
class Usable;

/// The idle pose of the heroine or a helper, started by the character's idle timer. It
/// shows its emot for its duration and gives way at once when any work is queued.
class ActionIdle : public Action {
public:
    /// A new chain element anywhere: unless it is this idle action itself, drops this
    /// character's chain element previewing it and removes the action.
    void OnAddAction(Usable* targetUsable, const ActionData& actionData);
    /// Removes the action without the timeout event.
    void OnTimeout() override;

protected:
    void OnStart() override;
    void OnDestroy() override;
};

/// Makes its character a helper that takes orders from stations like the heroine.
class ActionHelper : public Action {
public:
    void Fire() override;
};

}  // namespace nk
