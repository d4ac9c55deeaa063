/*
 * Carries one action of an actor from its data to its end. Init either lets the action of the
 * state machine's current state go first or sends the actor to the target; Fire starts the clock,
 * and Timeout or Service ends it. Both endings meet in OnComplete, which chooses the follow-up,
 * raises the closing events and destroys the component. Several actions can share one object, and
 * a disabled one waits there until the machine reaches its state. The event table _hash is shared
 * by the stages and refilled before the fire, service and complete events.
 */
#include "actors/actions/Action.h"

#include "actors/actions/ActionManager.h"
#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/Usable.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "level/patience/Satisfaction.h"
#include "level/products/Inventory.h"
#include "level/tutorial/Tutorial.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileData.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/SatisfactionMetter.h"

#include "engine/base/Log.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace nk {
namespace {

constexpr const char* kLeavePrefix = "actionleave";
constexpr const char* kMachinePrefix = "action";
constexpr const char* kRefusedEmot = "no_no";
constexpr float kOffsetUnitsPerWorldUnit = 50;
constexpr Vec3 kOffsetBase{0, -13.8f, 0};  // the bottom edge of the play field
constexpr int kServiceReward = 20;         // one heart
constexpr int kDroppedPatience = 40;
constexpr int kEasyFloor = 60;  // patience floor on easy; each difficulty step takes a heart
constexpr int kNoProfileFloor = 40;

bool IsPlayable(const Character* character) {
    return character && character->characterType == Character::CharacterType::playable;
}

/// The pieces of an offset text split at blanks, ":", "_" and "?", empty ones dropped.
std::vector<std::string> OffsetPieces(std::string_view text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == ' ' || c == ':' || c == '_' || c == '?') {
            if (!piece.empty())
                pieces.push_back(std::move(piece));
            // A moved-from string has no specified content, so it is cleared before the next piece
            // is gathered.
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty())
        pieces.push_back(std::move(piece));
    return pieces;
}

}  // namespace

void Action::Describe(Schema<Action>& /*schema*/) {}

Character* Action::GetCharacter() const {
    return GetComponent<Character>();
}

StateMachine* Action::FindStateMachine() const {
    return GetObject().GetComponentInChildren<StateMachine>();
}

// A playable character's action keeps its own station, while for others the station is the
// character's present target, so the answer can change when that character is sent elsewhere.
Usable* Action::GetActionUsable() const {
    Character* character = GetCharacter();
    if (!character)
        return nullptr;
    if (IsPlayable(character))
        return targetUsable.Get();
    return character->GetTargetUsable();
}

bool Action::TryService() {
    if (!CanService())
        return false;
    Service();
    return true;
}

void Action::GetHelp() {
    EventTable empty;
    OnActionNeedHelpEv.Raise(this, empty);
}

// Passes on the original sender, not this action.
void Action::OnHiddenPicked(Component* sender, const EventTable& table) {
    OnActionHiddenPicked.Raise(sender, table);
}

// Sets the level to 40 outright instead of subtracting. Actions that do not use patience leave it
// alone.
void Action::DropSatisfaction() {
    if (aData.usessatisfaction.empty())
        return;
    if (auto* patience = GetComponent<Satisfaction>())
        patience->SetSatisfactionLevel(kDroppedPatience);
}

bool Action::IsQuick() const {
    BalanceSheet* balance = BalanceSheet::Instance();
    if (!balance)
        return false;
    // OnService moves _timelapse back for actions that use patience, so the answer can differ
    // before and after a service.
    return _timelapse < Utils::ToFloat(balance->scoreBonusSheet.Get("Quick")["#time"]);
}

// --- Start -------------------------------------------------------------------------------

void Action::Init(const ActionData& data) {
    aData = data;
    const std::string prefix = aData.Prefix();
    StateMachine* machine = FindStateMachine();
    if (!machine) {
        if (ActionManager* manager = ActionManager::Instance())
            machine = manager->TryCreateActionFSM(prefix + "FSM", &GetObject());
    }
    // Redirects only when the machine's object has a name starting with "action" in any letter
    // case and its state differs from this action's prefix. Actions whose id starts with
    // "actionleave" are exempt, so leaving does not wait for the script.
    if (machine && Utils::StartsWith(Utils::ToLower(machine->GetObject().Name()), kMachinePrefix) &&
        machine->ActiveStateName() != prefix && !Utils::StartsWith(Utils::ToLower(aData.id), kLeavePrefix)) {
        // The machine is elsewhere in the script: run its state's action first and wait.
        const std::string state = machine->ActiveStateName();
        ActionManager* manager = ActionManager::Instance();
        std::optional<ActionData> redirect = manager ? manager->Get(state) : std::nullopt;
        if (redirect) {
            // Being disabled is what marks this action as waiting: GotoTarget of the other action
            // looks for it by that, and RunFollowUp enables it again once the machine reaches its
            // prefix. It then resumes at GotoTarget, not here, so OnInit and the init event are
            // skipped for it.
            SetEnabled(false);
            manager->CreateAction(*redirect, &GetObject(), nullptr);
            return;
        }
        Log::Warning(
            "Action '{}' on '{}': the state machine is in '{}', which has no action row; running as given",
            aData.id, GetObject().Name(), state);
    }
    OnInit();
    OnActionInitEv.Raise(this, _hash);
    GotoTarget();
}

