/*
 * Drives a station that cooks one placed product through four states: idle, counting, offer and
 * overdue. All of them work on the station's single product slot, so the look one state leaves
 * behind is what the next one finds. The three timed states add frame time through ElapsedStep
 * until the duration in their balance row is reached. States send "OnService" or "OnTimeout", and
 * all but the overdue one can then call OnStateFire on the station, which is how the following
 * state learns to begin.
 */
#include "actors/stations/timers/PlaceTimer.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/stations/TargetObject.h"
#include "actors/stations/Usable.h"
#include "actors/stations/timers/CookingTimer.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/products/SlotItem.h"
#include "ui/effects/MaterialManager.h"
#include "ui/icons/IconManager.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace nk {

namespace {

constexpr std::string_view kIconFolder = "Sprites/Objects/";
constexpr float kFreezeShare = 0.5f;  // products that never burn freeze at half time

// Without a balance sheet the duration is 0, which ElapsedStep treats as already over, so a
// running countdown ends at once.
float RowDuration(const std::string& stateId) {
    BalanceSheet* balance = BalanceSheet::Instance();
    return balance ? Utils::ToFloat(balance->usableStateSheet.Get(stateId)["#duration"]) : 0.f;
}

std::optional<ActionData> ActionRow(std::string_view id) {
    ActionManager* actions = ActionManager::Instance();
    return actions ? actions->Get(std::string(id)) : std::nullopt;
}

SpriteRenderer* RendererOf(const Ref<SlotItem>& slot) {
    return slot ? slot->Renderer() : nullptr;
}

void SetLook(SpriteRenderer* renderer, MaterialManager::Mat kind) {
    MaterialManager* materials = MaterialManager::Instance();
    if (renderer && materials)
        renderer->SetSharedMaterial((*materials)[kind]);
}

void Show(SpriteRenderer* renderer, bool shown) {
    if (renderer)
        renderer->SetEnabled(shown);
}

void LoadIcon(SpriteRenderer* renderer, const std::string& name) {
    if (!renderer || name.empty())
        return;
    if (IconManager* icons = IconManager::Instance())
        icons->LoadSprite(renderer, name);
}

Ref<SlotItem> ProductSlot(const UsableState& state) {
    Usable* usable = state.GetUsable();
    return Ref<SlotItem>(usable ? usable->GetUsableSlotItem() : nullptr);
}

bool IsCurrent(const UsableState& state) {
    Usable* usable = state.GetUsable();
    return usable && usable->currentState.Get() == &state;
}

// Returns true only on the call after the one that reached the duration, and the time may
// overshoot it. With duration 1 and delta 0.4, three calls return false at 0.4, 0.8 and 1.2, and
// the fourth returns true. It stays true from then on, so the caller must clear its counting flag
// to end only once.
bool ElapsedStep(bool counting, float& timelapse, float duration, float delta) {
    if (!counting)
        return false;
    if (duration > 0 && timelapse < duration) {
        timelapse += delta;
        return false;
    }
    return true;
}

}  // namespace

// Idle ----------------------------------------------------------------------------

void StatePlaceTimerRequireActivate::OnStart() {
    UsableState::OnStart();
    _slotItem = ProductSlot(*this);
    Show(RendererOf(_slotItem), false);
}

void StatePlaceTimerRequireActivate::MouseUpHandler() {
    reActionData = ActionRow(kEmptyAction);
    UsableState::MouseUpHandler();
}

void StatePlaceTimerRequireActivate::OnActionFire(Action* action) {
    if (!action || action->aData.id == kEmptyAction || _deviceChainInProgress)
        return;
    _itemPickedUp = false;
    // Set before Send, so a second firing that arrives while "OnService" is being handled is
    // turned away by the check above.
    _deviceChainInProgress = true;
    Show(RendererOf(_slotItem), false);
    // Fetched before Send, so the report below does not depend on what the "OnService" handlers do
    // to this state's link with its station.
    Usable* usable = GetUsable();
    Send("OnService");
    if (usable)
        usable->OnStateFire(this);
}

// Counting ------------------------------------------------------------------------

std::string StatePlaceTimerCounting::IconBase(std::string_view spriteName) {
    if (spriteName.starts_with(kIconFolder))
        spriteName.remove_prefix(kIconFolder.size());
    return std::string(spriteName);
}

