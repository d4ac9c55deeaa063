/*
 * Runs a cooking station as a sequence of states: idle, counting, offer and overdue. A start
 * action that passes the idle state's checks sends "OnService"; the running states share
 * StateTimer's clock, which adds up frame time and sends "OnTimeout" on expiry. Each running state
 * calls SetDial before StateTimer::OnStart, which applies the look set there. Sounds live in a
 * TimerLoops component on the station, so a later state can stop a loop that an earlier one
 * started.
 */
#include "actors/stations/timers/CookingTimer.h"

#include "actors/actions/ActionManager.h"
#include "actors/actions/Controllable.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/UpgradeBonus.h"
#include "actors/stations/Usable.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/startup/TMStatics.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/products/Inventory.h"
#include "level/products/SlotCompanions.h"
#include "level/products/SlotItem.h"
#include "level/upgrades/UpgradeBonuses.h"
#include "ui/counters/Counters.h"
#include "ui/effects/ImageMover.h"
#include "ui/icons/IconManager.h"

#include "engine/base/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace nk {

namespace {

constexpr std::string_view kRestockPrefix = "restock";
constexpr std::string_view kHiddenMark = "Hide";
constexpr std::string_view kDialName = "Counter";
constexpr std::string_view kRefused = "no_no";
constexpr float kFreezeShare = 0.5f;  // products that never burn freeze at half time
constexpr float kGlowShare = 0.3f;    // the ready glow lasts this share of the offer
constexpr float kDialThirds = 3;

constexpr std::string_view kDefaultCountingLoop = "TimerCountingLoop";
constexpr std::string_view kDefaultCounting = "TimerCounting";
constexpr std::string_view kDefaultReadyLoop = "TimerReadyLoop";
constexpr std::string_view kReady = "TimerReady";
constexpr std::string_view kDefaultOverdue = "TimerOverdue";

std::string StateCell(const std::string& stateId, std::string_view column) {
    BalanceSheet* balance = BalanceSheet::Instance();
    return balance ? balance->usableStateSheet.Get(stateId)[column] : std::string();
}

std::string OrDefault(const std::string& value, std::string_view fallback) {
    return value.empty() ? std::string(fallback) : value;
}

std::optional<ActionData> ActionRow(std::string_view id) {
    ActionManager* actions = ActionManager::Instance();
    return actions ? actions->Get(std::string(id)) : std::nullopt;
}

void PlayOnce(std::string_view id) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(id);
}

void SetLook(SpriteRenderer* renderer, MaterialManager::Mat kind) {
    MaterialManager* materials = MaterialManager::Instance();
    if (renderer && materials)
        renderer->SetSharedMaterial((*materials)[kind]);
}

SpriteRenderer* RendererOf(const SlotItem* slot) {
    return slot ? slot->Renderer() : nullptr;
}

bool InPlay() {
    TMLevel* level = TMLevel::InstanceIfAny();
    return level && level->currentTimelineType == TimelineType::Gameplay && !level->isPaused;
}

/// The pick a click on a ready product asks for.
std::string PickActionFor(const Stocker* stocker, const std::string& item) {
    // The timed-stocker test comes first, so a station with such a stocker gets
    // "controllablePickStocker" even when its item is also a compound.
    if (stocker && stocker->timedStocker)
        return "controllablePickStocker";
    BalanceSheet* balance = BalanceSheet::Instance();
    if (balance && balance->compounds.contains(item))
        return "controllablePickCompound";
    return "controllablePickItem";
}

}  // namespace

