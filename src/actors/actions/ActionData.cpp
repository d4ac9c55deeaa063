/*
 * Fills an action record's thirteen texts from a sheet row, by position or by column name, and
 * cuts prefixes from ids.
 */
#include "actors/actions/ActionData.h"

namespace nk {

const std::vector<std::string> ActionData::filter = {
    "#id",   "#inherits",         "#type",       "#actor", "#item", "#target", "#duration", "#emot", "#img",
    "#text", "#usessatisfaction", "#persistent", "#offset"};

ActionData::ActionData(const Sheet::Row& row, bool filtered) {
    // Same order as filter, because index i serves both: slot 3 is actor, read from cell 3 or from
    // "#actor".
    std::string* fields[] = {
        &id,   &inherits,         &type,       &actor, &item, &target, &duration, &emot, &img,
        &text, &usessatisfaction, &persistent, &offset};
    for (int i = 0; i < int(std::size(fields)); ++i)
        *fields[i] = filtered ? row[i] : row[filter[size_t(i)]];
}

std::string ActionData::PrefixOf(std::string_view actionId) {
    // Without a "_" find gives npos, so substr keeps the whole id.
    return std::string(actionId.substr(0, actionId.find('_')));
}

}  // namespace nk
