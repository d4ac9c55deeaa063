/*
 * Takes products from stations to the heroine's tray, to another stock or into a device. In the
 * picking and placing actions Fire settles only the pose, with "no_no" for a refusal, and the
 * completion tests the conditions again because tray, stock or device may have changed in between.
 * ActionPickOrCompound moves nothing itself and queues the fitting pick behind itself.
 * ActionPickStocker may put off its base completion while icons are still being launched.
 */
#include "actors/stations/PickActions.h"

#include "actors/actions/ActionManager.h"
#include "actors/actions/Controllable.h"
#include "actors/characters/ClassNames.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/TargetObject.h"
#include "actors/stations/Usable.h"
#include "actors/stations/UsableState.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/products/Compound.h"
#include "level/products/Inventory.h"
#include "level/products/SlotItem.h"
#include "ui/effects/ImageMover.h"
#include "ui/hud/HUD.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace nk {

namespace {

constexpr std::string_view kRefused = "no_no";
constexpr float kFullTrayFlash = 1;  // seconds

int TraySize() {
    TMLevel* level = TMLevel::InstanceIfAny();
    return level ? level->traySize : 5;
}

// A missing inventory counts as empty, so it does not cause a refusal at fire; the completions
// that add to the tray test for the inventory themselves.
int Carried(const Component& action) {
    const Inventory* inventory = action.GetComponent<Inventory>();
    return inventory ? inventory->Count() : 0;
}

bool TrayFull(const Component& action) {
    return Carried(action) >= TraySize();
}

/// The station's product is on show.
bool SlotShown(const SlotItem* slot) {
    // A missing slot or renderer counts as not shown.
    SpriteRenderer* renderer = slot ? slot->Renderer() : nullptr;
    return renderer && renderer->IsEnabled();
}

// Looks up the current state on each call, so a second call reaches the state that replaced the
// first.
void PickAtState(Usable& usable) {
    if (UsableState* state = usable.GetCurrentState())
        state->PickItem();
}

/// A flying icon to tray slot `slot` (1-based).
void FlyToTray(Object& from, const std::string& icon, int slot) {
    if (ImageMover* mover = ImageMover::Spawn(from.GetWorld()))
        mover->Launch(&from, icon, slot, true);
}

std::string SlotItemOf(const Object& station) {
    const Usable* usable = station.GetComponent<Usable>();
    const SlotItem* slot = usable ? usable->GetUsableSlotItem() : nullptr;
    return slot ? slot->itemId : std::string();
}

void PlayFullTray() {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound("FullTray");
}

}  // namespace

// Pick item -------------------------------------------------------------------

float ActionPickItem::CalculateBonusDuration() {
    Usable* usable = GetActionUsable();
    return usable ? usable->PickDurationFactor() : 1.f;
}

void ActionPickItem::Fire() {
    // The refusal sets the pose, effect and sound, but the action still fires; the count test in
    // OnComplete is what keeps the item at the station.
    if (TrayFull(*this)) {
        aData.emot = std::string(kRefused);
        if (HUD* hud = HUD::Instance())
            hud->FullHUDEffect(kFullTrayFlash);
        PlayFullTray();
    }
    Action::Fire();
}

void ActionPickItem::OnComplete() {
    Usable* usable = GetActionUsable();
    SlotItem* slot = usable ? usable->GetUsableSlotItem() : nullptr;
    Inventory* inventory = GetComponent<Inventory>();
    // Only a taken item is consumed at the station.
    if (usable && SlotShown(slot) && inventory && inventory->Count() < TraySize()) {
        // Copied before the station's state hears of the pick, as that may change what the slot
        // shows.
        std::string item = slot->itemId;
        inventory->AddItem(item);
        // The count is read after adding, so it is the new item's 1-based slot: with two items
        // carried before, the icon flies to slot 3.
        FlyToTray(usable->GetObject(), item, inventory->Count());
        PickAtState(*usable);
    }
    Action::OnComplete();
}

// Pick or compound --------------------------------------------------------------