namespace timers {

bool AnyChainHolds(const Usable& usable) {
    // This searches the whole world on every call. The offer's per-frame check reaches it only
    // while a claim is open, because IsClaimed and ReleaseStaleClaim test _itemReadyToPick first.
    for (Controllable* chain : usable.GetWorld().FindAll<Controllable>()) {
        if (chain->IsEnabled() && chain->HasActionForUsable(&usable))
            return true;
    }
    return false;
}

bool NeverBurns(const SlotItem* slot, const Usable* station) {
    if (slot && (slot->ContainsBonus("Spill") || slot->ContainsBonus("Burn")))
        return true;
    return station && UpgradeBonusLessSpill::StopsFailing(*station);
}

bool TutorialRuns() {
    return TMLevel::IsTutorialRunning();
}

}  // namespace timers

// Loops -----------------------------------------------------------------------

TimerLoops& TimerLoops::Of(Object& station) {
    if (TimerLoops* loops = station.GetComponent<TimerLoops>())
        return *loops;
    return *station.AddComponent<TimerLoops>();
}

int TimerLoops::Start(const std::string& id) {
    SoundManager* sound = SoundManager::InstanceIfAny();
    if (!sound)
        return 0;
    return sound->TryPlayLoopingSound(id).value_or(0);
}

// Takes the field by reference and clears it, so a second call does nothing. The field is cleared
// even when there is no sound manager to tell.
void TimerLoops::Stop(int& instance) {
    if (instance == 0)
        return;
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->StopLoopingSound(instance);
    instance = 0;
}

void TimerLoops::StartCounting(const std::string& id) {
    Stop(_counting);
    _counting = Start(id);
}

void TimerLoops::StartReady(const std::string& id) {
    Stop(_ready);
    _ready = Start(id);
}

void TimerLoops::StopCounting() {
    Stop(_counting);
}

void TimerLoops::StopReady() {
    Stop(_ready);
}

void TimerLoops::StopAll() {
    Stop(_counting);
    Stop(_ready);
}

void TimerLoops::OnDestroy() {
    StopAll();
}

// Common timer ----------------------------------------------------------------

bool StateTimer::IsRestock() const {
    return std::string_view(id).starts_with(kRestockPrefix);
}

SpriteRenderer* StateTimer::ProductRenderer() const {
    return RendererOf(_slotItem.Get());
}

void StateTimer::LoadProductSprite(const std::string& name) {
    SpriteRenderer* renderer = ProductRenderer();
    if (!renderer || name.empty())
        return;
    if (IconManager* icons = IconManager::Instance())
        icons->LoadSprite(renderer, name);
}

ParticleSystem* StateTimer::Particles() const {
    return GetObject().GetComponentInChildren<ParticleSystem>(true);
}

void StateTimer::SetDial(MaterialManager::Mat material, float offset, float divisor,
                         std::string spriteSufix) {
    _material = material;
    _offset = offset;
    _divisor = divisor;
    _spriteSufix = std::move(spriteSufix);
    // Resets first, so a station without a "Counter" child ends with a null dial, which
    // StateTimerOfferItem::OnStart reads to decide on the glow. Only the first child of that name
    // is used.
    _counter.Reset();
    for (size_t i = 0; i < GetObject().ChildCount(); ++i) {
        Object* child = GetObject().Child(i);
        if (child->Name() != kDialName)
            continue;
        child->SetActive(true);
        _counter = Ref<RotatingCounter>(child->GetComponent<RotatingCounter>());
        break;
    }
}

void StateTimer::OnStart() {
    UsableState::OnStart();
    Usable* usable = GetUsable();
    _usable = Ref<Usable>(usable);
    _slotItem = Ref<SlotItem>(usable ? usable->GetUsableSlotItem() : nullptr);
    _duration = Utils::ToFloat(StateCell(id, "#duration"));
    // Set before the restock return, so restock states count and expire like the others though
    // they skip the sprite, material and particles.
    _isFired = true;
    if (IsRestock())
        return;
    SlotItem* slot = _slotItem.Get();
    SetLook(ProductRenderer(), _material);
    if (slot)
        LoadProductSprite(slot->itemId + _spriteSufix);
    if (ParticleSystem* particles = Particles())
        particles->Play();
}

