/*
 * Runs the scenes around the level's side objective: characters remark on it, talk, call a stop,
 * leave, wait, and fail it when it stays unfinished. The actions share sideObjectiveInfo, whose
 * counter selects texts, whose item supplies a pose and whose param configures the waits. Some
 * also edit their character's Controllable chain, dropping repeated requests or inserting
 * follow-up rows behind themselves. The objective, the level and the language manager may each be
 * absent, so they are tested before use.
 */
#include "actors/service/objective/ObjectiveActions.h"

#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "actors/service/objective/ObjectiveSupport.h"
#include "actors/stations/Usable.h"
#include "framework/language/LangManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/objectives/SideObjective.h"
#include "ui/bubbles/Bubble.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace nk {
namespace {

constexpr std::string_view kEmotClause = "emot";
constexpr std::string_view kDisableClause = "disable";

// Keeps a missing text apart from a found one, which Say does not; PosterComment needs that to
// move on to the next lower key. Without a language manager no key has a text.
std::optional<std::string> LangText(std::string_view key) {
    LangManager* lang = LangManager::InstanceIfAny();
    return lang ? lang->GetTextOrNull(key) : std::nullopt;
}

/// The text of `key` in the current language; the key itself, marked, when it has none.
std::string Say(std::string_view key) {
    LangManager* lang = LangManager::InstanceIfAny();
    return lang ? lang->GetText(key) : std::string(key);
}

Bubble& SpeechOf(Object& object) {
    auto* speech = object.GetComponent<Bubble>();
    return speech ? *speech : *object.AddComponent<Bubble>();
}

/// The station an action was queued for, else the one its character works at.
Usable* OwnStation(const Action& action) {
    Usable* queued = action.targetUsable.Get();
    return queued ? queued : action.GetActionUsable();
}

int ObjectiveCounter() {
    SideObjective* objective = ObjectiveSupport::Objective();
    return objective ? objective->sideObjectiveInfo.counter : 0;
}

}  // namespace

// --- ActionPoster ------------------------------------------------------------------------

void ActionPoster::Describe(Schema<ActionPoster>& /*schema*/) {}

// With base "Cat" and counter 2 the keys tried are Cat3, Cat2, Cat1 and then Cat, so an objective
// with fewer lines than counts repeats its highest one. A counter below 0 skips the loop, and a
// null lookup finds nothing, which leaves `base` itself as the answer.
std::string ActionPoster::PosterComment(const std::string& base, int counter, const TextLookup& lookup) {
    auto usable = [&](const std::string& key) -> std::optional<std::string> {
        std::optional<std::string> text = lookup ? lookup(key) : std::nullopt;
        if (!text || Utils::StartsWith(*text, "!"))
            return std::nullopt;
        return text;
    };
    for (int n = counter + 1; n >= 1; --n) {
        if (std::optional<std::string> text = usable(base + std::to_string(n)))
            return *text;
    }
    std::optional<std::string> own = usable(base);
    return own ? *own : base;
}

void ActionPoster::Init(const ActionData& data) {
    Action::Init(data);
    if (!ObjectiveSupport::IsHelper(GetCharacter()))
        return;
    if (Usable* station = OwnStation(*this))
        station->isBlocked = true;
    if (auto* chain = GetComponent<Controllable>())
        ObjectiveSupport::RemoveRepeated(*chain, aData.id);
}

void ActionPoster::OnComplete() {
    if (IsDoomed())
        return;
    Character* character = GetCharacter();
    if (ObjectiveSupport::IsHelper(character)) {
        Bubble& speech = SpeechOf(GetObject());
        auto* chain = GetComponent<Controllable>();
        if (chain) {
            Usable* station = OwnStation(*this);
            // The look goes in at 1 and the remark at 2, and the remark is queued only when the
            // look was, so it cannot appear without it.
            if (ObjectiveSupport::InsertRow(*chain, 1, kLookRow, station, *this))
                ObjectiveSupport::InsertRow(*chain, 2, kRemarkRow, station, *this);
        }
        SideObjective* objective = ObjectiveSupport::Objective();
        const std::string base = objective ? objective->sideObjectiveInfo.objective : std::string();
        Ref<Bubble> owner(&speech);
        // The bubble owner lives on with the character; this action is gone by then.
        speech.After(kSayDelay, [owner, base] {
            Bubble* alive = owner.Get();
            if (!alive || base.empty())
                return;
            // The counter is read when the line is said, a second after the end, while `base` was
            // fixed at completion.
            alive->AddTextBubble(PosterComment(base, ObjectiveCounter(), LangText));
            alive->TryDestroyBubbleDelayed(kSayFor, false);
        });
        // Counted after the insertions: this action and its two rows make 3, which still allows
        // the walk home; one more request makes 4 and he stays.
        if (!chain || chain->ActionChain().size() <= kIdleChainSize) {
            Ref<Character> walker(character);
            speech.After(kHomeDelay, [walker] {
                Character* alive = walker.Get();
                Object* home = alive ? alive->GetWorld().FindWithTag(kHomeTag) : nullptr;
                Usable* station = home ? home->GetComponent<Usable>() : nullptr;
                if (station && station->nodeNPC)
                    alive->MoveToNode(station->nodeNPC.Get());
            });
        }
    }
    if (Usable* station = targetUsable.Get())
        station->OnActionComplete(this);
    Action::OnComplete();
}