// Refills patience only when it has run out, so what is left from an earlier action carries over.
// The refill is 60, 40 or 20 for difficulty 0, 1 or 2, and 40 without a profile.
void Action::OnInit() {
    auto* patience = GetComponent<Satisfaction>();
    if (!patience || patience->SatisfactionLevel() > 0)
        return;
    int floor = kNoProfileFloor;
    if (auto profile = PlayerProfile::Data()) {
        int difficulty = profile->difficulty;
        if (difficulty < 0 || difficulty > 2)
            difficulty = 1;  // an unknown difficulty plays as normal
        floor = kEasyFloor - kServiceReward * difficulty;
    }
    patience->SetSatisfactionLevel(floor);
}

// The order of the checks is the priority: already at the target, then an offset, a station, a
// named target and last the target of a waiting action. An actor with nowhere to go fires on the
// spot, as does an object without a character.
void Action::GotoTarget() {
    Character* character = GetCharacter();
    if (!character) {
        Fire();
        return;
    }
    if (!IsPlayable(character) && !character->IsMoving()) {
        Node* node = character->GetCurrentNode();
        if (node && node->GetObject().IsActive()) {
            // At a station's node the station's tag is compared with the target as well as the
            // node object's own tag; either match is enough to fire without walking.
            auto* stationNode = dynamic_cast<NodeUsable*>(node);
            bool atStation = stationNode && stationNode->usable && stationNode->StationTag() == aData.target;
            if (atStation || node->GetObject().Tag() == aData.target) {
                Fire();
                return;
            }
        }
    }
    // Must come before the target checks, because with an offset the target names the object to
    // measure from, not the place to walk to.
    if (!aData.offset.empty()) {
        WalkToOffset();
        return;
    }
    if (Usable* station = targetUsable.Get()) {
        character->MoveToTarget(*station);
        return;
    }
    if (!aData.target.empty()) {
        character->MoveToTarget(aData.target);
        return;
    }
    // No target of its own: go where the action waiting for its state was heading.
    Action* waiting = nullptr;
    for (Action* other : GetObject().GetComponents<Action>()) {
        if (other != this && !other->IsEnabled() && !other->IsDoomed()) {
            waiting = other;
            break;
        }
    }
    // A character that already has a target node fires at once and is not given a second
    // destination.
    if (!waiting || waiting->aData.target.empty() || character->GetTargetNode()) {
        Fire();
        return;
    }
    aData.target = waiting->aData.target;
    character->MoveToTarget(aData.target);
}

void Action::WalkToOffset() {
    Character* character = GetCharacter();
    std::vector<std::string> pieces = OffsetPieces(aData.offset);
    // Missing pieces count as zero. "100_-50" becomes (2, -1), which from the default base gives
    // the point (2, -14.8).
    Vec3 offset(pieces.size() > 0 ? Utils::ToFloat(pieces[0]) / kOffsetUnitsPerWorldUnit : 0,
                pieces.size() > 1 ? Utils::ToFloat(pieces[1]) / kOffsetUnitsPerWorldUnit : 0, 0);
    Vec3 base = kOffsetBase;
    if (!aData.target.empty()) {
        if (Object* anchor = GetWorld().FindByName(aData.target))
            base = anchor->WorldPosition();
        else
            Log::Warning("Action '{}': no object '{}' for its offset; measuring from the field's bottom",
                         aData.id, aData.target);
    }
    // The earlier waypoint goes first, so an action sent out repeatedly owns one at most;
    // OnDestroy removes the last.
    if (Object* old = _tempNode.Get())
        GetWorld().Destroy(*old);
    Object& waypoint =
        GetWorld().CreateObject("TempNode_" + GetObject().Name(), nullptr, &GetObject().GetScene());
    waypoint.SetWorldPosition(base + offset);
    Node* node = waypoint.AddComponent<Node>();
    _tempNode = &waypoint;
    character->MoveToNode(node);
}