bool StateTimer::Frozen() const {
    Usable* usable = _usable.Get();
    bool neverBurns = timers::NeverBurns(_slotItem.Get(), usable);
    // The limit is inclusive: with a duration of 10 s a product that never burns is frozen from 5
    // s on. With a duration of 0 the test holds at once, so such an offer stops at its first
    // update instead of expiring.
    return (neverBurns || timers::TutorialRuns()) && _timelapse >= kFreezeShare * _duration;
}

void StateTimer::OnUpdate() {
    if (Frozen()) {
        // StateTimerCounting overrides Stop with an empty body, so cooking runs on past half time.
        // Stop is repeated on each frozen update, so an override must tolerate repeated calls.
        Stop();
        if (dynamic_cast<StateTimerOfferItem*>(this))
            if (ParticleSystem* particles = Particles())
                particles->Stop();
    }
    if (!_isFired)
        return;
    // Expiry is noticed one update after the time is used up: with a duration of 1 s and frames of
    // 0.4 s the count reads 0.4, 0.8, 1.2, and the fourth update calls Timeout. A duration of 0
    // goes straight to Timeout, which also keeps the division below from seeing 0.
    if (_duration > 0 && _timelapse < _duration) {
        _timelapse += float(GetWorld().GetTime().deltaTime);
    } else {
        Timeout();
        return;
    }
    // The fraction done is shifted by the state's third: halfway through, counting shows (0.5 + 0)
    // / 3 = 0.17, the offer (0.5 + 1) / 3 = 0.5 and overdue (0.5 + 2) / 3 = 0.83, so the dial runs
    // on from state to state.
    if (RotatingCounter* dial = _counter.Get())
        dial->SetValue((_timelapse / _duration + _offset) / _divisor);
}

void StateTimer::Timeout() {
    // The flags are set before the event goes out. StateTimerCounting::OnUpdate reads _isFinished
    // after the base update, so that no further stage is shown once time is up.
    _isFired = false;
    _isFinished = true;
    _timeout = true;
    Send("OnTimeout");
}

void StateTimer::Stop() {
    _isFired = false;
}

// Idle ----------------------------------------------------------------------------

void StateTimerRequireActivate::OnStart() {
    UsableState::OnStart();
    _stocker = Ref<Stocker>(GetComponent<Stocker>());
    Usable* usable = GetUsable();
    if (!usable || std::string_view(id).starts_with(kRestockPrefix))
        return;
    for (size_t i = 0; i < GetObject().ChildCount(); ++i) {
        if (GetObject().Child(i)->Name() == kDialName)
            GetObject().Child(i)->SetActive(false);
    }
    SlotItem* slot = usable->GetUsableSlotItem();
    _slotItem = Ref<SlotItem>(slot);
    if (SpriteRenderer* renderer = RendererOf(slot)) {
        SetLook(renderer, MaterialManager::Mat::DEFAULT);
        if (IconManager* icons = IconManager::Instance(); icons && !slot->itemId.empty())
            icons->LoadSprite(renderer, slot->itemId + "_raw");
        // An id containing "Hide" keeps the raw product invisible until
        // StateTimerCounting::OnStart enables the renderer again.
        renderer->SetEnabled(id.find(kHiddenMark) == std::string::npos);
    }
    TMLevel* level = TMLevel::InstanceIfAny();
    bool playing = level && (level->currentTimelineType == TimelineType::Gameplay ||
                             level->currentTimelineType == TimelineType::Intro);
    if (TMStatics::debug || playing)
        DisableProductCollider();
    else
        TMLevel::OnTimelineStart.Subscribe(this, &StateTimerRequireActivate::TimelineEvHandler);
    for (SlotSpriteChanger* changer : GetObject().GetComponentsInChildren<SlotSpriteChanger>(true))
        changer->StopAnimation();
    // Returning to idle ends any loop left over from the last run, such as the counting loop,
    // which the counting state does not stop itself.
    TimerLoops::Of(GetObject()).StopAll();
}