void ActionPickOrCompound::Init(const ActionData& data) {
    Action::Init(data);
    Usable* usable = GetActionUsable();
    Controllable* chain = GetComponent<Controllable>();
    ActionManager* actions = ActionManager::Instance();
    if (!chain || !actions)
        return;
    // A compound under way takes the station's item as its next part; the parts it holds
    // already are picked plainly.
    const Compound* compound = Compound::Of(GetObject());
    const SlotItem* slot = usable ? usable->GetUsableSlotItem() : nullptr;
    bool holdsPart = compound && slot &&
                     std::find(compound->compounds.begin(), compound->compounds.end(), slot->itemId) !=
                         compound->compounds.end();
    // With "bun" and "patty" in the compound, a "patty" station queues the plain pick and a
    // "salad" station the compound step. Without a compound it is always the plain pick.
    std::string next = compound && !holdsPart ? "controllablePickCompound" : "controllablePickItem";
    // A row missing from the table queues nothing, without a warning.
    if (std::optional<ActionData> step = actions->Get(next))
        chain->InsertToChain(1, usable, *step);
}

// Pick from a stock -----------------------------------------------------------

float ActionPickStocker::CalculateBonusDuration() {
    Usable* usable = GetActionUsable();
    // An upgrade bonus of 0.25 shortens the action to 0.75 of its duration; no station means the
    // full duration.
    return 1 - (usable ? usable->GetUpgradeBonusValue() : 0.f);
}

void ActionPickStocker::Describe(Schema<ActionPickStocker>& schema) {
    schema.Field("offset", &ActionPickStocker::offset);
}

void ActionPickStocker::Fire() {
    Usable* usable = GetActionUsable();
    UsableState* state = usable ? usable->GetCurrentState() : nullptr;
    // A station in this state skips all the refusal tests below.
    if (ClassNames::IsA(state, "StateTimerOfferItem")) {
        Action::Fire();
        return;
    }
    Stocker* stocker = usable ? usable->GetComponent<Stocker>() : nullptr;
    Stocker* target = stocker ? stocker->targetStocker.Get() : nullptr;
    // Room is asked of wherever the unit goes: the tray without a target stock, otherwise the
    // target, in which case a full tray does not matter. An empty source stock refuses either way.
    bool refused = (!target && TrayFull(*this)) || (stocker && stocker->stockerCount() == 0) ||
                   (target && target->stockerCount() >= target->maxItemsAmount);
    if (refused)
        aData.emot = std::string(kRefused);
    Action::Fire();
}

void ActionPickStocker::OnComplete() {
    _isFired = true;
    _duration = kHoldDuration;
    // The pose carries Fire's refusal over to here, so a refused pick takes nothing even if room
    // has appeared since.
    if (aData.emot == kRefused) {
        Action::OnComplete();
        return;
    }
    Usable* usable = GetActionUsable();
    float wait = 0;
    if (usable) {
        // The link is tested first: a station with both a TargetObject and a stock goes through
        // CompleteLinked.
        if (usable->GetComponent<TargetObject>())
            wait = CompleteLinked();
        else if (Stocker* stocker = usable->GetComponent<Stocker>())
            wait = CompleteStock(*stocker);
        usable->PlaySound("pickItem");
    }
    // Zero means that nothing has to be waited for, which includes the cases where nothing was
    // taken.
    if (wait == 0) {
        Action::OnComplete();
        return;
    }
    // The action may be destroyed during the wait, so the callback holds a handle and does nothing
    // once it is empty.
    Ref<ActionPickStocker> self(this);
    Utils::DelayedCall(this, wait, [self] {
        // Names the base version explicitly; a virtual call would enter this OnComplete again and
        // pick a second time.
        if (ActionPickStocker* action = self.Get())
            action->Action::OnComplete();
    });
}

float ActionPickStocker::CompleteLinked() {
    // The caller has checked both the station and its TargetObject, so neither is tested again.
    Usable& usable = *GetActionUsable();
    Object* linked = usable.GetComponent<TargetObject>()->target.Get();
    // Read before the state hears of the pick: a place timer hides its product then.
    if (!SlotShown(usable.GetUsableSlotItem()))
        return 0;
    PickAtState(usable);
    PickAtState(usable);  // the state that replaced it hears of the pick too
    if (!linked)
        return 0;
    // The linked stock is told at once, whereas CompleteStock waits for each icon to land.
    if (Stocker* stock = linked->GetComponent<Stocker>())
        stock->IncrementVal(false);
    ImageMover::Fly(usable.GetObject(), *linked, SlotItemOf(*linked));
    return 0;
}

