#include "level/hints/HintArrow.h"

#include "level/hints/TMHintManager.h"
#include "level/products/SlotItem.h"

#include "actors/actions/ActionData.h"
#include "actors/actions/Controllable.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/Usable.h"
#include "engine/scene/Object.h"

#include <string_view>

namespace nk {

namespace {

constexpr std::string_view kCompound = "ActionCompound";
constexpr std::string_view kPickItem = "ActionPickItem";
constexpr std::string_view kPickStocker = "ActionPickStocker";
constexpr std::string_view kTimedRestock = "ActionTimedRestock";
/// The changing-room arrow's shift from its place, in its parent's space.
constexpr Vec3 kChangingRoomShift{1.35f, -1.0f, 0.0f};

bool Holds(const std::string& name, const std::string& item) {
    return !item.empty() && name.find(item) != std::string::npos;
}

/// The item of the station that `usable`'s stocker refills, or "".
std::string RefilledItem(const Usable& usable) {
    Stocker* stocker = usable.GetComponent<Stocker>();
    Stocker* target = stocker ? stocker->targetStocker.Get() : nullptr;
    if (!target)
        return {};
    Usable* station = target->GetComponent<Usable>();
    SlotItem* slot = station ? station->GetUsableSlotItem() : target->GetComponent<SlotItem>();
    return slot ? slot->itemId : std::string();
}

}  // namespace

void HintArrow::Describe(Schema<HintArrow>& schema) {
    schema.Field("currentPart", &HintArrow::currentPart);
}

void HintArrow::OnStart() {
    Controllable::OnActionChainAddEv.Subscribe(
        this, [this](Usable* usable, const ActionData& data) { OnActionChainAdd(usable, data); });
    if (GetObject().Name() == kChangingRoom) {
        Object& arrow = GetObject();
        arrow.SetLocalRotation(arrow.LocalRotation() + kChangingRoomTurn);
        arrow.SetLocalPosition(arrow.LocalPosition() + kChangingRoomShift);
    }
}

void HintArrow::OnDestroy() {
    Controllable::OnActionChainAddEv.UnsubscribeAll(this);
    if (TMHintManager* manager = TMHintManager::InstanceIfAny())
        manager->ResetHintTimer();
}

void HintArrow::Replace(int respawnPart) {
    const std::string name = GetObject().Name();
    GetWorld().Destroy(GetObject());
    if (respawnPart < 0)
        return;
    if (TMHintManager* manager = TMHintManager::InstanceIfAny())
        manager->SpawnHintArrow(name, respawnPart, false);
}

void HintArrow::OnActionChainAdd(Usable* usable, const ActionData& data) {
    if (!usable || IsDoomed() || GetObject().IsDoomed())
        return;
    const std::string name = GetObject().Name();
    if (usable->GetObject().Name() == name) {
        Replace(-1);
        return;
    }
    SlotItem* slot = usable->GetUsableSlotItem();
    Stocker* stocker = usable->GetComponent<Stocker>();
    if (!slot || (stocker && stocker->stockerCount() == 0))
        return;
    const std::string_view type = data.type;
    if (currentPart > 0 && type != kCompound) {
        Replace(0);
        return;
    }
    const std::string& item = slot->itemId;
    if ((type == kPickItem || type == kPickStocker) && name == item) {
        Replace(-1);
        return;
    }
    if ((type == kPickStocker || type == kTimedRestock) && Holds(name, RefilledItem(*usable))) {
        Replace(-1);
        return;
    }
    if (type != kCompound)
        return;
    if (!Holds(name, item)) {
        Replace(0);
        return;
    }
    const std::vector<std::string> parts = TMHintManager::Parts(name);
    if (parts.size() < 2 || parts[0] == parts[1]) {
        Replace(-1);
        return;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] != item || int(i) != currentPart)
            continue;
        Replace(i + 1 < parts.size() ? int(i + 1) : -1);
        return;
    }
}

}  // namespace nk
