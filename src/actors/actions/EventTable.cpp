/*
 * Stores event arguments in a small vector of key and value pairs and converts them on reading.
 * Every reader goes through Find and then tests which type the variant holds, so a missing key or
 * a type without a conversion gives an empty or zero result instead of an error.
 */
#include "actors/actions/EventTable.h"

#include "framework/utils/Utils.h"

#include <algorithm>

namespace nk {

// A linear search keeps each key unique and in its first position; a new key goes to the end.
void EventTable::Set(std::string_view key, Value value) {
    for (auto& entry : _entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    _entries.emplace_back(std::string(key), std::move(value));
}

// The pointer is valid only until the table is cleared or gains a key, since growth can move the
// entries.
const EventTable::Value* EventTable::Find(std::string_view key) const {
    for (const auto& entry : _entries) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

std::string EventTable::Text(std::string_view key) const {
    const Value* value = Find(key);
    if (!value)
        return {};
    if (const auto* text = std::get_if<std::string>(value))
        return *text;
    if (const auto* number = std::get_if<int>(value))
        return std::to_string(*number);
    if (const auto* flag = std::get_if<bool>(value))
        return *flag ? "True" : "False";
    std::string joined;
    // The other three types are ruled out above, so this get cannot throw.
    for (const std::string& item : std::get<std::vector<std::string>>(*value)) {
        if (!joined.empty())
            joined += ' ';
        joined += item;
    }
    return joined;
}

int EventTable::Int(std::string_view key) const {
    const Value* value = Find(key);
    if (!value)
        return 0;
    if (const auto* number = std::get_if<int>(value))
        return *number;
    if (const auto* flag = std::get_if<bool>(value))
        return *flag ? 1 : 0;
    if (const auto* text = std::get_if<std::string>(value))
        return Utils::ToInt(*text);
    return 0;
}

bool EventTable::Bool(std::string_view key) const {
    const Value* value = Find(key);
    if (!value)
        return false;
    if (const auto* flag = std::get_if<bool>(value))
        return *flag;
    if (const auto* number = std::get_if<int>(value))
        return *number != 0;
    if (const auto* text = std::get_if<std::string>(value))
        return Utils::ToBool(*text);
    return false;
}

std::vector<std::string> EventTable::List(std::string_view key) const {
    const Value* value = Find(key);
    if (!value)
        return {};
    if (const auto* list = std::get_if<std::vector<std::string>>(value))
        return *list;
    // The text is not split: "a b" becomes one element. An integer or a flag gives an empty list.
    if (const auto* text = std::get_if<std::string>(value))
        return {*text};
    return {};
}

}  // namespace nk
