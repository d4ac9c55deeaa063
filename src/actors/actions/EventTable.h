#pragma once

#include "engine/scene/Event.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nk {

class Component;

/// The argument table that actions, station states, characters and the level pass with
/// their events: values under text keys, each a text, an integer, a flag or a list of
/// texts. Keys keep the order they were first set in.
///
/// A sender owns its table and clears and refills it at each of its events, so a
/// listener that keeps a value must copy it.
///
/// Keys in use: "actor", "group", "actor_mood", "inventorycount", "itemID", "event",
/// "mood", "usable", "timelineType", "hidden_object", "customersserved", "tip",
/// "_isQuick", "_isFull". The level workbooks name them, so they are data too.
class EventTable {
public:
    using Value = std::variant<std::string, int, bool, std::vector<std::string>>;

    void Clear() { _entries.clear(); }
    /// Sets the key, replacing its old value in place.
    void Set(std::string_view key, Value value);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    /// The value under the key, or null.
    const Value* Find(std::string_view key) const;

    /// The value as text: a text as it is, an integer in decimal, a flag as "True" or
    /// "False", a list joined by single blanks; "" when the key is missing.
    std::string Text(std::string_view key) const;
    /// An integer, a flag as 0 or 1, a text read leniently; 0 when missing.
    int Int(std::string_view key) const;
    /// A flag, an integer other than 0, a text "true" or "1"; false when missing.
    bool Bool(std::string_view key) const;
    /// A list, a text as a one-element list; empty when missing.
    std::vector<std::string> List(std::string_view key) const;

    size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::vector<std::pair<std::string, Value>> _entries;
};

/// The events that carry a table: the sender (an action, a station state, a character or
/// the level controller) and its table.
using ActionEvHandler = Event<Component*, const EventTable&>;

}  // namespace nk
