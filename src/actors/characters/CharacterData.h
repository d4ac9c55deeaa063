#pragma once

#include "framework/core/Sheet.h"

#include <string>
#include <vector>

namespace nk {

/// One row of the balance workbook's "Character" table: the character's kind, look and
/// walking speeds, and the whole row for the columns other parts read (the "#mul_"
/// duration factors, "#actionPay", "#gracePeriod", "#brawlHearts"). A missing row reads
/// as empty text in every field.
struct CharacterData {
    std::string id;
    std::string type;
    std::string skin;
    std::string walkSpeed;
    std::string storySpeed;
    std::string startingHearts;
    std::string tip;
    std::string prefers;
    Sheet::Row cfg;

    CharacterData() = default;
    /// With `filtered` the first eight fields are read by position (the table was loaded
    /// with `filter`), otherwise by column name.
    CharacterData(const Sheet::Row& row, bool filtered);

    /// The columns kept when the table is loaded, in this order.
    static const std::vector<std::string>& filter();
};

}  // namespace nk
