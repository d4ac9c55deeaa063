#pragma once

#include "level/objectives/SideObjective.h"

#include <optional>
#include <vector>

namespace nk {

class Stocker;

/// The shared clock of the objectives that give each watched thing (a dirty table, a
/// stock below its maximum) `param` seconds to be put right. Up to `_slotsCount` things
/// are timed at once; a further one is not timed, not even once a slot frees. The meter
/// shows the seconds left to the most urgent one, in whole seconds, and the objective
/// fails when less than one second is left. Clocks run on game time, only while the
/// objective is active and kept; things are registered from Init on, also before that.
class SlotCountdownObjective : public HeldSideObjective {
public:
    /// Shows counter / `param` seconds, without the blink.
    void UpdateMeter() override;
    /// The seconds left to the watched thing with this id; nothing when it is not timed.
    std::optional<float> TimeLeft(int id) const;

protected:
    void OnStart() override;
    void OnUpdate() override;

    /// Times the thing unless it is timed already or every slot is in use.
    void RegisterSlot(int id);
    /// Stops timing the thing (nothing for an id that is not timed).
    void UnregisterSlot(int id);
    /// `param` as whole seconds, for the full meter.
    int FullSeconds() const;
    /// Called when a slot was freed and when the objective fails.
    virtual void OnSlotsChanged() {}
    virtual void OnExpired() {}
    bool AnySlotInUse() const { return _currFreeSlotIndex > 0; }

    int _currFreeSlotIndex = 0;
    int _slotsCount = 3;
    std::vector<float> _cooldown;
    std::vector<int> _cooldownId;

private:
    void SortSlots();
    void UpdateCooldowns(float seconds);
    void ResetMeter();
};

/// Every table that gets dirty must be cleaned within `param` seconds. A ticking loop
/// plays while a table is timed.
class SideObjectiveCleanInTime : public SlotCountdownObjective {
public:
    static constexpr const char* kLoopSound = "TimerCountingLoop";

    void Init() override;
    /// Settles the objective; the loop stops with the day, as tables left dirty are only
    /// cleaned by the Outro.
    void OnLevelEnd() override;

protected:
    void OnDestroy() override;
    void OnSlotsChanged() override;
    void OnExpired() override;

private:
    void OnDirtStateChange(int id, bool isClean);
    static void StopLoop();
    void OnTableCleaning(Component* sender, const EventTable& args);
};

/// Every station stock that drops below its maximum must be full again within `param`
/// seconds of the first drop.
class SideObjetiveRestockInTime : public SlotCountdownObjective {
public:
    void Init() override;

protected:
    void OnDestroy() override;

private:
    void StockerEventHandler(Stocker* sender, int id, int current, int max);
};

/// A meter that drains over `param` seconds of game time: it fails when empty unless
/// ResetMeter fills it again first.
class SideObjectiveEmtpyMeterNegative : public HeldSideObjective {
public:
    /// Fills the meter again; the `param` seconds start over.
    void ResetMeter();
    /// Shows counter / `param` seconds, without the blink.
    void UpdateMeter() override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    float _timeDelta = 0;
};

}  // namespace nk