// --- ActionTextBubble --------------------------------------------------------------------

void ActionTextBubble::Describe(Schema<ActionTextBubble>& /*schema*/) {}

// Level id "3" gives "TextBubble3" for the heroine and, at counter 0, "TextBubble31" for others; a
// counter of -1 adds no number.
std::string ActionTextBubble::Key(const std::string& levelId, bool forPlayer, int counter) {
    std::string key = kKeyPrefix + levelId;
    if (!forPlayer && counter + 1 > 0)
        key += std::to_string(counter + 1);
    return key;
}

void ActionTextBubble::Init(const ActionData& data) {
    ActionData adjusted = data;
    SideObjective* objective = ObjectiveSupport::Objective();
    if (!GetComponent<Controllable>() && objective && !objective->sideObjectiveInfo.item.empty())
        adjusted.emot = objective->sideObjectiveInfo.item;
    Action::Init(adjusted);
    if (!ObjectiveSupport::IsPlayer(GetCharacter()))
        return;
    if (Usable* station = GetActionUsable())
        station->isBlocked = true;
    if (auto* chain = GetComponent<Controllable>())
        ObjectiveSupport::RemoveRepeated(*chain, aData.id);
}

void ActionTextBubble::Fire() {
    Bubble& speech = SpeechOf(GetObject());
    const bool player = ObjectiveSupport::IsPlayer(GetCharacter());
    TMLevel* level = TMLevel::InstanceIfAny();
    const std::string key = Key(level ? level->LevelName() : std::string(), player, ObjectiveCounter());
    if (auto* chain = player ? GetComponent<Controllable>() : nullptr)
        ObjectiveSupport::InsertRow(*chain, 1, kListenRow, GetActionUsable(), *this);
    speech.AddTextBubble(Say(key));
    speech.TryDestroyBubbleDelayed(Utils::ToFloat(aData.duration), false);
    Action::Fire();
}

void ActionTextBubble::Timeout() {
    const bool player = ObjectiveSupport::IsPlayer(GetCharacter());
    // The handle is taken before the base Timeout and tested after it, since ending the action
    // could clear `targetUsable` or take the station away.
    Ref<Usable> station(targetUsable.Get());
    Action::Timeout();
    if (Usable* alive = station.Get(); alive && player)
        alive->OnActionComplete(this);
}

// --- ActionStop --------------------------------------------------------------------------

void ActionStop::Describe(Schema<ActionStop>& /*schema*/) {}

void ActionStop::Fire() {
    bubble = SpeechOf(GetObject()).AddTextBubble(Say(kCallKey));
    Action::Fire();
}

void ActionStop::OnComplete() {
    if (IsDoomed())
        return;
    if (BubbleSpeechPrefab* speech = bubble.Get()) {
        if (Bubble* owner = speech->bubble.Get())
            owner->TryDestroyCurrentBubble(false);
    }
    bubble.Reset();
    Ref<Usable> station(GetActionUsable());
    if (Usable* alive = station.Get()) {
        // The comparison with `this` keeps the call from serving itself when it is the action now
        // firing at the station.
        if (Action* waiting = alive->GetCurrentFiredAction(); waiting && waiting != this)
            waiting->TryService();
    }
    if (auto* chain = GetComponent<Controllable>(); chain && station)
        chain->KeepFirstForUsable(station.Get());
    Action::OnComplete();
}

// --- ActionSimpleLeave -------------------------------------------------------------------

void ActionSimpleLeave::Describe(Schema<ActionSimpleLeave>& /*schema*/) {}

void ActionSimpleLeave::Init(const ActionData& data) {
    // Comes before Action::Init, so the leave never starts and neither the station nor the
    // objective's item is touched.
    if (ObjectiveSupport::ObjectiveCompleted()) {
        GetWorld().Destroy(GetObject());
        return;
    }
    Action::Init(data);
    Character* character = GetCharacter();
    // Lifts the kind of block that ActionPoster::Init and ActionTextBubble::Init put on a station.
    if (Usable* station = character ? character->GetTargetUsable() : nullptr)
        station->isBlocked = false;
    SideObjective* objective = ObjectiveSupport::Objective();
    if (objective && !aData.item.empty())
        objective->sideObjectiveInfo.item = aData.item;
}