// --- Fire and count ----------------------------------------------------------------------

void Action::Fire() {
    _timelapse = 0;
    // The duration is fixed here for the whole run; OnUpdate compares against this value and does
    // not calculate it again.
    _duration = CalculateActionDuration();
    _isFired = true;

    Character* character = GetCharacter();
    auto* patience = GetComponent<Satisfaction>();
    // The first action a customer fires adds the patience component, and later ones find it and
    // reuse it. Playable characters and followers get none here.
    if (character && !IsPlayable(character) && !character->isFollower && !patience) {
        patience = GetObject().AddComponent<Satisfaction>();
        SatisfactionMetter* meter = patience->AddMetter(*character);
        character->_satisfactionMetter = meter;
        if (meter)
            meter->SetIsEnabled(false);
    }
    if (patience) {
        patience->currentAction = this;
        patience->ShowMeter();
        // Patience is restarted only for actions that use it, and its time is cut to whole
        // seconds: 12.8 becomes 12.
        if (!aData.usessatisfaction.empty())
            patience->Init(int(CalculateActionDuration()), false);
    }

    // This clears and refills the table, so "mood" has to be set after it and before the events
    // are raised.
    OnFireEvent();
    if (character)
        _hash.Set("mood", character->GetCurrentMood());
    OnActionFireEv.Raise(this, _hash);
    OnActionEv.Raise(this, _hash);

    if (Usable* station = GetActionUsable()) {
        station->Blink(false);
        station->OnActionFire(this);
    }
}

// Multiplies the base duration by up to two factors from the character's row, one under the
// action's id and one under its class name; an empty cell changes nothing. A bonus of zero or less
// means no bonus. A base of 30 with one factor of 0.5 and a bonus of 1.5 gives 22.5.
float Action::CalculateActionDuration() {
    float duration = Utils::ToFloat(aData.duration);
    if (Character* character = GetCharacter()) {
        const Sheet::Row& row = character->characterData.cfg;
        for (const std::string& column : {"#mul_" + aData.id, "#mul_" + std::string(ClassName())}) {
            std::string factor = row[column];
            if (!factor.empty())
                duration *= Utils::ToFloat(factor);
        }
    }
    float bonus = CalculateBonusDuration();
    return bonus <= 0 ? duration : bonus * duration;
}

void Action::OnUpdate() {
    if (_isTimerStopped || !_isFired)
        return;
    // The frame that reaches the duration only adds its time, and the timeout follows on the next
    // update. A duration of zero times out on the first update after firing. An action that uses
    // patience is not timed out here, however long it has run.
    if (_duration > 0 && _duration > _timelapse)
        _timelapse += float(GetWorld().GetTime().deltaTime);
    else if (aData.usessatisfaction.empty())
        Timeout();
}

// --- Endings -----------------------------------------------------------------------------

void Action::Timeout() {
    _isFired = false;
    _isFinished = true;
    // Set before OnComplete, because RunFollowUp reads it to choose between the timeout and
    // service events.
    _timeout = true;
    OnTimeout();
    bool heroineChain = GetComponent<Controllable>() && IsPlayable(GetCharacter());
    // The station is not told when a playable character with a Controllable runs out of time.
    if (Usable* station = GetActionUsable(); station && !heroineChain)
        station->OnActionTimeout(this);
    // Calls OnComplete and not Complete, so the station does not also get a completion call for a
    // timeout.
    OnComplete();
}

void Action::OnTimeout() {
    OnActionTimeoutEv.Raise(this, _hash);
}

// Listeners hear of the service first, then the station, and only then does the action complete,
// while its data and station can still be read.
void Action::Service() {
    OnService();
    if (Usable* station = GetActionUsable())
        station->OnActionService(this);
    Complete();
}

void Action::OnService() {
    auto* patience = GetComponent<Satisfaction>();
    if (!aData.usessatisfaction.empty() && patience) {
        // Gives back time in steps of two seconds for each full ten of the duration: 45 s gives
        // back 8. The same service adds 20 to the patience level.
        _timelapse -= 2 * std::floor(_duration / 10);
        patience->SetSatisfactionLevel(patience->SatisfactionLevel() + kServiceReward);
    }
    OnServiceEvent();
    OnActionServiceEv.Raise(this, _hash);
    OnActionEv.Raise(this, _hash);
}

void Action::Complete() {
    if (Usable* station = GetActionUsable())
        station->OnActionComplete(this);
    OnComplete();
}

