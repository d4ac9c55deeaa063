/*
 * Tracks side objectives about serving, collecting, earning tips, walking and earning a star by
 * listening to game-wide events and turning them into a counter, a meter and a completion. Init
 * runs the base setup, prepares what the objective matches against and then subscribes, and
 * OnDestroy removes the same subscriptions. In between, a handler filters an event by sender, key
 * or item id, changes `sideObjectiveInfo.counter` where the objective counts something, and calls
 * OnComplete at its target. The star objective alone also watches the clock each frame and can
 * fail.
 */
#include "level/objectives/items/ItemObjectives.h"

#include "actors/actions/Action.h"
#include "actors/characters/Character.h"
#include "actors/stations/UsableState.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/products/Inventory.h"
#include "level/products/SlotItem.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace nk {
namespace {

/// Trimmed of blanks at both ends.
std::string_view Trim(std::string_view text) {
    size_t start = text.find_first_not_of(' ');
    // Text that is blank throughout has no start, and substr would throw on npos, so it ends here.
    // Past this point a non-blank character exists, so the search for the end can't fail.
    if (start == std::string_view::npos)
        return {};
    size_t end = text.find_last_not_of(' ');
    return text.substr(start, end - start + 1);
}

/// Whether `text` holds one of `parts` (an empty part is in every text), ignoring case.
bool ContainsAny(std::string_view text, const std::vector<std::string>& parts) {
    // The text is lowered once and each part as it is tried. With an empty list of parts nothing
    // matches.
    std::string lower = Utils::ToLower(text);
    return std::any_of(parts.begin(), parts.end(), [&](const std::string& part) {
        return lower.find(Utils::ToLower(part)) != std::string::npos;
    });
}

/// The fill of a meter whose target is a number of units; a target of 0 or less reads
/// as reached.
float Share(int counter, int target) {
    // The cast keeps the division from dropping the fraction: 3 of 4 fills 0.75 rather than 0, and
    // 6 of 4 is held at 1.
    return target > 0 ? std::min(1.0f, float(counter) / float(target)) : 1.0f;
}

}  // namespace

// --- Items to certain customers -----------------------------------------------------------

void SideObjectiveServeItemsToActors::Init() {
    // A second Init must not get through, since it would subscribe the handlers again. The other
    // objectives here open with the same guard.
    if (_isInit)
        return;
    SideObjective::Init();
    const std::string& param = sideObjectiveInfo.param;
    size_t comma = param.find(',');
    // The param is refused before the subscriptions below, so a bad one leaves no handler of this
    // class attached.
    if (comma == std::string::npos)
        throw std::invalid_argument("the param '" + param + "' has no comma between actors and items");
    std::string_view rest = std::string_view(param).substr(comma + 1);
    actors = Utils::Split(Trim(std::string_view(param).substr(0, comma)), ' ');
    // The item list ends at a second comma if there is one: "ann bob, beer soup, x" gives the
    // actors "ann" and "bob" and the items "beer" and "soup", and "x" is ignored.
    items = Utils::Split(Trim(rest.substr(0, rest.find(','))), ' ');
    // CheckAction is virtual, so the base member pointer still reaches this class's override.
    // OnDestroy has to pass the same pointer to take the subscription off.
    Action::OnActionServiceEv.Subscribe(this, &SideObjective::CheckAction);
    UsableState::OnStateServiceEv.Subscribe(this, &SideObjective::CheckAction);
}

void SideObjectiveServeItemsToActors::CheckAction(Component* sender, const EventTable& args) {
    // Station states carry neither actor nor items, so their services never count.
    if (!sender || !sender->ClassName().starts_with(sideObjectiveInfo.action))
        return;
    if (!ContainsAny(args.Text("actor"), actors))
        return;
    std::vector<std::string> carried = args.List("itemID");
    // One matching item is enough, and the service then counts once however many of its items
    // match.
    if (std::none_of(carried.begin(), carried.end(),
                     [&](const std::string& id) { return ContainsAny(id, items); }))
        return;
    ++sideObjectiveInfo.counter;
    UpdateMeter();
    // The counter rises by one per call, so it can't jump over the target, and equality completes
    // once instead of again on each later service.
    if (sideObjectiveInfo.counter == sideObjectiveInfo.timesToService)
        OnComplete();
}

void SideObjectiveServeItemsToActors::OnDestroy() {
    SideObjective::OnDestroy();
    Action::OnActionServiceEv.Unsubscribe(this, &SideObjective::CheckAction);
    UsableState::OnStateServiceEv.Unsubscribe(this, &SideObjective::CheckAction);
}

// --- Items served -----------------------------------------------------------------------

void SideObjectiveServiceItem::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    Action::OnActionServiceEv.Subscribe(this, &SideObjective::CheckAction);
    UsableState::OnStateServiceEv.Subscribe(this, &SideObjective::CheckAction);
}