// --- ActionFailDestroy -------------------------------------------------------------------

void ActionFailDestroy::Describe(Schema<ActionFailDestroy>& /*schema*/) {}

void ActionFailDestroy::Init(const ActionData& data) {
    // Returning here skips the failure call at the end. An action without a character does not
    // take this way out and goes on to fail the objective.
    if (Character* character = GetCharacter(); character && !character->GetCurrentNode()) {
        GetWorld().Destroy(GetObject());
        return;
    }
    ActionDestroy::Init(data);
    ObjectiveSupport::FailUnlessCompleted();
}

// --- ActionForceService ------------------------------------------------------------------

void ActionForceService::Describe(Schema<ActionForceService>& /*schema*/) {}

void ActionForceService::Init(const ActionData& data) {
    if (ObjectiveSupport::ObjectiveCompleted()) {
        aData = data;  // kept for whoever reads it; the action never starts
        return;
    }
    Action::Init(data);
    if (aData.item.empty())
        return;
    // The station is told during Init, not when the action ends; an unknown name or an object
    // without a Usable is passed over silently.
    Object* named = GetWorld().FindByName(aData.item);
    if (Usable* station = named ? named->GetComponent<Usable>() : nullptr)
        station->OnActionService(this);
}

// --- ActionDisableItemTimeout ------------------------------------------------------------

void ActionDisableItemTimeout::Describe(Schema<ActionDisableItemTimeout>& schema) {
    schema.Field("toBeDisabled", &ActionDisableItemTimeout::toBeDisabled);
}

void ActionDisableItemTimeout::OnStart() {
    // Paired with the Unsubscribe in OnDestroy: the event is static and outlasts this action, so a
    // subscription left behind could reach a destroyed object.
    TMLevel::OnDayEnd.Subscribe(this, &ActionDisableItemTimeout::FailOnDayEnd);
}

void ActionDisableItemTimeout::OnDestroy() {
    ActionSimple::OnDestroy();
    TMLevel::OnDayEnd.Unsubscribe(this, &ActionDisableItemTimeout::FailOnDayEnd);
}

void ActionDisableItemTimeout::Init(const ActionData& data) {
    // The holder sits on the character's object, so the count carries over from one wait action to
    // the next.
    auto* own = GetComponent<SideObjectiveInfoHolder>();
    if (!own)
        own = GetObject().AddComponent<SideObjectiveInfoHolder>();
    holder = own;
    ActionData adjusted = data;
    if (SideObjective* objective = ObjectiveSupport::Objective()) {
        const std::string& param = objective->sideObjectiveInfo.param;
        std::vector<std::string> emot = ObjectiveSupport::ClauseWords(param, kEmotClause, false);
        // The clause word itself is kept in this list, so "emot A B" gives three words and index 2
        // is B; a shorter clause leaves the row's own pose.
        if (emot.size() > size_t(kWaitEmotWord))
            adjusted.emot = emot[kWaitEmotWord];
        std::vector<std::string> disable = ObjectiveSupport::ClauseWords(param, kDisableClause, true);
        // Uses the count before the increment below, that is the number of earlier waits; when
        // nothing is picked, `toBeDisabled` keeps its value.
        if (std::optional<std::string> name = ObjectiveSupport::Pick(disable, own->timesServed))
            toBeDisabled = *name;
    }
    ++own->timesServed;
    Action::Init(adjusted);
}

void ActionDisableItemTimeout::OnUpdate() {
    ActionSimple::OnUpdate();
    // Tested after the base update, which may itself have ended the action; without it an ended
    // wait could be serviced again.
    if (IsDoomed() || IsFinished() || !IsEnabled())
        return;
    SideObjective* objective = ObjectiveSupport::Objective();
    SideObjectiveInfoHolder* own = holder.Get();
    // With a target of 2, a count of 2 waits normally and a count of 3 is serviced at the next
    // update.
    if (objective && own && objective->sideObjectiveInfo.timesToService < own->timesServed)
        Service();
}

void ActionDisableItemTimeout::Timeout() {
    Action::Timeout();
    if (toBeDisabled.empty())
        return;
    if (Object* target = GetWorld().FindByName(toBeDisabled))
        target->SetActive(false);
}

void ActionDisableItemTimeout::FailOnDayEnd() {
    ObjectiveSupport::FailUnlessCompleted();
}

}  // namespace nk