void Action::OnComplete() {
    // A second ending in the same frame (a service and a timeout together) would drop a
    // second request of the chain and start a second follow-up.
    if (IsDoomed())
        return;
    _isFired = false;
    _isFinished = true;
    SetEnabled(false);

    // Runs before the completion events, so their listeners already find the follow-up started or
    // the waiting action enabled.
    if (StateMachine* machine = FindStateMachine())
        RunFollowUp(*machine);

    auto* chain = GetComponent<Controllable>();
    // Requests for the refused station are dropped before this action's own entry leaves the
    // chain.
    if (chain && aData.emot == kRefusedEmot)
        chain->RemoveFollowingForUsable(targetUsable.Get());
    if (chain)
        chain->RemoveFromChain();

    DestroyBubble();
    OnCompleteEvent();
    OnActionCompleteEv.Raise(this, _hash);
    OnActionEv.Raise(this, _hash);
    GetWorld().Destroy(*this);
}

void Action::RunFollowUp(StateMachine& machine) {
    // The event goes out first, as the state read next decides what follows.
    machine.SendEvent(_timeout ? "onTimeout" : "onService");
    const std::string state = machine.ActiveStateName();
    bool resumed = false;
    // All enabled flags are settled in this pass before any action is sent off in the next,
    // because GotoTarget takes a disabled neighbour for the waiting one.
    for (Action* action : GetObject().GetComponents<Action>()) {
        if (action != this && action->IsDoomed())
            continue;
        bool match = action->aData.Prefix() == state;
        action->SetEnabled(match);
        resumed = resumed || match;
    }
    if (resumed) {
        for (Action* action : GetObject().GetComponents<Action>()) {
            if (action->aData.Prefix() == state && (action == this || !action->IsDoomed()))
                action->GotoTarget();
        }
        return;
    }
    // An empty state ends the script quietly, while a named state without a row is logged.
    ActionManager* manager = ActionManager::Instance();
    if (!manager || state.empty())
        return;
    if (std::optional<ActionData> next = manager->Get(state))
        manager->CreateAction(*next, &GetObject(), nullptr);
    else
        Log::Warning("Action '{}' on '{}': no action row for the next state '{}'", aData.id,
                     GetObject().Name(), state);
}

// --- Tables ------------------------------------------------------------------------------

void Action::FillCommon(bool serviceTable) {
    // Clearing keeps keys of an earlier stage out of this one, which is why callers set "event"
    // afterwards. An object without a character gets only "actor"; "group" and "itemID" belong to
    // the service table, and "inventorycount" to playable characters.
    _hash.Clear();
    _hash.Set("actor", GetObject().Name());
    Character* character = GetCharacter();
    if (!character)
        return;
    if (serviceTable)
        _hash.Set("group", character->characterGroup);
    _hash.Set("actor_mood", character->GetCurrentMood());
    auto* inventory = GetComponent<Inventory>();
    if (IsPlayable(character))
        _hash.Set("inventorycount", inventory ? inventory->Count() : 0);
    if (serviceTable)
        _hash.Set("itemID", inventory ? inventory->GetItems() : std::vector<std::string>{});
}

void Action::OnFireEvent() {
    FillCommon(false);
    _hash.Set("event", std::string("OnFire"));
}

void Action::OnServiceEvent() {
    FillCommon(true);
    _hash.Set("event", std::string("OnService"));
}

void Action::OnCompleteEvent() {
    FillCommon(false);
    _hash.Set("event", std::string("OnComplete"));
}

// --- Leaving -----------------------------------------------------------------------------

void Action::DestroyBubble() {
    // Called both on completion and on destruction, so the speech or its owner may already be
    // gone.
    if (BubbleSpeechPrefab* speech = bubble.Get()) {
        if (Bubble* owner = speech->bubble.Get())
            owner->TryDestroyCurrentBubble(true);
    }
}

void Action::OnFireTutorial() {
    if (Tutorial* tutorial = Tutorial::Instance.Get())
        tutorial->OnActionFire(*this);
}

void Action::OnServiceTutorial() {
    if (Tutorial* tutorial = Tutorial::Instance.Get())
        tutorial->OnActionService(*this);
}

void Action::OnDestroy() {
    // Also cleans up for an action destroyed without completing.
    if (Object* waypoint = _tempNode.Get())
        GetWorld().Destroy(*waypoint);
    DestroyBubble();
    // Cleared only while it still points here: a follow-up that has already fired has put itself
    // in this place and must keep it.
    if (auto* patience = GetComponent<Satisfaction>(); patience && patience->currentAction == this)
        patience->currentAction.Reset();
    EventTable empty;
    OnActionDestroyEv.Raise(this, empty);
}

}  // namespace nk
