/*
 * Keeps countdowns that fail a held objective when time runs out. SlotCountdownObjective gives
 * each waiting id its own slot, and its per-frame update drains the slots in use and shows the
 * smallest remainder in the meter. Two subclasses feed it from events: dirty tables and stockers
 * below their maximum take a slot, and cleaning or a full refill gives it back. The last class
 * runs one countdown for the whole objective instead. Both kinds run only while the completed flag
 * set at the start still stands, so a failure, which clears it, also ends the ticking.
 */
#include "level/objectives/countdown/CountdownObjectives.h"

#include "actors/actions/Action.h"
#include "actors/service/CustomerExtras.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/Usable.h"
#include "engine/scene/World.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"

#include <algorithm>
#include <cmath>

namespace nk {
namespace {

/// The meter never shows more than this many seconds.
constexpr float kMeterCapSeconds = 100;
/// Stopping the loop stops up to this many instances, in case it was started more than once.
constexpr int kLoopStopsOnFailure = 3;

float FrameSeconds(const Component& component) {
    return float(component.GetWorld().GetTime().deltaTime);
}

/// counter / full, or an empty meter when the limit is not a positive number.
float Share(int counter, int full) {
    return full > 0 ? float(counter) / float(full) : 0.f;
}

}  // namespace

// --- SlotCountdownObjective --------------------------------------------------------------

void SlotCountdownObjective::OnStart() {
    // Until the two arrays are sized here, RegisterSlot turns every id away because `_cooldown` is
    // empty.
    HeldSideObjective::OnStart();
    _cooldown.assign(size_t(_slotsCount), 0.f);
    _cooldownId.assign(size_t(_slotsCount), 0);
}

int SlotCountdownObjective::FullSeconds() const {
    return Utils::ToInt(sideObjectiveInfo.param);
}

// Replaces the base version because this runs every frame: SetMeterFill moves the meter without
// the blink.
void SlotCountdownObjective::UpdateMeter() {
    SetMeterFill(Share(sideObjectiveInfo.counter, FullSeconds()));
}

// Searches the slots in use only. An empty result means the id has no slot, which differs from a
// slot whose time is down to 0.
std::optional<float> SlotCountdownObjective::TimeLeft(int id) const {
    for (int slot = 0; slot < _currFreeSlotIndex; ++slot) {
        if (_cooldownId[size_t(slot)] == id)
            return _cooldown[size_t(slot)];
    }
    return std::nullopt;
}

void SlotCountdownObjective::RegisterSlot(int id) {
    // An id that already has a slot keeps its running countdown, so a repeated event does not
    // restart it. With all slots taken, a new id is ignored.
    if (TimeLeft(id) || _currFreeSlotIndex >= _slotsCount || _cooldown.empty())
        return;
    _cooldownId[size_t(_currFreeSlotIndex)] = id;
    _cooldown[size_t(_currFreeSlotIndex)] = Utils::ToFloat(sideObjectiveInfo.param);
    ++_currFreeSlotIndex;
}

void SlotCountdownObjective::UnregisterSlot(int id) {
    if (TimeLeft(id)) {
        for (int slot = 0; slot < _currFreeSlotIndex; ++slot) {
            if (_cooldownId[size_t(slot)] == id) {
                _cooldownId[size_t(slot)] = 0;
                _cooldown[size_t(slot)] = 0;
            }
        }
        // Closes the gap at once, since the other loops rely on the used slots lying packed below
        // `_currFreeSlotIndex`.
        SortSlots();
    }
    // Runs even when the id had no slot, so an override must check the slots itself.
    OnSlotsChanged();
}

// Packs the used slots to the front in their old order and recounts them; id 0 marks an empty
// slot. Ids {7, 0, 9} with times {4, 0, 2.5} become {7, 9, 0} and {4, 2.5, 0}, and the next free
// index is 2.
void SlotCountdownObjective::SortSlots() {
    const std::vector<float> times = _cooldown;
    const std::vector<int> ids = _cooldownId;
    std::fill(_cooldown.begin(), _cooldown.end(), 0.f);
    std::fill(_cooldownId.begin(), _cooldownId.end(), 0);
    _currFreeSlotIndex = 0;
    for (size_t slot = 0; slot < ids.size(); ++slot) {
        if (ids[slot] == 0)
            continue;
        _cooldownId[size_t(_currFreeSlotIndex)] = ids[slot];
        _cooldown[size_t(_currFreeSlotIndex)] = times[slot];
        ++_currFreeSlotIndex;
    }
}

void SlotCountdownObjective::OnUpdate() {
    if (!isActive || !sideObjectiveInfo.sideObjectiveCompleted)
        return;
    if (AnySlotInUse())
        UpdateCooldowns(FrameSeconds(*this));
    else
        ResetMeter();
}

void SlotCountdownObjective::ResetMeter() {
    sideObjectiveInfo.counter = FullSeconds();
    UpdateMeter();
}

// Every used slot loses the frame's time, but only the most urgent one reaches the counter.
void SlotCountdownObjective::UpdateCooldowns(float seconds) {
    float least = kMeterCapSeconds;
    for (int slot = 0; slot < _currFreeSlotIndex; ++slot) {
        float& left = _cooldown[size_t(slot)];
        left -= seconds;
        least = std::min(least, left);
    }
    // Truncation means failure comes as soon as less than one whole second is left: 1.2 gives 1
    // and goes on, 0.9 gives 0 and fails.
    sideObjectiveInfo.counter = least > 0 ? int(std::trunc(least)) : 0;
    UpdateMeter();
    if (sideObjectiveInfo.counter <= 0) {
        // Fail clears the completed flag, so OnUpdate returns early from the next frame on and
        // OnExpired is not repeated from here.
        Fail();
        OnExpired();
    }
}

// --- SideObjectiveCleanInTime ------------------------------------------------------------

void SideObjectiveCleanInTime::Init() {
    // Must precede the base call, which marks the objective initialised; it keeps the handlers
    // from being subscribed a second time.
    if (_isInit)
        return;
    SideObjective::Init();
    StateTableRequireCleaning::OnDirtStateChange.Subscribe(this,
                                                           &SideObjectiveCleanInTime::OnDirtStateChange);
    Action::OnActionFireEv.Subscribe(this, &SideObjectiveCleanInTime::OnTableCleaning);
}

void SideObjectiveCleanInTime::OnLevelEnd() {
    SideObjective::OnLevelEnd();
    StopLoop();
}

void SideObjectiveCleanInTime::OnDestroy() {
    SideObjective::OnDestroy();
    StateTableRequireCleaning::OnDirtStateChange.Unsubscribe(this,
                                                             &SideObjectiveCleanInTime::OnDirtStateChange);
    Action::OnActionFireEv.Unsubscribe(this, &SideObjectiveCleanInTime::OnTableCleaning);
}

void SideObjectiveCleanInTime::OnDirtStateChange(int id, bool isClean) {
    // A change to clean does not free the slot; that happens in OnTableCleaning, when the cleaning
    // action fires.
    if (isClean)
        return;
    if (SoundManager* sound = SoundManager::InstanceIfAny();
        sound && !sound->IsLoopingSoundPlaying(kLoopSound))
        sound->TryPlayLoopingSound(kLoopSound);
    RegisterSlot(id);
}

void SideObjectiveCleanInTime::OnTableCleaning(Component* sender, const EventTable& /*args*/) {
    // The event reports fired actions of other kinds too, so the cast picks out table cleaning.
    auto* cleaning = dynamic_cast<ActionCleanTable*>(sender);
    if (!cleaning)
        return;
    Usable* table = cleaning->targetUsable.Get();
    if (!table)
        table = cleaning->GetActionUsable();
    const auto* dirt = table ? table->GetComponent<StateTableRequireCleaning>() : nullptr;
    // The slot is looked up by the instance id of the object that carries the dirt state, so this
    // must be the same id the dirt event passed to RegisterSlot.
    if (dirt)
        UnregisterSlot(dirt->GetObject().InstanceId());
}

void SideObjectiveCleanInTime::OnSlotsChanged() {
    // The loop is shared by all dirty tables and goes on until the last slot is free.
    if (AnySlotInUse())
        return;
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->StopLoopingSound(std::string_view(kLoopSound));
}

void SideObjectiveCleanInTime::OnExpired() {
    StopLoop();
}

void SideObjectiveCleanInTime::StopLoop() {
    SoundManager* sound = SoundManager::InstanceIfAny();
    for (int stop = 0; sound && stop < kLoopStopsOnFailure; ++stop)
        sound->StopLoopingSound(std::string_view(kLoopSound));
}

// --- SideObjetiveRestockInTime -----------------------------------------------------------

void SideObjetiveRestockInTime::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    Stocker::OnStockerEv.Subscribe(this, &SideObjetiveRestockInTime::StockerEventHandler);
}

