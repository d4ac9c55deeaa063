#pragma once

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace nk {

class NodeFollower;
class Object;
class Usable;

template <typename T>
class Schema;

/// A tavern customer's order: the items still wanted and the order as first made.
class TMOrder : public Component {
public:
    TMOrder& Init(std::vector<std::string> startingItems);
    std::vector<std::string>& Items() { return _items; }
    const std::vector<std::string>& Original() const { return _original; }
    /// Removes one occurrence; false when the item was not wanted.
    bool TryRemoveItem(std::string_view item);
    bool IsEmpty() const { return _items.empty(); }
    int Count() const { return int(_items.size()); }

private:
    std::vector<std::string> _items;
    std::vector<std::string> _original;
};

/// What an entertainer serves: its table, the items it asks for, its seat and home.
class Entertainer : public Component {
public:
    Ref<Usable> myTable;
    std::vector<std::string> requiredItems;
    Ref<NodeFollower> currentSeat;
    std::string homeTag;

    static void Describe(Schema<Entertainer>& schema);
};

/// An object that actions switch on and off by this object's name.
class Togglable : public Component {
public:
    bool defaultState = false;
    bool skipStart = false;
    Ref<Object> objectToToggle;

    /// Logs an error and changes nothing when there is no object to switch.
    void Toggle(bool state);

    static void Describe(Schema<Togglable>& schema);

protected:
    void OnStart() override;
};

/// Beside a toolkit toggle: makes it flip on press, so that the release does not flip it back.
class TriggerToggle : public Component {
protected:
    void OnCreate() override;
};

/// A collider that stands in for an upgradable station in the shop: its press and
/// hover go to that station's handlers.
class UpgradableColider : public Component, public PointerHandler {
public:
    /// The upgradable station's component.
    Ref<Component> upgradable;

    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

    static void Describe(Schema<UpgradableColider>& schema);

private:
    void Relay(std::string_view handler);
};

}  // namespace nk