void StatePlaceTimerCounting::OnActionFire(Action* /*action*/) {
    // Only the first firing starts the cooking; a later one must not take a cooking frame
    // for the finished look.
    if (_isFired || _isFinished)
        return;
    _slotItem = ProductSlot(*this);
    SpriteRenderer* renderer = RendererOf(_slotItem);
    if (renderer) {
        // The finished look must be read before LoadIcon replaces it with a cooking frame.
        _sprite = renderer->GetSprite();
        _spriteName = IconBase(renderer->SpriteName());
        bool endsWithA = !_spriteName.empty() && _spriteName.back() == 'A';
        LoadIcon(renderer, endsWithA ? _spriteName : _spriteName + "A");
        SetLook(renderer, MaterialManager::Mat::DEFAULT);
        // The lambda keeps its own handle to the slot, and RendererOf and Show accept an empty
        // one, so the slot may vanish during the frame's wait.
        Ref<SlotItem> slot = _slotItem;
        Utils::WaitFrame(this, [slot] { Show(RendererOf(slot), true); });
    }
    _duration = RowDuration(id);
    _isFired = true;
}

void StatePlaceTimerCounting::OnUpdate() {
    bool done = ElapsedStep(_isFired, _timelapse, _duration, float(GetWorld().GetTime().deltaTime));
    if (done) {
        Timeout();
        return;
    }
    SpriteRenderer* renderer = RendererOf(_slotItem);
    // Two separate checks, not an either-or: if one slow frame carries the time from 0 to 0.7,
    // both steps run in it and the "B" frame is the last one requested.
    if (_state == 0 && _timelapse > kFirstFrame) {
        LoadIcon(renderer, _spriteName + "A");
        _state = 1;
    }
    if (_state == 1 && _timelapse > kSecondFrame) {
        LoadIcon(renderer, _spriteName + "B");
        _state = 2;
    }
}

void StatePlaceTimerCounting::Timeout() {
    // The flags change before Send. _isFinished keeps OnActionFire from starting the cooking again
    // once _isFired is false.
    _isFired = false;
    _isFinished = true;
    _timeout = true;
    if (SpriteRenderer* renderer = RendererOf(_slotItem)) {
        // The request drops any cooking frame still on its way.
        LoadIcon(renderer, _spriteName);
        if (_sprite)
            renderer->SetSprite(_sprite);
    }
    Usable* usable = GetUsable();
    Send("OnTimeout");
    if (usable)
        usable->OnStateFire(this);
}

void StatePlaceTimerCounting::OnActionComplete(Action* /*action*/) {
    // Cut short: the product is done as it is.
    SpriteRenderer* renderer = RendererOf(_slotItem);
    if (renderer && _sprite) {
        LoadIcon(renderer, _spriteName);
        renderer->SetSprite(_sprite);
    }
    Send("OnService");
}

// Offer ---------------------------------------------------------------------------

void StatePlaceTimerOfferItem::OnStart() {
    UsableState::OnStart();
    _usable = Ref<Usable>(GetUsable());
    _duration = RowDuration(id);
    _isFired = true;
    _itemReadyToPick = true;
    _slotItem = ProductSlot(*this);
    SpriteRenderer* renderer = RendererOf(_slotItem);
    Show(renderer, true);
    SetLook(renderer, MaterialManager::Mat::READY);
    OfferPick();
}

// A TargetObject on this state's object takes precedence and leaves the action's item unset here.
// Otherwise the compound table decides between the two pick rows, and the product's id is written
// into the chosen one.
void StatePlaceTimerOfferItem::OfferPick() {
    SlotItem* slot = _slotItem.Get();
    _itemId = slot ? slot->itemId : std::string();
    if (GetComponent<TargetObject>()) {
        reActionData = ActionRow("controllablePickStocker");
        return;
    }
    BalanceSheet* balance = BalanceSheet::Instance();
    bool part = balance && balance->compounds.contains(_itemId);
    reActionData = ActionRow(part ? "controllablePickCompound" : "controllablePickItem");
    if (reActionData)
        reActionData->item = _itemId;
}

