#pragma once

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <vector>

namespace nk {

class UiImage;
class KVToggleGroup;

/// A two-state switch that shows its picture while on. Alone, a press flips it; in a
/// group, a press turns it on and the group turns the others off (a press on the one
/// that is on changes nothing). Every write of its state is reported, also one that
/// changes nothing.
class KVToggle : public Component, public PointerHandler {
public:
    /// Takes presses.
    bool interactable = true;
    /// Raised with the toggle and its state on every write of the state.
    Event<KVToggle&, bool> OnStateChange;
    /// Set by the group the toggle belongs to.
    Ref<KVToggleGroup> group;

    bool IsOn() const { return _isOn; }
    /// Stores the state, shows the picture exactly while on and raises OnStateChange.
    void SetIsOn(bool isOn);

    void OnPointerDown(const PointerEvent& event) override;

    static void Describe(Schema<KVToggle>& schema);

protected:
    /// A toggle outside any group starts in its default state.
    void OnCreate() override;

private:
    Ref<UiImage> _targetImage;
    bool _defaultState = false;
    bool _isOn = false;
};

/// A row of toggles of which exactly one is on: the index of that one is the group's
/// value. Setting the value, or any write of a member's state from outside the group,
/// makes one member the value, turns the others off and raises OnValueChanged.
class KVToggleGroup : public Component {
public:
    Event<int> OnValueChanged;

    int Value() const { return _value; }
    /// Stores `value`, sets each member on exactly when its index is `value`, and raises
    /// OnValueChanged, also when the value did not change. Inside the group's own update
    /// it only stores the value.
    void SetValue(int value);
    const std::vector<Ref<KVToggle>>& Toggles() const { return _toggles; }

    /// A member's state was written: that member becomes the value, whatever the state.
    virtual void Toggle_OnStateChange(KVToggle& toggle, bool state);

    static void Describe(Schema<KVToggleGroup>& schema);

protected:
    /// Joins the members and sets them from the stored value, raising nothing.
    void OnCreate() override;
    void OnDestroy() override;

private:
    int _value = 0;
    std::vector<Ref<KVToggle>> _toggles;
    bool _suppressToggleChanges = false;
};

}  // namespace nk