void StateTimerRequireActivate::OnDestroy() {
    // Runs even if OnStart did not subscribe or the handler has already unsubscribed itself, so
    // Unsubscribe has to accept a missing subscriber.
    TMLevel::OnTimelineStart.Unsubscribe(this, &StateTimerRequireActivate::TimelineEvHandler);
}

void StateTimerRequireActivate::DisableProductCollider() {
    SpriteRenderer* renderer = RendererOf(_slotItem.Get());
    if (!renderer)
        return;
    if (auto* collider = renderer->GetObject().GetComponent<BoxCollider2D>())
        collider->SetEnabled(false);
}

void StateTimerRequireActivate::TimelineEvHandler(Component* /*sender*/, const EventTable& args) {
    try {
        std::string timeline = args.Text("timelineType");
        if (timeline != "Gameplay" && timeline != "Intro")
            return;
        DisableProductCollider();
        // One start is enough, so the handler removes itself; other timelines return above and
        // keep it listening, and so does an exception thrown earlier in the block.
        TMLevel::OnTimelineStart.Unsubscribe(this, &StateTimerRequireActivate::TimelineEvHandler);
    } catch (const std::exception& error) {
        Log::Error("Timer station {}: {}", GetObject().Name(), error.what());
    }
}

void StateTimerRequireActivate::MouseUpHandler() {
    Usable* usable = GetUsable();
    bool queued = usable && timers::AnyChainHolds(*usable);
    reActionData = ActionRow(queued || _deviceChainInProgress ? kEmptyAction : kStartAction);
    UsableState::MouseUpHandler();
}

void StateTimerRequireActivate::OnActionFire(Action* action) {
    // Only a start counts: the report of a state change, an empty walk-over or the start
    // action's second report of the same firing start nothing.
    if (!action || action->aData.id == kEmptyAction || _deviceChainInProgress)
        return;
    Inventory* inventory = action->GetComponent<Inventory>();
    static const std::vector<std::string> kNothing;
    std::string required;
    // On refusal the action's own emot is overwritten and neither tray nor stock changes. On
    // success `required` may still be empty, in which case nothing is removed from the tray below.
    if (!RequireSlotItem::CheckOR(*this, inventory ? inventory->items : kNothing, required)) {
        action->aData.emot = std::string(kRefused);
        return;
    }
    // The stock first: a start that cannot run costs the heroine nothing.
    Stocker* stocker = _stocker.Get();
    // An empty stock ends quietly: no refusal emot is set and _deviceChainInProgress stays false,
    // so a later start can still succeed. A station without a stocker skips the test.
    if (stocker && stocker->stockerCount() < 1)
        return;
    if (!required.empty() && inventory)
        inventory->RemoveItem(required);
    if (stocker)
        stocker->DecrementVal(1);
    _deviceChainInProgress = true;
    Send("OnService");
}

void StateTimerRequireActivate::OnActionComplete(Action* /*action*/) {
    // Skips the item and stock checks and takes nothing, unlike OnActionFire.
    Send("OnService");
}

// Counting ------------------------------------------------------------------------

