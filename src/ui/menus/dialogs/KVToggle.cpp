/*
 * Runs switches that stand alone or in a group where turning one on turns the others off. A press
 * reaches SetIsOn, which raises OnStateChange; a grouped switch's event lands in
 * Toggle_OnStateChange, which writes the other members and raises OnValueChanged. Those writes
 * raise OnStateChange again, so a shared flag makes the group ignore its own echoes.
 */
#include "ui/menus/dialogs/KVToggle.h"

#include "engine/widgets/Image.h"

namespace nk {
namespace {

/// Sets `flag` for the life of the guard and clears it on the way out, also when an
/// error passes through.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : _flag(flag) { _flag = true; }
    ~FlagGuard() { _flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& _flag;
};

}  // namespace

void KVToggle::Describe(Schema<KVToggle>& schema) {
    schema.Field("interactable", &KVToggle::interactable)
        .Field("_targetImage", &KVToggle::_targetImage)
        .Field("_defaultState", &KVToggle::_defaultState)
        .Field("group", &KVToggle::group);
    schema.Handler("SetIsOn", &KVToggle::SetIsOn);
}

void KVToggle::OnCreate() {
    // The group may be created before or after its members. If it came first, its choice is
    // already in place and the default must not overwrite it; if it comes later, it overwrites the
    // default.
    if (!group)
        SetIsOn(_defaultState);
}

void KVToggle::SetIsOn(bool isOn) {
    _isOn = isOn;
    if (UiImage* image = _targetImage.Get())
        image->SetEnabled(isOn);
    OnStateChange.Raise(*this, isOn);
}

void KVToggle::OnPointerDown(const PointerEvent& /*event*/) {
    if (!interactable)
        return;
    if (group) {
        if (!_isOn)
            SetIsOn(true);
    } else {
        SetIsOn(!_isOn);
    }
}

void KVToggleGroup::Describe(Schema<KVToggleGroup>& schema) {
    schema.Field("_value", &KVToggleGroup::_value).Field("_toggles", &KVToggleGroup::_toggles);
    schema.Handler("SetValue", &KVToggleGroup::SetValue);
}

void KVToggleGroup::OnCreate() {
    FlagGuard guard(_suppressToggleChanges);
    for (size_t i = 0; i < _toggles.size(); ++i) {
        KVToggle* toggle = _toggles[i].Get();
        if (!toggle)
            continue;
        toggle->group = Ref<KVToggleGroup>(this);
        toggle->SetIsOn(int(i) == _value);
        toggle->OnStateChange.Subscribe(
            this, [this](KVToggle& changed, bool state) { Toggle_OnStateChange(changed, state); });
    }
}

void KVToggleGroup::OnDestroy() {
    for (const Ref<KVToggle>& member : _toggles) {
        // The subscribed callbacks hold a bare pointer to this group, so they must go before it
        // does.
        if (KVToggle* toggle = member.Get())
            toggle->OnStateChange.UnsubscribeAll(this);
    }
}

void KVToggleGroup::SetValue(int value) {
    _value = value;
    if (_suppressToggleChanges)
        return;
    FlagGuard guard(_suppressToggleChanges);
    for (size_t i = 0; i < _toggles.size(); ++i) {
        if (KVToggle* toggle = _toggles[i].Get())
            toggle->SetIsOn(int(i) == value);
    }
    OnValueChanged.Raise(value);
}

void KVToggleGroup::Toggle_OnStateChange(KVToggle& toggle, bool /*state*/) {
    if (_suppressToggleChanges)
        return;
    // With the value at 0 in a row of three, a press on index 2 turns 0 and 1 off, stores 2 and
    // raises OnValueChanged(2) once.
    FlagGuard guard(_suppressToggleChanges);
    for (size_t i = 0; i < _toggles.size(); ++i) {
        KVToggle* member = _toggles[i].Get();
        if (!member)
            continue;
        // The flag is set here, so SetValue returns right after storing the index; its own loop
        // and event do not run.
        if (member == &toggle)
            SetValue(int(i));
        else
            member->SetIsOn(false);
    }
    OnValueChanged.Raise(_value);
}

}  // namespace nk
