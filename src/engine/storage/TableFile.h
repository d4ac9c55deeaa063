#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

/// A grid of text cells under named columns, as the game's data sheets hold them.
/// Every row has exactly as many cells as there are columns.
struct Table {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;

    /// Index of the column with this name, or -1 when there is none.
    int ColumnIndex(std::string_view column) const;

    bool operator==(const Table&) const = default;
};

/// A set of named tables read and written as one file.
struct Workbook {
    std::vector<Table> tables;

    /// The first table with this name, or nullptr.
    const Table* Find(std::string_view name) const;

    bool operator==(const Workbook&) const = default;
};

/// The bytes as a gzip stream, the form a table file wraps its payload in. `level` is
/// zlib's, 1 (fastest) to 9 (smallest). Throws std::runtime_error when zlib fails.
std::vector<uint8_t> Gzip(std::span<const uint8_t> bytes, int level = 9);

/// Serialises a workbook into the bytes of a table file: a gzip stream holding
/// a small binary payload of counts and length-prefixed UTF-8 strings.
/// Rows shorter than the column list are written padded with empty cells;
/// a row longer than it throws std::invalid_argument.
std::vector<uint8_t> WriteWorkbook(const Workbook& workbook);

/// Reads what WriteWorkbook wrote. Throws LoadError naming fileNameForErrors when
/// the bytes are not a gzip stream, are truncated or corrupted, carry another magic
/// or version, or hold a count or length that runs past the end of the data.
Workbook ReadWorkbook(std::span<const uint8_t> bytes, std::string_view fileNameForErrors);

/// Parses tab-separated text: the first line names the columns, each later line is
/// a row. There is no quoting; cells are kept verbatim. "\r\n" line ends and a
/// leading byte-order mark are accepted, trailing empty lines are dropped and short
/// rows are padded with empty cells. Throws LoadError with file and line for a row
/// with more cells than the header, a missing, empty or repeated column name, or
/// text that is not UTF-8. The table is named after the file's stem.
Table ParseTsv(std::string_view text, std::string_view file);

}  // namespace nk
