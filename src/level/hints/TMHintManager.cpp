/*
 * Keeps the profile's list of things the player has met and raises arrows over stations for
 * ordered items missing from it. Fired orders enter a queue; OnUpdate takes them out one at a time
 * after a delay, and SpawnHintArrow asks FindHintArrowTarget where the arrow belongs. Item, stock
 * and action-chain events update the list, and the first two also remove a matching arrow. When a
 * stock runs out, ForgetItem takes its ids off the list, so they can be hinted again. Timeline
 * changes clear the arrows, and Gameplay starts the listening to orders.
 */
#include "level/hints/TMHintManager.h"

#include "level/core/TMLevel.h"
#include "level/hints/HintArrow.h"
#include "level/products/Inventory.h"
#include "level/products/SlotCompanions.h"
#include "level/products/SlotItem.h"

#include "actors/actions/Action.h"
#include "actors/actions/Controllable.h"
#include "actors/service/ActionRequireItem.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/Usable.h"
#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Text.h"
#include "framework/utils/UtilComponents.h"
#include "framework/utils/Utils.h"
#include "profile/TMPlayerData.h"
#include "ui/menus/dialogs/Dialogbox.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <limits>
#include <optional>

namespace nk {

namespace {

constexpr const char* kCanvasName = "Canvas";
/// Arrows stand this far above a pivot, and this far above the top of a collider.
constexpr float kAbovePivot = 1.0f;
constexpr float kAboveCollider = 0.5f;

/// The product slot of the station on `object`, else the slot on the object itself.
SlotItem* StationSlot(const Object& object) {
    if (Usable* usable = object.GetComponent<Usable>())
        return usable->GetUsableSlotItem();
    return object.GetComponent<SlotItem>();
}

void LogHandlerError(const std::exception& error) {
    Log::Error("{}", error.what());
}

std::shared_ptr<TMPlayerData> CurrentProfile() {
    return TMPlayerData::Current();
}

}  // namespace

void TMHintManager::Describe(Schema<TMHintManager>& schema) {
    schema.Field("HintArrowPrefab", &TMHintManager::HintArrowPrefab)
        .Field("timeBetweenHints", &TMHintManager::timeBetweenHints)
        .Field("requireSlotItemHint", &TMHintManager::requireSlotItemHint)
        .Field("newSlotPrefab", &TMHintManager::newSlotPrefab)
        .Field("intervalBetweenNewSlots", &TMHintManager::intervalBetweenNewSlots)
        .Field("timeOfNewSlots", &TMHintManager::timeOfNewSlots);
    schema.Handler("OnYesNewProduct", &TMHintManager::OnYesNewProduct)
        .Handler("OnNoNewProduct", &TMHintManager::OnNoNewProduct);
}

// Helpers ---------------------------------------------------------------------

std::shared_ptr<TMPlayerData> TMHintManager::Profile() const {
    return profile ? profile : CurrentProfile();
}

// The pointer leads into the profile and does not keep it alive. Fetch it anew in each call rather
// than storing it, and expect null when there is no profile.
std::vector<std::string>* TMHintManager::Hints() const {
    std::shared_ptr<TMPlayerData> data = Profile();
    return data ? &data->Hints : nullptr;
}

// Without a profile hints count as on, so an arrow can still be placed then; code past this check
// must still test Hints() for null.
bool TMHintManager::HintsOff() const {
    std::shared_ptr<TMPlayerData> data = Profile();
    return data && !data->tutorial;
}

bool TMHintManager::Contains(const std::vector<std::string>& hints, std::string_view entry) {
    return std::find(hints.begin(), hints.end(), entry) != hints.end();
}

// Compares whole parts, not substrings: "Tea_Milk" mentions "Milk", while "MilkStockerEmpty" is a
// single, different part and does not.
bool TMHintManager::MentionsItem(std::string_view entry, std::string_view item) {
    if (item.empty())
        return false;
    for (const std::string& part : Parts(entry)) {
        if (part == item)
            return true;
    }
    return false;
}

std::vector<std::string> TMHintManager::Parts(std::string_view productId) {
    std::vector<std::string> parts;
    for (std::string& part : Utils::Split(productId, '_')) {
        if (!part.empty())
            parts.push_back(std::move(part));
    }
    return parts;
}

void TMHintManager::AddHint(const std::string& entry) {
    if (std::vector<std::string>* hints = Hints(); hints && !Contains(*hints, entry))
        hints->push_back(entry);
}

void TMHintManager::RemoveHint(const std::string& entry) {
    if (std::vector<std::string>* hints = Hints())
        hints->erase(std::remove(hints->begin(), hints->end(), entry), hints->end());
}

// Unlike AddHint, this respects the suffix entry: while "MilkStockerEmpty" is listed, picking up
// "Milk" does not list it again, so a later order for it can still raise an arrow.
void TMHintManager::RecordItem(const std::string& item) {
    std::vector<std::string>* hints = Hints();
    if (!hints || item.empty())
        return;
    if (!Contains(*hints, item) && !Contains(*hints, item + std::string(kStockerEmpty)))
        hints->push_back(item);
}

SlotItem* TMHintManager::CurrentItem() const {
    return _currentItem.Get();
}

// Found by object name: the level's playable character, or "Nelka" when there is no level. A miss
// is not remembered, so the next call searches again.
Inventory* TMHintManager::GetInventory() {
    if (Inventory* kept = _inventory.Get())
        return kept;
    TMLevel* level = TMLevel::InstanceIfAny();
    const std::string heroine = level ? level->playableCharacter : std::string("Nelka");
    for (Inventory* inventory : GetWorld().FindAll<Inventory>()) {
        if (inventory->GetObject().Name() == heroine) {
            _inventory = Ref<Inventory>(inventory);
            return inventory;
        }
    }
    return nullptr;
}

bool TMHintManager::Carries(const std::string& item) {
    Inventory* inventory = GetInventory();
    return inventory && inventory->IsItemExists(item);
}

std::vector<HintArrow*> TMHintManager::Arrows() const {
    return GetWorld().FindAll<HintArrow>();
}

// Arrows already marked for destruction can still be listed, so they are skipped here and in
// FirstArrow; otherwise a removed arrow would hold back the next hint.
bool TMHintManager::AnyArrow() const {
    for (HintArrow* arrow : Arrows()) {
        if (!arrow->IsDoomed() && !arrow->GetObject().IsDoomed())
            return true;
    }
    return false;
}

HintArrow* TMHintManager::FirstArrow() const {
    for (HintArrow* arrow : Arrows()) {
        if (!arrow->IsDoomed() && !arrow->GetObject().IsDoomed())
            return arrow;
    }
    return nullptr;
}

void TMHintManager::DestroyAllArrows() {
    for (HintArrow* arrow : Arrows())
        DespawnHintArrow(&arrow->GetObject());
}

void TMHintManager::DespawnHintArrow(Object* arrow) {
    if (arrow && !arrow->IsDoomed())
        GetWorld().Destroy(*arrow);
}

Dialogbox* TMHintManager::FindDialog() const {
    // The level's own box first: other scenes may hold boxes of their own.
    Dialogbox* any = nullptr;
    for (Dialogbox* box : GetWorld().FindAll<Dialogbox>()) {
        if (box->IsDoomed() || box->GetObject().IsDoomed())
            continue;
        if (&box->GetObject().GetScene() == &GetObject().GetScene())
            return box;
        if (!any)
            any = box;
    }
    return any;
}

Canvas* TMHintManager::FindCanvas() const {
    Canvas* any = nullptr;
    for (Canvas* canvas : GetWorld().FindAll<Canvas>()) {
        if (canvas->GetObject().Name() != kCanvasName)
            continue;
        if (&canvas->GetObject().GetScene() == &GetObject().GetScene())
            return canvas;
        if (!any)
            any = canvas;
    }
    return any;
}

// Lifecycle -------------------------------------------------------------------

void TMHintManager::OnStart() {
    _counterBetweenHints = timeBetweenHints;
    // Handlers are registered under this object and capture it, so whatever is subscribed here or
    // in HandleTimeline needs its counterpart in OnDestroy.
    TMLevel::OnTimelineStart.Subscribe(
        this, [this](Component* sender, const EventTable& table) { OnTimelineStart(sender, table); });
    Inventory::OnItemAdd.Subscribe(this,
                                   [this](int count, const std::string& item) { OnItemAdd(count, item); });
    Stocker::OnStockerEv.Subscribe(this, [this](Stocker* sender, int id, int count, int max) {
        OnStockerChange(sender, id, count, max);
    });
    Controllable::OnActionChainAddEv.Subscribe(
        this, [this](Usable* usable, const ActionData& data) { OnActionChainAdd(usable, data); });
    // The level raises its first timeline while it is made, before this start: take up the
    // one running now (the shop's Edit above all), or its products would never show.
    if (TMLevel* level = TMLevel::InstanceIfAny(); level && level->IsInitialized()) {
        try {
            HandleTimeline(level->GetCurrentTimelineState());
        } catch (const std::exception& error) {
            LogHandlerError(error);
        }
    }
}

void TMHintManager::OnDestroy() {
    TMLevel::OnTimelineStart.UnsubscribeAll(this);
    Inventory::OnItemAdd.UnsubscribeAll(this);
    Stocker::OnStockerEv.UnsubscribeAll(this);
    Controllable::OnActionChainAddEv.UnsubscribeAll(this);
    Action::OnActionFireEv.UnsubscribeAll(this);
    Action::OnActionDestroyEv.UnsubscribeAll(this);
}

void TMHintManager::OnTimelineStart(Component* /*sender*/, const EventTable& table) {
    try {
        HandleTimeline(table.Text("timelineType"));
    } catch (const std::exception& error) {
        LogHandlerError(error);
    }
}

void TMHintManager::HandleTimeline(const std::string& timelineType) {
    DestroyAllArrows();
    if (timelineType == "Edit") {
        LoadNewProducts();
    } else if (timelineType == "Intro") {
        DestroyDialogObject();
    } else if (timelineType == "Gameplay") {
        DestroyDialogObject();
        InitNewSlots();
        // If Gameplay is reported again, the flag prevents a second subscription, which would
        // queue each order twice.
        if (!_listensToOrders) {
            _listensToOrders = true;
            Action::OnActionFireEv.Subscribe(
                this, [this](Component* sender, const EventTable& table) { OnActionFire(sender, table); });
            Action::OnActionDestroyEv.Subscribe(
                this, [this](Component* sender, const EventTable& table) { OnActionDestroy(sender, table); });
        }
    }
}

void TMHintManager::DestroyDialogObject() {
    _dialogBox.Reset();
    _animator.Reset();
    if (Dialogbox* box = FindDialog())
        GetWorld().Destroy(box->GetObject());
}

// Order hints -----------------------------------------------------------------

void TMHintManager::OnUpdate() {
    UpdateOrderHints();
}

// An order passes through two delays. With timeBetweenHints at 2 and a full counter, it leaves the
// queue after about 2 seconds and becomes _currentAction; that resets the counter, and about 2
// seconds later its items are checked. The counter runs only while an order is pending.
void TMHintManager::UpdateOrderHints() {
    const bool pending = bool(_currentAction) || !_actionsRequireItem.empty();
    if (pending && _counterBetweenHints > 0) {
        _counterBetweenHints -= float(GetWorld().GetTime().deltaTime);
        return;
    }
    if (HintsOff())
        return;
    if (!_currentAction && !_actionsRequireItem.empty() && !AnyArrow()) {
        // An order may have gone while it waited. Its reference is then empty, and the loop drops
        // such entries until a live one turns up or the queue runs out.
        while (!_actionsRequireItem.empty() && !_currentAction) {
            _currentAction = _actionsRequireItem.front();
            _actionsRequireItem.pop_front();
        }
        ResetHintTimer();
        return;
    }
    ActionRequireItem* order = _currentAction.Get();
    if (!order || AnyArrow())
        return;
    std::vector<std::string>* hints = Hints();
    // The item list is copied before the order is let go. Resetting ahead of the checks also means
    // one attempt per order, whatever comes of it below.
    const std::vector<std::string> wanted = order->OriginalRequireItemList();
    _currentAction.Reset();
    if (!hints)
        return;
    // Handles the first unlisted item and stops. For "Tea" and "Milk" with "Tea" listed, "Milk"
    // gets an arrow unless she already carries it, and is listed either way.
    for (const std::string& id : wanted) {
        if (Contains(*hints, id))
            continue;
        if (!Carries(id))
            SpawnHintArrow(id, 0, false);
        if (!id.empty())
            AddHint(id);
        break;
    }
}

void TMHintManager::OnActionFire(Component* sender, const EventTable& /*table*/) {
    try {
        auto* order = dynamic_cast<ActionRequireItem*>(sender);
        // Quest orders are told by the story, not by hints.
        if (!order || order->ClassName() == "ActionRequireQuestItem")
            return;
        _actionsRequireItem.emplace_back(order);
    } catch (const std::exception& error) {
        LogHandlerError(error);
    }
}

void TMHintManager::OnActionDestroy(Component* sender, const EventTable& /*table*/) {
    try {
        // The null test matters: without a current order _currentAction.Get() is null too, and a
        // null sender would match it and clear the arrows.
        if (!sender || sender != static_cast<Component*>(_currentAction.Get()))
            return;
        DestroyAllArrows();
        _currentAction.Reset();
    } catch (const std::exception& error) {
        LogHandlerError(error);
    }
}

// Arrows ------------------------------------------------------------------------

void TMHintManager::SpawnHintArrow(const std::string& itemId, int part, bool keepPrevious) {
    if (HintsOff())
        return;
    std::string nameOverride;
    // The target is sought before old arrows go, so a failed search leaves them standing, though
    // it may already have changed the hint list.
    Object* target = FindHintArrowTarget(itemId, part, nameOverride);
    if (!target) {
        Log::Warning("Cannot show hintArrow; no Usable for '{}' found", itemId);
        return;
    }
    if (!keepPrevious)
        DestroyAllArrows();
    // Without a scene loader (a world made in place) the arrow is a bare object.
    SceneLoader* loader = GetWorld().GetService<SceneLoader>();
    Object* arrow =
        loader ? loader->Instantiate(HintArrowPrefab, nullptr) : &GetWorld().CreateObject("HintArrow");
    if (!arrow)
        return;
    arrow->SetWorldPosition(ArrowPlace(*target));
    arrow->SetParent(target, true);
    // The name is how the arrow is later recognised: OnItemAdd and OnStockerChange look for it
    // inside the item's id. When a required item comes first, the override makes the arrow answer
    // to that item.
    arrow->SetName(nameOverride.empty() ? itemId : nameOverride);
    HintArrow* hint = arrow->GetComponent<HintArrow>();
    if (!hint)
        hint = arrow->AddComponent<HintArrow>();
    hint->currentPart = part;
    ResetHintTimer();
}

// Tries a Pivot, then a collider on the target or its children, then the origin. A collider
// centred at y 2 with height 3 puts the arrow at 2 + 1.5 + 0.5 = 4; z comes from the target
// because the bounds are flat.
Vec3 TMHintManager::ArrowPlace(const Object& target) {
    const Vec3 origin = target.WorldPosition();
    if (Pivot* pivot = target.GetComponent<Pivot>())
        return pivot->Position() + Vec3(0, kAbovePivot, 0);
    Collider2D* collider = target.GetComponent<Collider2D>();
    if (!collider)
        collider = target.GetComponentInChildren<Collider2D>(true);
    if (collider) {
        const Rect bounds = collider->Bounds();
        const Vec2 centre = bounds.Center();
        return Vec3(centre.x, centre.y + bounds.height / 2 + kAboveCollider, origin.z);
    }
    return origin;
}

// Takes itemId by value because the search may replace it. Required items are settled first, then
// empty stocks, then stations offering the item, and last any object of that name.
Object* TMHintManager::FindHintArrowTarget(std::string itemId, int part, std::string& arrowNameOverride) {
    arrowNameOverride.clear();
    std::vector<std::string>* hints = Hints();

    // An item that needs another one carried first points at that one.
    for (RequireSlotItem* require : GetWorld().FindAll<RequireSlotItem>()) {
        SlotItem* own = require->GetObject().GetComponent<SlotItem>();
        if (!own)
            own = require->GetObject().GetComponentInChildren<SlotItem>(true);
        SlotItem* needed = require->targetSlotItem.Get();
        // The comparison uses the current itemId, which the loop may have replaced, so a
        // requirement of the required item is followed too if it comes later in the list.
        if (!own || !needed || own->itemId != itemId)
            continue;
        const std::string first = needed->itemId;
        if (Carries(first))
            break;
        // When the needed item is not yet listed, the original is taken off the list and parked in
        // requireSlotItemHint, from which OnItemAdd raises its arrow. If the needed item is
        // already listed, nothing is parked.
        if (hints && !Contains(*hints, first)) {
            RemoveHint(itemId);
            requireSlotItemHint = itemId;
        }
        itemId = first;
        AddHint(first);
        arrowNameOverride = first;
    }

    const std::vector<std::string> parts = Parts(itemId);

    // An empty stock points at the station that refills it.
    const std::vector<Stocker*> stockers = GetWorld().FindAll<Stocker>();
    for (Stocker* stock : stockers) {
        if (stock->stockerCount() > 0)
            continue;
        SlotItem* slot = StationSlot(stock->GetObject());
        if (!slot)
            continue;
        // Searches the parts from the given index onward: for "Tea_Milk", part 1 considers just
        // "Milk", part 0 both. The clamp keeps the start within the vector, and a negative part
        // matches no stock.
        const bool wanted = part >= 0 && std::find(parts.begin() + std::min<size_t>(part, parts.size()),
                                                   parts.end(), slot->itemId) != parts.end();
        if (!wanted)
            continue;
        // The refilling station is the stock whose targetStocker is the empty one. Without one the
        // search ends with null; the stations below are not tried.
        for (Stocker* refill : stockers) {
            if (refill->targetStocker.Get() == stock) {
                AddHint(itemId + std::string(kStockerEmpty));
                AddHint(itemId);
                return &refill->GetObject();
            }
        }
        return nullptr;
    }

    const std::string* wantedPart = part >= 0 && size_t(part) < parts.size() ? &parts[part] : nullptr;
    for (Usable* usable : GetWorld().FindAll<Usable>()) {
        SlotItem* slot = usable->GetUsableSlotItem();
        const bool offersPart = slot && wantedPart && slot->itemId == *wantedPart;
        const bool named = usable->GetObject().Name() == itemId;
        const bool offersWhole = slot && slot->itemId == itemId;
        if (offersPart || named || offersWhole)
            return &usable->GetObject();
    }
    return GetWorld().FindByName(itemId);
}

// Hint list upkeep --------------------------------------------------------------

void TMHintManager::OnItemAdd(int /*count*/, const std::string& item) {
    try {
        RecordItem(item);
        // The arrow's name is sought within the new item's id, so an arrow named "Milk" also goes
        // when "Tea_Milk" is added.
        if (HintArrow* arrow = FirstArrow()) {
            if (item.find(arrow->GetObject().Name()) != std::string::npos)
                DespawnHintArrow(&arrow->GetObject());
        }
        if (!requireSlotItemHint.empty()) {
            // Copied and cleared before the call, since FindHintArrowTarget may write a new
            // waiting item into the same field and a later clear would lose it.
            const std::string waiting = requireSlotItemHint;
            requireSlotItemHint.clear();
            SpawnHintArrow(waiting, 0, false);
        }
    } catch (const std::exception& error) {
        LogHandlerError(error);
    }
}

void TMHintManager::OnActionChainAdd(Usable* usable, const ActionData& /*data*/) {
    try {
        if (!usable)
            return;
        // The entry is made as soon as the action joins the chain: the station's item, or the
        // object's name where it has no slot.
        if (SlotItem* slot = usable->GetUsableSlotItem())
            RecordItem(slot->itemId);
        else
            AddHint(usable->GetObject().Name());
    } catch (const std::exception& error) {
        LogHandlerError(error);
    }
}

void TMHintManager::OnStockerChange(Stocker* sender, int id, int count, int /*max*/) {
    try {
        if (!sender)
            return;
        // A restocker reports its target's counts, so the item is the target's.
        Stocker* reported = sender->targetStocker ? sender->targetStocker.Get() : sender;
        const std::string base = reported->ItemId();
        if (base.empty()) {
            Log::Warning("Stocker '{}' has no product slot to name its item", sender->GetObject().Name());
            return;
        }
        // Stocks report their state on every restock step too, full or not: only a
        // count that fell means the item was taken.
        auto last = _lastCounts.find(id);
        // The first report under an id sets the baseline. For counts 3, 3, 2 only the last is a
        // taking; a refill from 0 to 3 is not.
        const bool taken = last != _lastCounts.end() && count < last->second;
        _lastCounts[id] = count;
        if (HintArrow* arrow = FirstArrow(); arrow && taken) {
            if (base.find(arrow->GetObject().Name()) != std::string::npos)
                DespawnHintArrow(&arrow->GetObject());
        }
        std::vector<std::string>* hints = Hints();
        const std::string emptied = base + std::string(kStockerEmpty);
        // A stock may report 0 more than once; the listed entry marks the run-out as handled, so
        // the steps below are not repeated.
        if (count != 0 || !hints || Contains(*hints, emptied))
            return;
        hints->push_back(emptied);
        // Being deferred, the clean-up also catches entries added before it runs. Both strings are
        // captured by copy because these locals are gone by then.
        Utils::WaitFrame(this, [this, base, emptied] { ForgetItem(base, emptied); });
    } catch (const std::exception& error) {
        LogHandlerError(error);
    }
}

// For item "Milk" and keep "MilkStockerEmpty", the list "Milk", "Tea_Milk", "Tea",
// "MilkStockerEmpty" shrinks to its last two, so orders for either dropped id can raise arrows
// again. The list is fetched anew because the profile may have changed since the call was
// scheduled.
void TMHintManager::ForgetItem(const std::string& item, const std::string& keep) {
    std::vector<std::string>* hints = Hints();
    if (!hints)
        return;
    hints->erase(
        std::remove_if(hints->begin(), hints->end(),
                       [&](const std::string& entry) { return entry != keep && MentionsItem(entry, item); }),
        hints->end());
}

// New products ------------------------------------------------------------------

}  // namespace nk
