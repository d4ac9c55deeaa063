#pragma once

#include "level/objectives/SideObjective.h"

#include "engine/scene/Handle.h"

#include <string>

namespace nk {

class StateProgressBarWorking;

/// The shape that completed-action and service counting share: an untimed objective
/// counts as the base does; a timed one leaves the time of every event of class `action`
/// whose value is `param` as a whole (every such event when there is no key) in its
/// window, and takes one off again for each time that falls out of the window. The key
/// test applies only when the objective has a key.
class WindowedSideObjective : public SideObjective {
public:
    TimedWindow window;

protected:
    /// The timed window's bookkeeping, then the plain counting step.
    void CountInWindow(Component* sender, const EventTable& args);
    void OnUpdate() override;
};

/// Counts completed actions and completed station states of class `action`, optionally
/// within a time window. A progress-bar station's completion counts when its station
/// name is one of `param`. On a movie set ("StatePlayingScene") it fails at the day's
/// end when a break is still on or more than one scene is missing. A target of one
/// shows no meter.
class SideObjectiveComplete : public WindowedSideObjective {
public:
    void Init() override;
    void CheckAction(Component* sender, const EventTable& args) override;
    void InitGUI() override;
    /// Hides the meter when the target is one.
    virtual void DeactivateProgressCircle();

protected:
    void OnDestroy() override;

private:
    void OnDayEnd();
};

/// A completion counter whose meter shows the work done at the first progress-bar
/// station state that starts, in place of the count; the meter stays for a target of one.
class SideObjectiveProgressBarCircle : public SideObjectiveComplete {
public:
    void DeactivateProgressCircle() override {}

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void UsableStart(Component* sender, const EventTable& args);

    Ref<StateProgressBarWorking> _progressBar;
};

/// Counts services of actions and station states of class `action`; with an empty
/// `param` every such service counts, whatever its table holds. Timed like
/// SideObjectiveComplete.
class SideObjectiveService : public WindowedSideObjective {
public:
    void Init() override;
    void CheckAction(Component* sender, const EventTable& args) override;

protected:
    void OnDestroy() override;
};

/// Counts fired, serviced or completed actions, whichever `eventName` names ("OnFire",
/// "OnService", "OnComplete"); otherwise it counts and times as SideObjectieFire.
class SideObjectiveSimple : public SideObjectieFire {
public:
    void Init() override;
    void CheckAction(Component* sender, const EventTable& args) override;

protected:
    void OnDestroy() override;
};

/// Counts premium bonuses as they show (every kind but points, tips and messages);
/// timed as SideObjectieFire.
class SideObjectiveBonus : public SideObjectieFire {
public:
    void Init() override;

protected:
    void OnDestroy() override;
};

/// Counts hidden objects picked. Once complete, the objects shown for the objective are
/// put away again.
class SideObjectiveHidden : public SideObjective {
public:
    void Init() override;
    void CheckAction(Component* sender, const EventTable& args) override;

protected:
    void OnDestroy() override;
};

/// Counts the heroine's streaks that reach the length `param`, each streak once. Streaks
/// count from Init on; only an active objective completes.
class SideObjectiveComboInARow : public SideObjective {
public:
    void Init() override;
    void CheckAction(Component* sender, const EventTable& args) override;

protected:
    void OnDestroy() override;
};

/// Counts streaks of actions of class `action` that reach the length `param`, while the
/// objective is active and open.
class SideObjectiveCleanTables : public SideObjective {
public:
    void Init() override;
    void CheckAction(Component* sender, const EventTable& args) override;

protected:
    void OnDestroy() override;
};

/// Counts services of class `action` to one customer group in a row: a service to
/// another group starts the run again at one. Events without the key `sheetParam` are
/// ignored.
class SideObjectiveServiceInRow : public SideObjective {
public:
    /// The group of the last counted service.
    std::string lastGroup;

    void Init() override;
    void CheckAction(Component* sender, const EventTable& args) override;

protected:
    void OnDestroy() override;
};

}  // namespace nk