void SideObjetiveRestockInTime::OnDestroy() {
    SideObjective::OnDestroy();
    Stocker::OnStockerEv.Unsubscribe(this, &SideObjetiveRestockInTime::StockerEventHandler);
}

void SideObjetiveRestockInTime::StockerEventHandler(Stocker* /*sender*/, int id, int current, int max) {
    // A partial refill keeps the countdown going: from 2 to 4 of 5 changes nothing, and only 5 of
    // 5 frees the slot.
    if (current < max)
        RegisterSlot(id);
    else
        UnregisterSlot(id);
}

// --- SideObjectiveEmtpyMeterNegative -----------------------------------------------------

void SideObjectiveEmtpyMeterNegative::OnStart() {
    HeldSideObjective::OnStart();
    sideObjectiveInfo.counter = Utils::ToInt(sideObjectiveInfo.param);
    UpdateMeter();
}

void SideObjectiveEmtpyMeterNegative::UpdateMeter() {
    SetMeterFill(Share(sideObjectiveInfo.counter, Utils::ToInt(sideObjectiveInfo.param)));
}

void SideObjectiveEmtpyMeterNegative::OnUpdate() {
    if (!isActive || !sideObjectiveInfo.sideObjectiveCompleted)
        return;
    _timeDelta += FrameSeconds(*this);
    // Works from the total elapsed time, because single frames are fractions of a second that
    // would truncate to 0. With a `param` of 30 and 12.7 seconds gone, the counter is 18; it
    // reaches 0 at 30 seconds.
    sideObjectiveInfo.counter = Utils::ToInt(sideObjectiveInfo.param) - int(std::trunc(_timeDelta));
    UpdateMeter();
    if (sideObjectiveInfo.counter <= 0)
        Fail();
}

void SideObjectiveEmtpyMeterNegative::ResetMeter() {
    // The elapsed time must go back to 0 along with the counter, or the next update would compute
    // the old value again.
    _timeDelta = 0;
    sideObjectiveInfo.counter = Utils::ToInt(sideObjectiveInfo.param);
    UpdateMeter();
}

}  // namespace nk
