/*
 * Runs the side objective's actions: a customer's order for a quest item, and a courier's wait
 * that the heroine's collection ends. The customer's Init adjusts the row from the objective's
 * parameter, and Fire then either shows an order for one of the Candidates or sets forceLeave,
 * which OnUpdate turns into a departure. Courier and heroine meet through the station: her
 * completion looks up its current fired action and serves it if it is the courier's. Marks and
 * orders go to the station's bubble where it has one, otherwise to the character's own.
 */
#include "actors/service/objective/QuestActions.h"

#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "actors/service/objective/ObjectiveSupport.h"
#include "actors/stations/Usable.h"
#include "actors/stations/single/SingleStates.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/core/TMLevel.h"
#include "level/objectives/SideObjective.h"
#include "level/products/Inventory.h"
#include "level/products/SlotItem.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/ImageBubble.h"

#include "engine/input/Collider2D.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace nk {
namespace {

constexpr std::string_view kEmotClause = "emot";
constexpr std::string_view kNodesClause = "nodes";
// Index 0 is the keyword itself, because the "emot" clause is read without dropping it.
constexpr int kQuestEmotWord = 1;  // "emot A B": A is the quest order's pose

// Null covers both a missing station and a station without a bubble, so callers need one test to
// choose their fallback.
ImageBubble* StationBubble(const Usable* station) {
    return station ? station->imageBubble.Get() : nullptr;
}

}  // namespace

// --- ActionRequireQuestItem --------------------------------------------------------------

void ActionRequireQuestItem::Describe(Schema<ActionRequireQuestItem>& schema) {
    schema.Field("forceLeave", &ActionRequireQuestItem::forceLeave);
}

void ActionRequireQuestItem::OnStart() {
    // Paired with the Unsubscribe in OnDestroy, which must name the same object and handler.
    TMLevel::OnDayEnd.Subscribe(this, &ActionRequireQuestItem::FailOnDayEnd);
}

// Works on a copy of the row, and a clause that gives no word leaves the row's value in place.
// With "emot sad,nodes none Door" the pose is "sad"; the target stays the row's while timesServed
// is 0 and becomes "Door" when it is 1.
void ActionRequireQuestItem::Init(const ActionData& data) {
    auto* holder = GetComponent<SideObjectiveInfoHolder>();
    // The holder is created on demand because timesServed is read from it below.
    if (!holder)
        holder = GetObject().AddComponent<SideObjectiveInfoHolder>();
    ActionData adjusted = data;
    if (SideObjective* objective = ObjectiveSupport::Objective()) {
        const std::string& param = objective->sideObjectiveInfo.param;
        std::vector<std::string> emot = ObjectiveSupport::ClauseWords(param, kEmotClause, false);
        if (emot.size() > size_t(kQuestEmotWord))
            adjusted.emot = emot[kQuestEmotWord];
        std::vector<std::string> nodes = ObjectiveSupport::ClauseWords(param, kNodesClause, true);
        if (std::optional<std::string> target = ObjectiveSupport::Pick(nodes, holder->timesServed))
            adjusted.target = *target;
    }
    // The base receives the adjusted copy, so every change has to be made before this call.
    Action::Init(adjusted);
}

std::vector<StatePickOnce*> ActionRequireQuestItem::Candidates(const World& world) {
    std::vector<StatePickOnce*> found;
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!level)
        return found;
    // Looked up with find, so an unknown active location gives an empty result and adds no entry
    // to the map.
    auto location = level->locations.find(level->activeLocation);
    Location* root = location == level->locations.end() ? nullptr : location->second.Get();
    if (!root)
        return found;
    Character* player = ObjectiveSupport::Player(world);
    const Inventory* tray = player ? player->GetComponent<Inventory>() : nullptr;
    for (StatePickOnce* state : root->GetObject().GetComponentsInChildren<StatePickOnce>(true)) {
        Usable* station = state->GetUsable();
        SlotItem* slot = station ? station->GetUsableSlotItem() : nullptr;
        // Fire reads the item id of the chosen station without a null test and depends on this
        // filter.
        if (!slot)
            continue;
        // An inactive station still counts when its item is on the tray, since the heroine can
        // serve the order from there.
        if (state->GetObject().IsActive() || (tray && tray->IsItemExists(slot->itemId)))
            found.push_back(state);
    }
    return found;
}

void ActionRequireQuestItem::Fire() {
    std::vector<StatePickOnce*> candidates = Candidates(GetWorld());
    if (candidates.empty()) {
        // The base firing is skipped here; OnUpdate sees the flag and sends the customer away.
        forceLeave = true;
        return;
    }
    // The index has to stay below the size, so the upper bound must be exclusive: three candidates
    // allow 0, 1 and 2.
    StatePickOnce* chosen = candidates[size_t(GetWorld().GetRandom().Range(0, int(candidates.size())))];
    const std::string item = chosen->GetUsable()->GetUsableSlotItem()->itemId;
    // OnDestroy takes two filled lists as the sign that an order was shown.
    OriginalRequireItemList() = {item};
    RecentRequireItemList() = {item};

    Character* character = GetCharacter();
    Usable* station = character ? character->GetTargetUsable() : nullptr;
    if (ImageBubble* stationBubble = StationBubble(station)) {
        _imageBubble = stationBubble;
        stationBubble->CallBubble(*this, RecentRequireItemList(), true);
    } else if (auto* speech = GetComponent<Bubble>()) {
        bubble = speech->AddGroupBubble(RecentRequireItemList());
    }
    BaseFire();
    OnActionFire();
}

