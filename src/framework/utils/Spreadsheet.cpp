// Reading workbooks saved as XML spreadsheets.

#include "framework/utils/Utils.h"
#include "framework/utils/XmlNames.h"

#include <algorithm>
#include <string>

namespace nk {

namespace {

constexpr std::string_view kSpreadsheetNamespace = "urn:schemas-microsoft-com:office:spreadsheet";
// The widest worksheet spreadsheet programs write; a larger column number is a broken
// file, not a reason to fill memory with empty cells.
constexpr int kLastColumn = 16384;
// Every row is padded to the widest, so a few far cells in many short rows would make
// a small file fill memory; no worksheet of the game comes near this many cells.
constexpr size_t kMaxCells = size_t{1} << 20;

/// The cells of one row, each at the column its number gives when it has one (a number
/// at or left of the next free column changes nothing).
std::vector<std::string> ReadRow(const NamespacedXml& xml, const pugi::xml_node& row) {
    std::vector<std::string> cells;
    for (pugi::xml_node cell : row.children()) {
        if (cell.type() != pugi::node_element)
            continue;
        pugi::xml_attribute index = NamespacedXml::Attribute(cell, kSpreadsheetNamespace, "Index");
        int column = index ? Utils::ToInt(index.value()) : 0;
        if (column > kLastColumn)
            xml.Fail(cell, "the column number " + std::to_string(column) + " is beyond the last column, " +
                               std::to_string(kLastColumn));
        if (column > 1 && cells.size() < size_t(column - 1))
            cells.resize(size_t(column - 1));
        cells.push_back(NamespacedXml::InnerText(cell));
    }
    return cells;
}

SheetRows ReadWorksheet(const NamespacedXml& xml, const pugi::xml_node& worksheet) {
    pugi::xml_node table = NamespacedXml::Child(worksheet, kSpreadsheetNamespace, "Table");
    if (!table)
        xml.Fail(worksheet, "the worksheet has no <Table>");
    SheetRows rows;
    size_t width = 0;
    for (pugi::xml_node row : NamespacedXml::Children(table, kSpreadsheetNamespace, "Row")) {
        rows.push_back(ReadRow(xml, row));
        width = std::max(width, rows.back().size());
        if (rows.size() * width > kMaxCells)
            xml.Fail(row, "the worksheet reaches " + std::to_string(rows.size()) + " rows of " +
                              std::to_string(width) + " cells, more than the " + std::to_string(kMaxCells) +
                              " cells a worksheet may hold");
    }
    for (std::vector<std::string>& row : rows)
        row.resize(width);
    return rows;
}

SheetData ReadWorkbook(const AssetFolder* folder, std::string_view filename) {
    NamespacedXml xml = NamespacedXml::Load(folder, filename);
    pugi::xml_node root = xml.Root();
    if (NamespacedXml::NamespaceOf(root) != kSpreadsheetNamespace)
        xml.Fail(root, "<" + std::string(root.name()) + "> is not an element of an XML spreadsheet");
    SheetData workbook;
    for (pugi::xml_node worksheet : NamespacedXml::Children(root, kSpreadsheetNamespace, "Worksheet")) {
        workbook.sheetContent.push_back(ReadWorksheet(xml, worksheet));
        std::string_view name = NamespacedXml::Attribute(worksheet, kSpreadsheetNamespace, "Name").value();
        size_t first = name.find_first_not_of(" \t\r\n");
        size_t last = name.find_last_not_of(" \t\r\n");
        workbook.sheetName.emplace_back(
            first == std::string_view::npos ? std::string_view() : name.substr(first, last - first + 1));
    }
    return workbook;
}

}  // namespace

std::vector<SheetRows> Utils::ReadSpreadsheet(const AssetFolder* folder, std::string_view filename) {
    return ReadWorkbook(folder, filename).sheetContent;
}

SheetData Utils::ReadSpreadsheetExpand(const AssetFolder* folder, std::string_view filename) {
    return ReadWorkbook(folder, filename);
}

}  // namespace nk