void StateTimerCounting::OnStart() {
    SetDial(MaterialManager::Mat::DEFAULT, 0, kDialThirds, "_raw");
    StateTimer::OnStart();
    if (IsRestock())
        return;
    SlotItem* slot = _slotItem.Get();
    if (SpriteRenderer* renderer = ProductRenderer())
        renderer->SetEnabled(true);
    // The duration, loaded by StateTimer::OnStart above, is cut into stages + 1 equal parts with a
    // change at each inner cut: 12 s with 2 stages gives changes at 4 s and 8 s, so the raw sprite
    // and both stages get 4 s each. With 0 stages the queue stays empty and the raw sprite
    // remains.
    int stages = slot ? slot->stagesCount : 0;
    for (int i = 1; i <= stages; ++i)
        _spriteChangeQueue.push_back(_duration / float(stages + 1) * float(i));
    _stagesCount = int(_spriteChangeQueue.size());
    if (!_spriteChangeQueue.empty())
        _nextChange = _spriteChangeQueue.front();
    for (SlotSpriteChanger* changer : GetObject().GetComponentsInChildren<SlotSpriteChanger>(true))
        changer->StartAnimation();
    Usable* usable = _usable.Get();
    TimerLoops& loops = TimerLoops::Of(GetObject());
    loops.StartCounting(OrDefault(usable ? usable->timerSoundLoop : "", kDefaultCountingLoop));
    _soundId = loops.CountingInstance();
    PlayOnce(OrDefault(usable ? usable->timerSoundNormal : "", kDefaultCounting));
}

void StateTimerCounting::OnUpdate() {
    StateTimer::OnUpdate();
    // At most one stage is shown per update, so after a long frame that passes two change times
    // the second sprite follows an update later. The comparison is strict: a change due at 4 s
    // waits until the count is above 4.
    if (_isFinished || _spriteChangeQueue.empty() || _timelapse <= _nextChange)
        return;
    ++currentStage;
    if (SlotItem* slot = _slotItem.Get())
        LoadProductSprite(slot->itemId + "_stage" + std::to_string(currentStage));
    _spriteChangeQueue.pop_front();
    _stagesCount = int(_spriteChangeQueue.size());
    if (!_spriteChangeQueue.empty())
        _nextChange = _spriteChangeQueue.front();
}

// Offer ---------------------------------------------------------------------------

void StateTimerOfferItem::OnStart() {
    Usable* usable = GetUsable();
    _myUsable = Ref<Usable>(usable);
    TimerLoops& loops = TimerLoops::Of(GetObject());
    loops.StartReady(OrDefault(usable ? usable->timerSoundReadyLoop : "", kDefaultReadyLoop));
    PlayOnce(kReady);
    SetDial(MaterialManager::Mat::DEFAULT, 1, kDialThirds, "");
    // Without a dial the product's material signals readiness; it has to be chosen before
    // StateTimer::OnStart, which applies it.
    if (!_counter)
        _material = MaterialManager::Mat::READY;
    StateTimer::OnStart();
    if (!AutoStock())
        OfferPick();
}

void StateTimerOfferItem::OfferPick() {
    SlotItem* slot = _slotItem.Get();
    _itemId = slot ? slot->itemId : std::string();
    Usable* usable = _myUsable.Get();
    Stocker* stocker = usable ? usable->GetComponent<Stocker>() : nullptr;
    reActionData = ActionRow(PickActionFor(stocker, _itemId));
    if (reActionData)
        reActionData->item = _itemId;
}

bool StateTimerOfferItem::AutoStock() {
    Usable* usable = _myUsable.Get();
    auto* bonus = usable ? usable->GetComponent<UpgradeBonusAutoStock>() : nullptr;
    Stocker* stocker = usable ? usable->GetComponent<Stocker>() : nullptr;
    Stocker* target = stocker ? stocker->targetStocker.Get() : nullptr;
    if (!bonus || bonus->GetBonus() == 0 || !target)
        return false;
    // The unit is counted here, before the icon flies, so the stock does not wait for the landing.
    target->IncrementVal(false);
    const Usable* targetStation = target->GetComponent<Usable>();
    const SlotItem* targetSlot = targetStation ? targetStation->GetUsableSlotItem() : nullptr;
    ImageMover::Fly(usable->GetObject(), target->GetObject(), targetSlot ? targetSlot->itemId : "");
    TimerLoops::Of(GetObject()).StopAll();
    Send("OnService");
    return true;
}

