/*
 * Carries out the director's side of a movie scene: waiting in his chair, ordering the set-up,
 * speaking a closing line and paying the actors, plus the heroine's directing when she takes his
 * place. An order's text comes from the current scene when that has a director row, is turned into
 * concrete products, and is then shared with the bubble, the set helpers and the inventory.
 * Directing works the other way round: the station is served first, and the line is chosen from
 * the state that results. The completion overrides return early on a doomed action, so scores,
 * payments and bubble changes are skipped for it.
 */
#include "actors/movieset/actions/DirectorActions.h"

#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/movieset/MovieSetStates.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"
#include "framework/language/LangManager.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/startup/TMInitManager.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/core/TMLevel.h"
#include "level/movieset/MovieSet.h"
#include "level/movieset/MovieSetController.h"
#include "level/patience/Satisfaction.h"
#include "level/products/Inventory.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileData.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/ImageBubble.h"
#include "ui/bubbles/SatisfactionMetter.h"

#include "engine/base/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <array>
#include <exception>

namespace nk {
namespace {

constexpr int kOwnPickFromRevision = 2;  // code revisions from here pick products with the level's own pick
constexpr std::array<std::string_view, 3> kSetPropWords = {"cart", "lights", "water"};
constexpr int kFullPatience = 100;

std::string Translate(const std::string& key) {
    return LangManager::Translated(key);
}

// Adds a Bubble component when the object has none, so callers can use the reference without a
// null check.
Bubble& BubbleOf(Object& object) {
    if (auto* speech = object.GetComponent<Bubble>())
        return *speech;
    return *object.AddComponent<Bubble>();
}

void SetMeter(Character* character, bool enabled) {
    if (SatisfactionMetter* meter = character ? character->_satisfactionMetter.Get() : nullptr)
        meter->SetIsEnabled(enabled);
}

/// The "#items" of the current scene's first "director" set-up row, if there is one.
std::optional<std::string> SceneOrder() {
    TMLevel* level = TMLevel::InstanceIfAny();
    MovieScene* scene = level && level->movieSet ? level->movieSet->CurrentScene() : nullptr;
    if (!scene)
        return std::nullopt;
    for (const MovieSceneData& row : scene->SceneConfigEvents()) {
        // The first director row decides, even when its items are empty. An empty text is still a
        // value, so it replaces the action row's order, whereas nullopt leaves that order alone.
        if (row.Character() == ActionDirector::kDirectorCharacter)
            return row.Items();
    }
    return std::nullopt;
}

/// The profile's "achi_mind_reader" record exists and is not completed.
bool MindReaderOpen() {
    std::shared_ptr<PlayerProfileData> profile = PlayerProfile::Data();
    if (!profile)
        return false;
    for (const auto& record : profile->Achievements) {
        // The first record with the matching id settles the answer; a missing profile or record
        // counts as not open.
        if (record.id == ActionRequireItem::kMindReader)
            return !record.completed;
    }
    return false;
}

/// The first row id of the level's side-objective table; "" without one.
std::string SideObjectiveId(TMLevel& level) {
    // The loop leaves on its first pass, which yields the first row's id or falls through when the
    // table has no rows.
    for (Sheet::Row row : level.LoadSheet("SideObjective"))
        return row.Id();
    return {};
}

}  // namespace

// --- ActionEmpty, ActionWait --------------------------------------------------------------

void ActionEmpty::Describe(Schema<ActionEmpty>& /*schema*/) {}

void ActionWait::Describe(Schema<ActionWait>& /*schema*/) {}

void ActionWait::ForceTimeout(float /*delay*/) {
    // The finished and doomed checks run when the callback fires rather than when the call is
    // made, because the wait can be serviced during the 0.2 seconds in between.
    After(kForcedTimeoutDelay, [this] {
        if (_isFinished || IsDoomed())
            return;
        _timeout = true;
        OnComplete();
    });
}

// --- ActionDirectorWait -------------------------------------------------------------------

void ActionDirectorWait::Describe(Schema<ActionDirectorWait>& /*schema*/) {}

void ActionDirectorWait::OnStart() {
    // Drawn once and reused for each cycle of this wait, so the rhythm varies between waits but
    // not within one.
    timeToAnimation = GetWorld().GetRandom().Range(kShortestPeriod, kLongestPeriod);
}

void ActionDirectorWait::OnUpdate() {
    Advance(float(GetWorld().GetTime().deltaTime));
}

void ActionDirectorWait::Advance(float seconds) {
    timeWaiting += seconds;
    // The later limit is tested first because a time beyond it also passes the earlier one. With a
    // period of 4 seconds, 4.1 sets the flourish pose, and the first step past 4.9 sets the
    // sitting pose and restarts the count from 0. A single step that jumps past both limits skips
    // the flourish.
    if (timeWaiting > timeToAnimation + kFlourishSeconds) {
        aData.emot = kSittingEmot;
        timeWaiting = 0;
    } else if (timeWaiting > timeToAnimation) {
        aData.emot = kFlourishEmot;
    }
}

// --- ActionDirector -----------------------------------------------------------------------

void ActionDirector::Describe(Schema<ActionDirector>& /*schema*/) {}

bool ActionDirector::IsSetProp(std::string_view entry) {
    for (std::string_view word : kSetPropWords) {
        // Matches anywhere in the entry and is case-sensitive: "red_cart" is a prop, "Cart" is
        // not.
        if (entry.find(word) != std::string_view::npos)
            return true;
    }
    return false;
}

void ActionDirector::Fire() {
    BaseFire();
    Character* character = GetCharacter();
    SetMeter(character, true);
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound("actionRequireItem");

    // Must run before the split below, which reads aData.item.
    if (std::optional<std::string> order = SceneOrder())
        aData.item = *order;

    // A reference into the action's own list, so the split, the removal of empty entries and the
    // product picks all change the stored original order.
    std::vector<std::string>& order = OriginalRequireItemList();
    order = SplitOrder(aData.item);
    std::erase_if(order, [](const std::string& entry) { return entry.empty(); });
    TMLevel* level = TMLevel::InstanceIfAny();
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    for (std::string& entry : order) {
        if (IsSetProp(entry))
            continue;
        // From revision 2 the level picks the product, provided there is a level; otherwise the
        // balance sheet does. With neither, the entry keeps its group id. For an order of "cart"
        // and "drink", "cart" is skipped above and only "drink" goes through a pick.
        if (TMInitManager::codeRev >= kOwnPickFromRevision && level)
            entry = level->RandomGroupItem(entry);
        else if (balance)
            entry = balance->RandomGroupItem(entry);
    }
    // Copied after the picks, so the original and the outstanding list start out with the same
    // concrete products.
    RecentRequireItemList() = order;
    if (order.empty())
        Log::Warning("Director's order '{}' on '{}' asks for nothing", aData.id, GetObject().Name());

    try {
        if (MindReaderOpen())
            CheckMindReaderAchievement();
    } catch (const std::exception&) {
        // The order stands whatever the achievement check runs into.
    }

    if (!RecentRequireItemList().empty()) {
        Usable* station = character ? character->GetTargetUsable() : nullptr;
        // The station's order bubble is preferred, and the director's own speech bubble is the
        // fallback. An empty order opens neither.
        if (ImageBubble* stationBubble = station ? station->imageBubble.Get() : nullptr) {
            _imageBubble = stationBubble;
            stationBubble->CallBubble(*this, RecentRequireItemList(), false);
        } else if (auto* speech = GetComponent<Bubble>()) {
            bubble = speech->AddGroupBubble(RecentRequireItemList());
        }
    }
    // Helpers receive the whole list, products included, and are enabled even when the list is
    // empty.
    if (MovieSetController* controller = MovieSetController::Find())
        controller->EnableHelpers(true, RecentRequireItemList());
    if (auto* carried = GetComponent<Inventory>())
        carried->AddItem(order);
    OnActionFire();
}

void ActionDirector::OnTimeout() {
    ActionRequireItem::OnTimeout();
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(kTimeoutSound);
}

void ActionDirector::OnComplete() {
    if (IsDoomed())
        return;
    Character* character = GetCharacter();
    // The meter is switched off before the points are worked out, and the base completion comes
    // last, after the patience component has been read.
    SetMeter(character, false);
    if (auto* patience = GetComponent<Satisfaction>()) {
        patience->HideMeter();
        // Patience that has run down to 0 earns nothing. Otherwise the score grows by the points
        // even when there is no bonus manager or character to display them.
        if (patience->SatisfactionLevel() > 0) {
            const int points = patience->GetPoints();
            if (TMLevel* level = TMLevel::InstanceIfAny())
                level->SetScore(level->Score() + points);
            BonusManagerV2* bonuses = BonusManagerV2::InstanceIfAny();
            if (bonuses && character)
                bonuses->VisualizeBonus(*character, BonusManagerV2::BonusType::Points, points, 0);
        }
    }
    ActionRequireItem::OnComplete();
}

// --- ActionDirectorQuote, ActionDirectorCash ----------------------------------------------

void ActionDirectorQuote::Describe(Schema<ActionDirectorQuote>& /*schema*/) {}

void ActionDirectorQuote::Fire() {
    ActionEmpty::Fire();
    bubble = BubbleOf(GetObject()).AddTextBubble(Translate(aData.item));
}

void ActionDirectorQuote::OnComplete() {
    if (IsDoomed())
        return;
    BubbleOf(GetObject()).TryDestroyCurrentBubble(true);
    // Refills patience to 100 before the base completion, so whatever follows the quote finds him
    // with full patience.
    if (auto* patience = GetComponent<Satisfaction>())
        patience->SetSatisfactionLevel(kFullPatience);
    ActionEmpty::OnComplete();
}

void ActionDirectorCash::Describe(Schema<ActionDirectorCash>& /*schema*/) {}

void ActionDirectorCash::OnComplete() {
    if (IsDoomed())
        return;
    // The payout runs before the base completion, and the doomed check above keeps a discarded
    // action from paying.
    StateRequireSetUp::CashPoints();
    Action::OnComplete();
}

// --- ActionDirect -------------------------------------------------------------------------

void ActionDirect::Describe(Schema<ActionDirect>& /*schema*/) {}

std::string ActionDirect::LineKey(const UsableState* state) {
    // A dynamic_cast of a null pointer gives null, so a missing state falls through all three
    // tests to the empty key.
    if (dynamic_cast<const StateBreak*>(state))
        return "scene_directorCut";
    if (dynamic_cast<const StateSetRequireActors*>(state))
        return "scene_directorCallActors";
    if (dynamic_cast<const StatePlayingScene*>(state))
        return "scene_directorAction";
    return {};
}

void ActionDirect::Fire() {
    ActionEmpty::Fire();
    Usable* station = GetActionUsable();
    if (!station)
        return;
    // Service has to come before the state is read, because it can move the set on. The line below
    // belongs to the new state, not the one she clicked.
    station->OnActionService(this);
    const UsableState* state = station->currentState.Get();
    if (!state)
        return;
    std::string line;
    if (std::string key = LineKey(state); !key.empty())
        line = Translate(key);
    if (dynamic_cast<const StateTimed*>(state)) {
        if (TMLevel* level = TMLevel::InstanceIfAny()) {
            // No side objective keeps a progress count for this hint, so it starts at step 1.
            constexpr int kCounter = 0;
            // Replaces any line found above. With the counter at 0 only step 1 is tried: objective
            // "obj" on level "L5" looks up "obj_L5_1" and shows "obj" itself when that text is
            // unknown.
            line = ObjectiveHint(SideObjectiveId(*level), level->LevelName(), kCounter, Translate);
        }
    }
    _line = line;
    if (!line.empty())
        bubble = BubbleOf(GetObject()).AddTextBubble(line);
}

void ActionDirect::OnComplete() {
    if (IsDoomed())
        return;
    // Trims the queue to the first action for this station, so extra clicks made while she was
    // directing do not serve the set again.
    if (auto* chain = GetComponent<Controllable>())
        chain->KeepFirstForUsable(targetUsable.Get());
    BubbleOf(GetObject()).TryDestroyCurrentBubble(true);
    GetObject().SetWorldPosition(GetObject().WorldPosition() + Vec3(kStepAside, 0, 0));
    ActionEmpty::OnComplete();
}

}  // namespace nk
