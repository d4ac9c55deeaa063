/*
 * Turns what happens at a station into announcements and state machine events. Pointer releases
 * become actions on the station's chain, while actions that run there come back through the
 * OnAction handlers, which fill the shared table, raise a static event or send a machine event by
 * way of Send. The station answers a machine event by replacing the state component, so per-state
 * data such as the cached click action and the remaining duration lasts only until the next one.
 * StateNonPlayer sits beside the state on the same object and suspends this input until its
 * Destroy.
 */
#include "actors/stations/UsableState.h"

#include "actors/actions/ActionManager.h"
#include "actors/stations/Usable.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/products/SlotItem.h"
#include "ui/effects/MaterialManager.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace nk {

namespace {

// Yields an empty string when there is no balance sheet, so callers need no check of their own.
std::string StateCell(const std::string& stateId, std::string_view column) {
    BalanceSheet* balance = BalanceSheet::Instance();
    return balance ? balance->usableStateSheet.Get(stateId)[column] : std::string();
}

}  // namespace

void UsableState::Describe(Schema<UsableState>& schema) {
    schema.Field("isBlocked", &UsableState::isBlocked)
        .Field("id", &UsableState::id)
        .Field("onClickAction", &UsableState::onClickAction)
        .Field("duration", &UsableState::duration);
}

Usable* UsableState::GetUsable() const {
    return GetComponent<Usable>();
}

void UsableState::OnStart() {
    OnStartEvent();
    OnStateStartEv.Raise(this, _hash);
}

// Clearing first drops whatever an earlier event left, so an override that adds entries must do so
// after the base call.
void UsableState::FillHash() {
    _hash.Clear();
    _hash.Set("usable", GetObject().Name());
}

void UsableState::Send(const std::string& eventStr) {
    if (Usable* usable = GetUsable())
        usable->SendFSMEvent(eventStr);
}

void UsableState::OnStartEvent() {
    FillHash();
}
void UsableState::OnFireEvent() {
    FillHash();
}
void UsableState::OnServiceEvent() {
    FillHash();
}

// Unlike the start, fire and service hooks, whose callers raise the event afterwards, this one and
// OnTimeoutEvent raise it themselves. Entries an override adds after calling the base come too
// late for listeners.
void UsableState::OnCompleteEvent() {
    FillHash();
    OnStateCompleteEv.Raise(this, _hash);
}

void UsableState::OnTimeoutEvent() {
    FillHash();
    OnStateTimeoutEv.Raise(this, _hash);
}

void UsableState::OnActionFire(Action* /*action*/) {
    OnFireEvent();
    OnStateFireEv.Raise(this, _hash);
}

void UsableState::OnActionService(Action* /*action*/) {
    OnServiceEvent();
    OnStateServiceEv.Raise(this, _hash);
    // Sent last because the station replaces this component while handling it; listeners above
    // still hear the outgoing state.
    Send("OnService");
}

void UsableState::OnActionComplete(Action* /*action*/) {
    Send("OnComplete");
}
void UsableState::OnActionTimeout(Action* /*action*/) {
    Send("OnTimeout");
}
void UsableState::OnActionBrawl(Action* /*action*/) {
    Send("OnBrawl");
}

void UsableState::PickItem() {
    Usable* usable = GetUsable();
    if (!usable)
        return;
    if (SlotItem* slot = GetComponent<SlotItem>()) {
        if (SoundManager* sound = SoundManager::InstanceIfAny())
            sound->TryPlaySound("pickItem_" + slot->itemId);
    }
    usable->PlaySound("pickItem");
}

void UsableState::MouseDownHandler() {
    _clickStart = GetWorld().GetTime().realTime;
}

void UsableState::MouseUpHandler() {
    OnUsableClick.Raise(this);
    TMLevel* level = TMLevel::InstanceIfAny();
    // The StateNonPlayer check is needed besides isBlocked: Init blocks just the state present at
    // that moment, and a machine event would bring in a fresh, unblocked one.
    if (isBlocked || !level || level->currentTimelineType != TimelineType::Gameplay || level->isPaused ||
        GetComponent<StateNonPlayer>())
        return;
    // Looked up once and kept; while it stays empty, each accepted click tries again.
    if (!reActionData) {
        std::string actionId = StateCell(id, "#onClickAction");
        if (ActionManager* actions = ActionManager::Instance())
            reActionData = actions->Get(actionId);
    }
    if (Usable* usable = GetUsable(); usable && reActionData)
        usable->AddToChain(&*reActionData);
}