void ActionRequireQuestItem::OnUpdate() {
    if (forceLeave) {
        // ForceLeave is requested once; later frames stop here and do not reach the waiting logic
        // of the base.
        if (_leaving)
            return;
        _leaving = true;
        if (Character* character = GetCharacter())
            character->ForceLeave(kLeaveTarget);
        else
            GetWorld().Destroy(*this);
        return;
    }
    ActionRequireItem::OnUpdate();
}

void ActionRequireQuestItem::OnService() {
    Action::OnService();
    // A customer leaving without an order earns no bonus.
    if (forceLeave)
        return;
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!balance || !level)
        return;
    const int points = Utils::ToInt(balance->scoreBonusSheet.Get(kBonusRow)["#value"]);
    level->SetScore(level->Score() + points);
    // The score is already raised at this point; without a bonus manager or character only the
    // visual effect is left out.
    BonusManagerV2* bonuses = BonusManagerV2::InstanceIfAny();
    if (Character* character = GetCharacter(); bonuses && character)
        bonuses->VisualizeBonus(*character, BonusManagerV2::BonusType::Points, points, 0);
}

void ActionRequireQuestItem::OnDestroy() {
    // A customer who never ordered has empty lists and so leaves the station's bubble alone.
    if (!OriginalRequireItemList().empty() && !RecentRequireItemList().empty()) {
        Character* character = GetCharacter();
        if (ImageBubble* stationBubble = StationBubble(character ? character->GetTargetUsable() : nullptr))
            stationBubble->CloseBubble(false);
        if (BubbleSpeechPrefab* speech = bubble.Get()) {
            if (Bubble* owner = speech->bubble.Get())
                owner->TryDestroyCurrentBubble(false);
        }
    }
    // Day end is a static event that outlives this action, so the subscription has to go before
    // the action does.
    TMLevel::OnDayEnd.Unsubscribe(this, &ActionRequireQuestItem::FailOnDayEnd);
    ActionRequireItem::OnDestroy();
}

void ActionRequireQuestItem::FailOnDayEnd() {
    ObjectiveSupport::FailUnlessCompleted();
}

// --- ActionDeliverPackage ----------------------------------------------------------------

void ActionDeliverPackage::Describe(Schema<ActionDeliverPackage>& /*schema*/) {}

void ActionDeliverPackage::OnCreate() {
    // Destroys the whole courier object, not just this action.
    if (ObjectiveSupport::ObjectiveCompleted())
        GetWorld().Destroy(GetObject());
}

// The collider makes the courier clickable, so it is switched on in Fire and off in OnComplete.
void ActionDeliverPackage::EnableCollider(bool enabled) {
    if (auto* collider = GetComponent<Collider2D>())
        collider->SetEnabled(enabled);
}

void ActionDeliverPackage::Fire() {
    Action::Fire();
    EnableCollider(true);
    // Kept so that the click and the completion address the same station that received the mark.
    _usable = GetActionUsable();
    if (ImageBubble* stationBubble = StationBubble(_usable.Get())) {
        stationBubble->CallFillBubble(*this, Utils::ToFloat(aData.duration));
        return;
    }
    auto* speech = GetComponent<Bubble>();
    if (!speech)
        speech = GetObject().AddComponent<Bubble>();
    // Set on the fallback path alone; with a station bubble it stays unset and OnComplete skips
    // the speech bubble.
    _bubble = speech;
    bubble = speech->AddImageBubble(kMark);
}

void ActionDeliverPackage::OnPointerUp(const PointerEvent& /*event*/) {
    // Ignores releases before firing, after an earlier click has frozen the wait, and while game
    // time stands still.
    if (!IsActionFired() || IsTimerStopped() || GetWorld().GetTime().timeScale == 0)
        return;
    // The drawn fill and the action's timer run separately, so both are stopped to keep the mark
    // in step with the wait.
    if (ImageBubble* stationBubble = StationBubble(_usable.Get()))
        stationBubble->StopFill();
    SetTimerStopped(true);
}

void ActionDeliverPackage::OnComplete() {
    if (IsDoomed())
        return;
    if (Bubble* speech = _bubble.Get())
        speech->TryDestroyCurrentBubble(false);
    bubble.Reset();
    if (ImageBubble* stationBubble = StationBubble(_usable.Get()))
        stationBubble->CloseBubble(true);
    EnableCollider(false);
    Action::OnComplete();
}

// --- ActionPickPackage -------------------------------------------------------------------

void ActionPickPackage::Describe(Schema<ActionPickPackage>& /*schema*/) {}

void ActionPickPackage::Init(const ActionData& data) {
    Action::Init(data);
    Usable* station = GetActionUsable();
    if (!station)
        return;
    if (ImageBubble* stationBubble = StationBubble(station))
        stationBubble->StopFill();
    // Index 1 is directly behind the running head: a chain of two picks becomes pick, leave, pick.
    if (auto* chain = GetComponent<Controllable>())
        ObjectiveSupport::InsertRow(*chain, 1, kLeaveRow, station, *this);
}

void ActionPickPackage::OnComplete() {
    if (IsDoomed())
        return;
    if (Usable* station = GetActionUsable()) {
        // The cast gives null both when nothing is fired at the station and when the fired action
        // is of another kind, and then nobody is served.
        if (auto* courier = dynamic_cast<ActionDeliverPackage*>(station->GetCurrentFiredAction()))
            courier->Service();
    }
    // Runs ahead of the base completion because RemoveRepeated spares index 0, where this action
    // is expected as the running head. The queued leave row has another id and stays.
    if (auto* chain = GetComponent<Controllable>())
        ObjectiveSupport::RemoveRepeated(*chain, aData.id);
    Action::OnComplete();
}

// --- ActionLeavePackage ------------------------------------------------------------------

void ActionLeavePackage::Describe(Schema<ActionLeavePackage>& /*schema*/) {}

}  // namespace nk