void SideObjectiveServiceItem::CheckAction(Component* sender, const EventTable& args) {
    SideObjectiveInfo& info = sideObjectiveInfo;
    // The event must carry the "itemID" list, and a service arriving while the objective isn't
    // open is dropped.
    if (!Open() || info.sheetParam != "itemID" || !args.Has(info.sheetParam))
        return;
    std::vector<std::string> carried = args.List(info.sheetParam);
    int sum = 0;
    // Ids are compared whole and with regard to case, unlike the partial match in ContainsAny.
    // With the param "beer soup beer" and one beer and one soup carried, the sum is 1 + 1 + 1 = 3.
    for (const std::string& wanted : Words(info.param))
        sum += int(std::count(carried.begin(), carried.end(), wanted));
    if (sum <= 0 || !IsClass(sender, info.action))
        return;
    // Both notifications go out once per service, not once per item, and before the counter rises.
    OnSideObjectiveActionFire();
    OnSideObjectiveActionComplete();
    info.counter += sum;
    UpdateMeter();
    // Several items in one service may carry the count past the target.
    if (info.counter >= info.timesToService)
        OnComplete();
}

void SideObjectiveServiceItem::OnDestroy() {
    SideObjective::OnDestroy();
    Action::OnActionServiceEv.Unsubscribe(this, &SideObjective::CheckAction);
    UsableState::OnStateServiceEv.Unsubscribe(this, &SideObjective::CheckAction);
}

// --- Tips -------------------------------------------------------------------------------

void SideObjectiveGetTip::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    // Tips are read when an action completes, so this listens to the completion event and not to
    // the service events used above.
    Action::OnActionCompleteEv.Subscribe(this, &SideObjective::CheckAction);
}

void SideObjectiveGetTip::CheckAction(Component* sender, const EventTable& args) {
    SideObjectiveInfo& info = sideObjectiveInfo;
    if (!Open() || !args.Has(info.sheetParam))
        return;
    std::vector<std::string> classes = Words(info.action);
    // The class name must equal one of the listed words; a prefix isn't enough. A null sender is
    // no payer.
    bool payer = sender && std::find(classes.begin(), classes.end(), sender->ClassName()) != classes.end();
    int tip = args.Int(info.sheetParam);
    int target = Utils::ToInt(info.param);
    if (payer && tip > 0) {
        OnSideObjectiveActionFire();
        OnSideObjectiveActionComplete();
        info.counter += tip;
        // The target comes from `param`, not from `timesToService`, so the fill is set directly.
        // With a target of 50, tips of 30 and 25 fill 0.6 and then 1.
        SetMeterFill(Share(info.counter, target));
    }
    // This stands outside the payer branch, so a target of 0 or less is met by the first event
    // that carries the key, even one without a tip.
    if (info.counter >= target)
        OnComplete();
}

void SideObjectiveGetTip::OnDestroy() {
    SideObjective::OnDestroy();
    Action::OnActionCompleteEv.Unsubscribe(this, &SideObjective::CheckAction);
}

// --- Full trays -------------------------------------------------------------------------

void SideObjectiveFullTray::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    Action::OnActionCompleteEv.Subscribe(this, &SideObjective::CheckAction);
}

// Works in two stages: a completion of the filling class sets or clears `_armed`, and other
// completions are tried as deliveries only while it is set. With the param "4", a fill of "4"
// arms, a delivery leaving "2" changes nothing, and one leaving "0" counts.
void SideObjectiveFullTray::CheckAction(Component* sender, const EventTable& args) {
    const SideObjectiveInfo& info = sideObjectiveInfo;
    if (IsClass(sender, info.action) && args.Has(info.sheetParam)) {
        // One flag, however often the tray is filled: a delivery counts at most once.
        _armed = args.Text(info.sheetParam) == info.param;
        // A completion that sets the flag is never also tried as a delivery.
        return;
    }
    if (_armed)
        CheckForDeliverItem(sender, args);
}

void SideObjectiveFullTray::CheckForDeliverItem(Component* sender, const EventTable& args) {
    SideObjectiveInfo& info = sideObjectiveInfo;
    // The value is compared as text, so only exactly "0" stands for an empty tray.
    if (!IsClass(sender, kDelivery) || !args.Has(info.sheetParam) || args.Text(info.sheetParam) != "0")
        return;
    // Disarming here means the tray must be filled again before another delivery can count.
    _armed = false;
    ++info.counter;
    UpdateMeter();
    if (info.counter == info.timesToService)
        OnComplete();
}

void SideObjectiveFullTray::OnDestroy() {
    SideObjective::OnDestroy();
    Action::OnActionCompleteEv.Unsubscribe(this, &SideObjective::CheckAction);
}

// --- Every item once ----------------------------------------------------------------------

