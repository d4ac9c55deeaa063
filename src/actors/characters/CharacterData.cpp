/*
 * Turns one sheet row into character fields, by position for a table loaded with the filter and by
 * column name otherwise.
 */
#include "actors/characters/CharacterData.h"

#include "framework/sheets/BalanceSheet.h"

namespace nk {

CharacterData::CharacterData(const Sheet::Row& row, bool filtered) : cfg(row) {
    // Must keep the order of the list from filter().
    std::string* fields[] = {&id, &type, &skin, &walkSpeed, &storySpeed, &startingHearts, &tip, &prefers};
    const auto& columns = filter();
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = filtered ? row[int(i)] : row[columns[i]];
}

const std::vector<std::string>& CharacterData::filter() {
    return BalanceSheet::CharacterColumns();
}

}  // namespace nk
