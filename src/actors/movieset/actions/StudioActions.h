#pragma once

#include "actors/actions/Action.h"

#include "engine/scene/Handle.h"

#include <string_view>

namespace nk {

class Usable;

/// The make-up artist at the make-up table (the station tagged "TableMakeUp"): she sits
/// ("make_up_sit") while the table waits and works ("makeup") while the table is in its
/// "makeUp" state. Once told to go home (forceLeave) she leaves for the exit the next
/// time the table waits for a client with nobody at its head. The level's end does not
/// wait for her.
class ActionMakeUpArtist : public Action {
public:
    static constexpr std::string_view kTableTag = "TableMakeUp";
    static constexpr std::string_view kWorkingState = "makeUp";
    static constexpr std::string_view kWaitingState = "tableRequireClient";
    static constexpr std::string_view kWorkingEmot = "makeup";
    static constexpr std::string_view kSittingEmot = "make_up_sit";

    static void Describe(Schema<ActionMakeUpArtist>& schema);

    /// The artist should leave once the table is free.
    bool forceLeave = false;

    void Fire() override;
    bool IsWorking() const { return _startedWorking; }

protected:
    void OnUpdate() override;

    Ref<Usable> _makeUpTable;
    bool _startedWorking = false;

private:
    void SendAway();

    bool _sentAway = false;
};

/// A timeline signal: tells every make-up artist present now to go home when her table
/// is next free, then removes itself without firing or completing. Artists who come
/// later are not told.
class ActionLeaveAfter : public Action {
public:
    static void Describe(Schema<ActionLeaveAfter>& schema);

    /// The signal neither walks nor fires.
    void GotoTarget() override {}

protected:
    void OnStart() override;
};

/// A customer waiting for a photo. Any photo the heroine takes serves every request that
/// has fired; the request is known by its row id, kPhotoId, not by its class.
class ActionRequirePhoto : public Action {
public:
    static constexpr std::string_view kPhotoId = "actionRequirePhoto";

    static void Describe(Schema<ActionRequirePhoto>& schema);

    /// Tells the station about the fire (a second time, after the base fire).
    void OnActionFire() override;
    /// Tells the station about the timeout; the action timeout event is not raised.
    void OnTimeout() override;
    /// Shows an existing patience meter, fires, then the hook.
    void Fire() override;
};

/// The heroine takes a photo: its completion serves every fired "actionRequirePhoto"
/// in the level; requests still on their way are left waiting.
class ActionTakePhoto : public Action {
public:
    static void Describe(Schema<ActionTakePhoto>& schema);

    void OnComplete() override;
};

/// Switches the level's movie set on when it completes.
class ActionEnableMovieSet : public Action {
public:
    static void Describe(Schema<ActionEnableMovieSet>& schema);

    void OnComplete() override;
};

/// Switches the level's movie set off when it completes.
class ActionDisableMovieSet : public Action {
public:
    static void Describe(Schema<ActionDisableMovieSet>& schema);

    void OnComplete() override;
};

}  // namespace nk