bool StatePlaceTimerOfferItem::IsClaimed() const {
    Usable* usable = _usable.Get();
    return !_itemReadyToPick && usable && timers::AnyChainHolds(*usable);
}

// With a duration of 10, the glow ends at 3 s, a product that never burns stops its clock at 5 s,
// and any other expires at 10 s.
void StatePlaceTimerOfferItem::OnUpdate() {
    // _isFinished is checked because TimeIsOver also leaves _itemReadyToPick false; without it an
    // expired product would be offered again.
    if (!_itemReadyToPick && !_isFinished && !IsClaimed()) {
        // The pick that claimed the product left every chain without taking it.
        _itemReadyToPick = true;
        _isFired = true;
        OfferPick();
    }
    // Must follow the new offer above, which sets _isFired again: a product that never burns,
    // released at 6 of 10 seconds, is frozen in the same update before any time is added.
    if (timers::NeverBurns(_slotItem.Get(), _usable.Get()) && _timelapse >= kFreezeShare * _duration)
        _isFired = false;
    if (!_blinkEnded && _timelapse >= kGlowShare * _duration) {
        SetLook(RendererOf(_slotItem), MaterialManager::Mat::DEFAULT);
        _blinkEnded = true;
    }
    if (ElapsedStep(_isFired, _timelapse, _duration, float(GetWorld().GetTime().deltaTime)))
        TimeIsOver();
}

void StatePlaceTimerOfferItem::TimeIsOver() {
    _itemReadyToPick = false;
    _isFired = false;
    _isFinished = true;
    _timeout = true;
    Usable* usable = GetUsable();
    Send("OnTimeout");
    if (usable)
        usable->OnStateFire(this);
}

void StatePlaceTimerOfferItem::MouseUpHandler() {
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!level || level->currentTimelineType != TimelineType::Gameplay || level->isPaused)
        return;
    // A click during a live claim only walks the heroine over; otherwise it claims the product and
    // stops the clock. If no chain holds the claim by the next OnUpdate, that update offers the
    // product again and restarts the clock.
    if (IsClaimed()) {
        reActionData = ActionRow(StatePlaceTimerRequireActivate::kEmptyAction);
    } else {
        _itemReadyToPick = false;
        OfferPick();
        _isFired = false;
    }
    UsableState::MouseUpHandler();
}

void StatePlaceTimerOfferItem::PickItem() {
    Show(RendererOf(_slotItem), false);
    // "OnService" goes out at most once, and not at all for a product that has already expired.
    if (_isFinished || !IsCurrent(*this))
        return;
    _isFinished = true;
    Send("OnService");
}

void StatePlaceTimerOfferItem::OnActionComplete(Action* action) {
    OnActionService(action);
    PickItem();
}

// Overdue -------------------------------------------------------------------------

void StatePlaceTimerOverdue::OnActionFire(Action* /*action*/) {
    _slotItem = ProductSlot(*this);
    SpriteRenderer* renderer = RendererOf(_slotItem);
    Show(renderer, true);
    SetLook(renderer, MaterialManager::Mat::BURNED);
    // The block is kept on the station, not in this state, so both Timeout and OnDestroy have to
    // lift it.
    if (Usable* usable = GetUsable())
        usable->blockMouseMoveEvents = true;
    if (_started)
        return;
    _started = true;
    _duration = RowDuration(id);
    _isFired = true;
}

void StatePlaceTimerOverdue::OnUpdate() {
    if (ElapsedStep(_isFired, _timelapse, _duration, float(GetWorld().GetTime().deltaTime)))
        Timeout();
}

void StatePlaceTimerOverdue::Timeout() {
    _isFired = false;
    _isFinished = true;
    _timeout = true;
    _itemReadyToPick = false;
    SpriteRenderer* renderer = RendererOf(_slotItem);
    Show(renderer, false);
    SetLook(renderer, MaterialManager::Mat::DEFAULT);
    if (Usable* usable = GetUsable())
        usable->blockMouseMoveEvents = false;
    Send("OnTimeout");
}

void StatePlaceTimerOverdue::OnDestroy() {
    // A state that never started has not set the block, so it leaves the station's flag alone.
    if (_started)
        if (Usable* usable = GetUsable())
            usable->blockMouseMoveEvents = false;
}

}  // namespace nk