float ActionPickStocker::CompleteStock(Stocker& stocker) {
    Usable& usable = *GetActionUsable();
    Stocker* target = stocker.targetStocker.Get();
    if (stocker.ItemId().empty())
        return 0;
    if (!target) {
        // A stock gives its unit only to a tray with room.
        Inventory* inventory = GetComponent<Inventory>();
        // Tested before TryPickItem, so a full or missing tray does not cost the stock a unit.
        if (!inventory || inventory->Count() >= TraySize())
            return 0;
        std::string item = stocker.TryPickItem();
        if (item.empty())
            return 0;
        PickAtState(usable);
        inventory->AddItem(item);
        std::string fallback =
            usable.GetUsableSlotItem() ? usable.GetUsableSlotItem()->itemId : std::string();
        FlyToTray(usable.GetObject(), stocker.TargetIcon(fallback), inventory->Count());
        return 0;
    }
    int before = target->stockerCount();
    // A full target takes nothing, so the source keeps what it offers (a timer's product).
    if (before >= target->maxItemsAmount || stocker.TryPickItem().empty())
        return 0;
    PickAtState(usable);
    // Caps the flights at the free room: with an increment of 3 and a maximum of 5, a target
    // holding 4 gets one flight and a target holding 1 gets three.
    int flights = std::min(target->incrementVal, target->maxItemsAmount - before);
    std::string icon = target->TargetIcon(SlotItemOf(target->GetObject()));
    // The launches and landings happen later, when either station may be gone, so the callbacks
    // hold handles and check them.
    Ref<Usable> from(&usable);
    Ref<Stocker> into(target);
    for (int i = 0; i < flights; ++i) {
        // Launches are spaced by one interval: three flights start after 0, 1 and 2 intervals. The
        // target's count rises on landing, so it lags behind the launches.
        Utils::DelayedCall(&usable, i * kFlightInterval, [from, into, icon] {
            Usable* station = from.Get();
            Stocker* stock = into.Get();
            if (!station || !stock)
                return;
            ImageMover::Fly(station->GetObject(), stock->GetObject(), icon, [into] {
                if (Stocker* landed = into.Get())
                    landed->IncrementVal(true);
            });
        });
    }
    // Three flights with an offset of 1 give a wait of two intervals, the moment the last icon
    // starts.
    return float(flights - offset) * kFlightInterval;
}

// Place into a device --------------------------------------------------------------

Usable* ActionPlaceItem::Device() const {
    // Any missing link on the way from station to target object to its Usable gives null, which
    // DeviceWaits reports as not waiting.
    Usable* usable = GetActionUsable();
    TargetObject* link = usable ? usable->GetComponent<TargetObject>() : nullptr;
    Object* target = link ? link->target.Get() : nullptr;
    return target ? target->GetComponent<Usable>() : nullptr;
}

bool ActionPlaceItem::DeviceWaits() const {
    Usable* device = Device();
    // The device takes an item only while this state is enabled on it.
    return device && ClassNames::FindEnabled(device->GetObject(), "StatePlaceTimerRequireActivate");
}

void ActionPlaceItem::Fire() {
    Usable* usable = GetActionUsable();
    Stocker* stocker = usable ? usable->GetComponent<Stocker>() : nullptr;
    // A station without a stock is refused only for its device, never for lack of units.
    if ((stocker && stocker->stockerCount() == 0) || !DeviceWaits())
        aData.emot = std::string(kRefused);
    Action::Fire();
}

void ActionPlaceItem::OnComplete() {
    Usable* usable = GetActionUsable();
    Stocker* stocker = usable ? usable->GetComponent<Stocker>() : nullptr;
    Usable* device = Device();
    // Repeats the test made in Fire, since another action may have used the device or the last
    // unit meanwhile.
    if (usable && device && (!stocker || stocker->stockerCount() != 0) && DeviceWaits()) {
        if (stocker)
            stocker->DecrementVal(1);
        SlotItem* slot = usable->GetUsableSlotItem();
        SpriteRenderer* renderer = slot ? slot->Renderer() : nullptr;
        // Taken before PickAtState, which may change the shown product. Without a renderer the
        // device gets an empty sprite.
        device->basicSprite = renderer ? renderer->GetSprite() : SpriteRef{};
        PickAtState(*usable);
        ImageMover::Fly(usable->GetObject(), device->GetObject(), slot ? slot->itemId : std::string());
        // Comes last, so the device already has its new sprite when it is told of the action.
        device->OnActionFire(this);
    }
    Action::OnComplete();
}

}  // namespace nk
