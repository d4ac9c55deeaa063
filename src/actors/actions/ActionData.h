#pragma once

#include "framework/core/Sheet.h"

#include <string>
#include <string_view>
#include <vector>

namespace nk {

/// One row of the action table as thirteen texts ("" for an empty cell): which action
/// class to make, on whom, with what and where. Timeline entries, station clicks and
/// follow-ups build or fetch one and hand it to the action manager; every running action
/// keeps its own copy, which it and its callers may change freely.
struct ActionData {
    /// The row id. Its part before the first "_" names the action's state-machine template
    /// and the state the action runs in; the whole id names its "#mul_" duration factor.
    std::string id;
    /// The parent row; the sheet loader has already applied it.
    std::string inherits;
    /// The action class to create, such as "ActionRequireItem".
    std::string type;
    /// Who acts: an object name, "%playable", "name%itemGroup", or blank-separated
    /// character or group ids (a leader and its followers).
    std::string actor;
    /// The items or parameter the action class works with.
    std::string item;
    /// Where: a station tag, the name of an object with a node, or "Exit".
    std::string target;
    /// Seconds, as text.
    std::string duration;
    /// The pose shown while fired; "no_no" marks a refused request.
    std::string emot;
    std::string img;
    std::string text;
    /// Not empty when the character's patience, not the duration, ends the action.
    std::string usessatisfaction;
    /// Not empty when a new actor starts at its target rather than at a spawn point.
    std::string persistent;
    /// A waypoint offset: two numbers in fiftieths of a unit.
    std::string offset;

    /// The columns, in the order of the fields, kept of the balance workbook's "Action" table.
    static const std::vector<std::string> filter;

    ActionData() = default;
    /// From a row. With `filtered` the cells are read by position 0 to 12 (a row of the
    /// filtered action table), otherwise by the column names of `filter`.
    ActionData(const Sheet::Row& row, bool filtered);

    /// The id up to its first "_" (the whole id when it has none).
    std::string Prefix() const { return PrefixOf(id); }
    static std::string PrefixOf(std::string_view actionId);

    bool operator==(const ActionData&) const = default;
};

}  // namespace nk