bool StateTimerOfferItem::IsClaimed() const {
    Usable* usable = _myUsable.Get();
    // A claim needs both halves: the click's flag and an element in some chain. The flag alone
    // means the pick is gone, which is the case ReleaseStaleClaim looks for.
    return !_itemReadyToPick && usable && timers::AnyChainHolds(*usable);
}

void StateTimerOfferItem::ReleaseStaleClaim() {
    if (_itemReadyToPick || IsClaimed() || _isFinished)
        return;
    // The pick that claimed the product left every chain without taking it.
    _itemReadyToPick = true;
    // A click on a claimed product may have left the "controllableEmpty" row in reActionData, so
    // the pick is chosen again.
    OfferPick();
    if (Frozen())
        return;
    // _timelapse was kept, so counting resumes: a 10 s offer clicked at 4 s and then cancelled has
    // 6 s left. A frozen product returns above and stays stopped and silent.
    _isFired = true;
    Usable* usable = _myUsable.Get();
    TimerLoops::Of(GetObject())
        .StartReady(OrDefault(usable ? usable->timerSoundReadyLoop : "", kDefaultReadyLoop));
}

void StateTimerOfferItem::OnUpdate() {
    ReleaseStaleClaim();
    StateTimer::OnUpdate();
    // Only an offer without a dial has a glow to end. With a 10 s duration it goes at 3 s; time
    // spent claimed does not count, because the clock stands still. _blinkEnded makes the switch
    // happen once.
    if (_isFinished || _counter || _blinkEnded || IsRestock() || _timelapse < kGlowShare * _duration)
        return;
    SetLook(ProductRenderer(), MaterialManager::Mat::DEFAULT);
    _blinkEnded = true;
}

void StateTimerOfferItem::MouseUpHandler() {
    if (!InPlay())
        return;
    if (IsClaimed()) {
        reActionData = ActionRow(StateTimerRequireActivate::kEmptyAction);
    } else {
        // If the base handler ends up queuing nothing, the next OnUpdate finds no chain holding
        // the station and undoes this claim.
        _itemReadyToPick = false;
        OfferPick();
        _isFired = false;
    }
    if (ParticleSystem* particles = Particles())
        particles->Stop();
    TimerLoops::Of(GetObject()).StopAll();
    UsableState::MouseUpHandler();
}

void StateTimerOfferItem::OnActionFire(Action* /*action*/) {}

void StateTimerOfferItem::PickItem() {
    Usable* usable = GetUsable();
    // Both guards keep a late or repeated pick from sending "OnService" again, when the station
    // may already be in another state.
    if (_isFinished || !usable || usable->currentState.Get() != this)
        return;
    _isFinished = true;
    TimerLoops::Of(GetObject()).StopAll();
    Send("OnService");
}

void StateTimerOfferItem::Timeout() {
    TimerLoops::Of(GetObject()).StopAll();
    StateTimer::Timeout();
}

void StateTimerOfferItem::Stop() {
    _isFired = false;
    TimerLoops::Of(GetObject()).StopAll();
}

// Overdue -------------------------------------------------------------------------

void StateTimerOverdue::OnStart() {
    SetDial(MaterialManager::Mat::DEFAULT, 2, kDialThirds, "_burned");
    StateTimer::OnStart();
    // _usable is filled by StateTimer::OnStart, so the sound lookup has to follow it.
    Usable* usable = _usable.Get();
    PlayOnce(OrDefault(usable ? usable->timerSoundOverdue : "", kDefaultOverdue));
}

void StateTimerOverdue::Timeout() {
    if (ParticleSystem* particles = Particles())
        particles->Stop();
    StateTimer::Timeout();
}

// Start action --------------------------------------------------------------------

void ActionStartTimer::Fire() {
    // The station answers first, so a refusal has already written its emot into this action when
    // Action::Fire runs.
    if (Usable* station = GetActionUsable())
        station->OnActionFire(this);
    Action::Fire();
}

void ActionStartTimer::OnComplete() {
    Action::OnComplete();
}

}  // namespace nk