void UsableState::OnPointerDown(const PointerEvent&) {
    MouseDownHandler();
}
void UsableState::OnPointerUp(const PointerEvent&) {
    MouseUpHandler();
}

// Generic states -------------------------------------------------------------

void StateTimed::OnStart() {
    UsableState::OnStart();
    // Read after the base announcement, so start listeners do not see the row's value yet, and a
    // duration set earlier is overwritten.
    duration = Utils::ToFloat(StateCell(id, "#duration"));
}

void StateTimed::OnUpdate() {
    if (duration <= 0)
        return;
    // With 0.03 s left and frames of 0.02 s, the value goes to 0.01, then -0.01, and the event is
    // sent on that second frame. The guard above then keeps it from being sent again.
    duration -= float(GetWorld().GetTime().deltaTime);
    if (duration <= 0)
        Send("OnTimeout");
}

void StateWorking::OnActionComplete(Action* /*action*/) {
    Send("OnService");
}

// Taken from the player ------------------------------------------------------

void StateNonPlayer::Init() {
    _currentState = Ref<UsableState>(GetComponent<UsableState>());
    _currentUsable = Ref<Usable>(GetComponent<Usable>());
    if (UsableState* state = _currentState.Get())
        state->isBlocked = true;
    if (Usable* usable = _currentUsable.Get())
        usable->SetEnabled(false);
    // A repeated Init keeps the list gathered the first time.
    if (_spriteRenderers.empty()) {
        auto add = [this](SpriteRenderer* renderer) {
            if (std::none_of(
                    _spriteRenderers.begin(), _spriteRenderers.end(),
                    [renderer](const Ref<SpriteRenderer>& known) { return known.Get() == renderer; }))
                _spriteRenderers.emplace_back(renderer);
        };
        for (SpriteRenderer* renderer : GetObject().GetComponentsInChildren<SpriteRenderer>())
            add(renderer);
        // Direct children are looked at separately; add skips renderers already listed, so each is
        // held once.
        for (size_t i = 0; i < GetObject().ChildCount(); ++i) {
            if (SpriteRenderer* renderer = GetObject().Child(i)->GetComponent<SpriteRenderer>())
                add(renderer);
        }
    }
    if (MaterialManager* materials = MaterialManager::Instance()) {
        _defaultMaterial = (*materials)[MaterialManager::Mat::DEFAULT];
        _highlightMaterial = (*materials)[MaterialManager::Mat::HIGHLIGHT];
        _blinkingMaterial = (*materials)[MaterialManager::Mat::BLINKING];
    }
}

void StateNonPlayer::Apply(const MaterialRef& material) {
    for (const Ref<SpriteRenderer>& ref : _spriteRenderers) {
        if (SpriteRenderer* renderer = ref.Get())
            renderer->SetSharedMaterial(material);
    }
}

void StateNonPlayer::OnPointerEnter(const PointerEvent&) {
    // Covers the case that Init found no MaterialManager.
    if (!_highlightMaterial)
        if (MaterialManager* materials = MaterialManager::Instance())
            _highlightMaterial = (*materials)[MaterialManager::Mat::HIGHLIGHT];
    Apply(_highlightMaterial);
}

void StateNonPlayer::OnPointerExit(const PointerEvent&) {
    if (!_blinkingMaterial)
        if (MaterialManager* materials = MaterialManager::Instance())
            _blinkingMaterial = (*materials)[MaterialManager::Mat::BLINKING];
    Apply(_isBlinking ? _blinkingMaterial : _defaultMaterial);
}

void StateNonPlayer::StartBlinking() {
    Apply(_blinkingMaterial);
}

void StateNonPlayer::Destroy() {
    Apply(_defaultMaterial);
    if (UsableState* state = _currentState.Get())
        state->isBlocked = false;
    if (Usable* usable = _currentUsable.Get())
        usable->SetEnabled(true);
    // Must stay last, as it removes this very component and its members with it.
    GetWorld().DestroyNow(*this);
}

}  // namespace nk
