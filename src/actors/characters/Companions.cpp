/*
 * Small components that sit beside characters and stations. Most hold data or switch one object.
 * UpgradableColider passes pointer events on by handler name through ClassNames, so it needs no
 * knowledge of the station's class.
 */
#include "actors/characters/Companions.h"

#include "actors/characters/ClassNames.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/Usable.h"

#include "engine/base/Log.h"
#include "engine/scene/Registry.h"
#include "engine/widgets/Selectable.h"

#include <algorithm>

namespace nk {

TMOrder& TMOrder::Init(std::vector<std::string> startingItems) {
    // The parameter is moved from here, so the original must be copied from `_items` and not from
    // the parameter.
    _items = std::move(startingItems);
    _original = _items;
    return *this;
}

// Takes out the first match only: an order of two equal items still wants one afterwards. The
// original order stays as it was.
bool TMOrder::TryRemoveItem(std::string_view item) {
    auto found = std::find(_items.begin(), _items.end(), item);
    if (found == _items.end())
        return false;
    _items.erase(found);
    return true;
}

void Entertainer::Describe(Schema<Entertainer>& schema) {
    schema.Field("myTable", &Entertainer::myTable)
        .Field("requiredItems", &Entertainer::requiredItems)
        .Field("currentSeat", &Entertainer::currentSeat)
        .Field("homeTag", &Entertainer::homeTag);
}

void Togglable::Describe(Schema<Togglable>& schema) {
    schema.Field("defaultState", &Togglable::defaultState)
        .Field("skipStart", &Togglable::skipStart)
        .Field("objectToToggle", &Togglable::objectToToggle);
}

void Togglable::Toggle(bool state) {
    Object* target = objectToToggle.Get();
    if (!target) {
        Log::Error("{} has no object to toggle", GetObject().Name());
        return;
    }
    target->SetActive(state);
}

void Togglable::OnStart() {
    // With `skipStart` the target keeps whatever active state it already has.
    if (!skipStart)
        Toggle(defaultState);
}

void TriggerToggle::OnCreate() {
    if (auto* toggle = GetComponent<nk::Toggle>())
        toggle->SetFlipOnPress(true);
}

void UpgradableColider::Describe(Schema<UpgradableColider>& schema) {
    schema.Field("upgradable", &UpgradableColider::upgradable);
}

void UpgradableColider::Relay(std::string_view handler) {
    // The result of the call is dropped, so a target without that handler ignores the event
    // without a log entry.
    if (Component* target = upgradable.Get())
        ClassNames::Call(*target, handler);
}

void UpgradableColider::OnPointerUp(const PointerEvent&) {
    Relay("MouseUpHandler");
}
void UpgradableColider::OnPointerEnter(const PointerEvent&) {
    Relay("MouseEnterHandler");
}
void UpgradableColider::OnPointerExit(const PointerEvent&) {
    Relay("MouseExitHandler");
}

}  // namespace nk