void SideObjectiveAllItems::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    // The set is rebuilt from the level's offer: categories {a, b} and {b, c} give three ids and a
    // target of 3. Without a level both stay empty, and CustomCheck then ignores every item.
    _items.clear();
    if (TMLevel* level = TMLevel::InstanceIfAny()) {
        for (const auto& [category, ids] : level->GetPossibilities())
            _items.insert(ids.begin(), ids.end());
    }
    // An id offered in two categories is still one item to make.
    sideObjectiveInfo.timesToService = int(_items.size());
    Inventory::OnItemAdd.Subscribe(this, &SideObjectiveAllItems::CustomCheck);
}

void SideObjectiveAllItems::CustomCheck(int /*count*/, const std::string& item) {
    // Erasing is both the test and the bookkeeping: an id that isn't asked for, or was already
    // counted, removes nothing and ends here.
    if (_items.erase(item) == 0)
        return;
    ++sideObjectiveInfo.counter;
    UpdateMeter();
    if (sideObjectiveInfo.counter == sideObjectiveInfo.timesToService)
        OnComplete();
}

void SideObjectiveAllItems::OnDestroy() {
    SideObjective::OnDestroy();
    Inventory::OnItemAdd.Unsubscribe(this, &SideObjectiveAllItems::CustomCheck);
}

// --- Items of one category ----------------------------------------------------------------

void SideObjectiveMakeXOf::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    _items.clear();
    // The ids are taken once, from what the slots hold at this moment; a slot that changes its
    // item later doesn't alter the list. Empty and disabled slots are passed over.
    for (SlotItem* slot : GetWorld().FindAll<SlotItem>()) {
        const std::string& id = slot->GetCurrent();
        if (slot->category == sideObjectiveInfo.param && !id.empty() && id != SlotItem::kDisabledItem)
            _items.push_back(id);
    }
    Inventory::OnItemAdd.Subscribe(this, &SideObjectiveMakeXOf::CustomCheck);
}

void SideObjectiveMakeXOf::CustomCheck(int /*count*/, const std::string& item) {
    // The list is only searched, never used up, so the same item counts on each addition. An id
    // held by two slots is listed twice but still adds one.
    if (std::find(_items.begin(), _items.end(), item) == _items.end())
        return;
    ++sideObjectiveInfo.counter;
    UpdateMeter();
    if (sideObjectiveInfo.counter == sideObjectiveInfo.timesToService)
        OnComplete();
}

void SideObjectiveMakeXOf::OnDestroy() {
    SideObjective::OnDestroy();
    Inventory::OnItemAdd.Unsubscribe(this, &SideObjectiveMakeXOf::CustomCheck);
}

// --- Walking ----------------------------------------------------------------------------

void SideObjectiveDistance::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    Character::OnWalk.Subscribe(this, &SideObjectiveDistance::CustomCheck);
}

void SideObjectiveDistance::CustomCheck(float distance, const std::string& name) {
    SideObjectiveInfo& info = sideObjectiveInfo;
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!Open() || !level || name != level->playableCharacter)
        return;
    int target = Utils::ToInt(info.param);
    // The counter is replaced, not added to, so `distance` has to be a running total. The fraction
    // is dropped: 12.9 counts as 12 and doesn't reach a target of 13.
    info.counter = int(distance);
    SetMeterFill(Share(info.counter, target));
    if (info.counter >= target)
        OnComplete();
}

void SideObjectiveDistance::OnUpdate() {
    InputSystem* input = InputSystem::Find(GetWorld());
    // The key only writes to the log and leaves the progress as it is.
    if (input && input->KeyDown(Key::D))
        Log::Info("DISTANCE TRAVELED: {}", sideObjectiveInfo.counter);
}

void SideObjectiveDistance::OnDestroy() {
    Character::OnWalk.Unsubscribe(this, &SideObjectiveDistance::CustomCheck);
    SideObjective::OnDestroy();
}

// --- A star in time ---------------------------------------------------------------------

void SideObjectiveStarInHalf::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    TMLevel::OnStarAcquired.Subscribe(this, &SideObjectiveStarInHalf::StarAcquired);
}

void SideObjectiveStarInHalf::InitGUI() {
    // The base builds its display first, and the meter is then switched off. The call is virtual,
    // so a derived objective can keep its meter.
    SideObjective::InitGUI();
    DeactivateProgressCircle();
}

void SideObjectiveStarInHalf::StarAcquired(int /*star*/) {
    if (Open())
        OnComplete();
}

void SideObjectiveStarInHalf::OnUpdate() {
    TMLevel* level = TMLevel::InstanceIfAny();
    // `timesToService` serves as a time limit here, and level time equal to it is still in time.
    // The completed flag keeps an objective already won from failing once the clock passes the
    // limit.
    if (!sideObjectiveInfo.sideObjectiveCompleted && level &&
        level->LevelTime() > sideObjectiveInfo.timesToService)
        Fail();
}

void SideObjectiveStarInHalf::OnDestroy() {
    SideObjective::OnDestroy();
    TMLevel::OnStarAcquired.Unsubscribe(this, &SideObjectiveStarInHalf::StarAcquired);
}

}  // namespace nk
