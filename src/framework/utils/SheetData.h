#pragma once

#include <string>
#include <vector>

namespace nk {

/// The cells of one worksheet: rows in order, each row a list of cell texts.
using SheetRows = std::vector<std::vector<std::string>>;

/// A whole workbook read from an XML spreadsheet: the cells of every worksheet, and
/// beside them the worksheets' names, both in the order the file lists them.
struct SheetData {
    std::vector<SheetRows> sheetContent;
    std::vector<std::string> sheetName;
};

}  // namespace nk
