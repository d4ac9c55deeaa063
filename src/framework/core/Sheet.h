#pragma once

#include "engine/storage/TableFile.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

namespace detail {
struct SheetData;
}

/// A read-only view of one table of a workbook: text cells under named columns, rows
/// keyed by their "#id" cell. A Sheet is a cheap handle that shares its table with the
/// manager that loaded it; copies stay valid for as long as any of them lives, also
/// after the manager reloads its workbook. A default-constructed Sheet is "no sheet":
/// it has no rows and every lookup finds nothing.
///
/// When every "#id" is distinct the sheet is keyed: an unknown id gives an absent row
/// whose cells read "". Otherwise lookups scan the rows and an unknown id gives nothing.
class Sheet {
public:
    class Iterator;

    /// One row of a sheet, or an absent row. Cells never fail to read: a missing row,
    /// column or index reads "".
    class Row {
    public:
        Row() = default;

        /// False for an absent row.
        bool Exists() const { return _data != nullptr && _index < RowCountOf(); }
        explicit operator bool() const { return Exists(); }

        /// The cell under the column of exactly this name; failing that, under the one
        /// column whose name differs only in letter case; "" when there is none or several.
        std::string operator[](std::string_view column) const;
        /// The cell of the column at this position; "" when out of range.
        std::string operator[](int column) const;
        /// The "#id" cell.
        std::string Id() const { return (*this)["#id"]; }
        /// The row's position in its table, for absent rows meaningless.
        size_t Index() const { return _index; }

    private:
        friend class Sheet;
        friend class Iterator;
        Row(std::shared_ptr<const detail::SheetData> data, size_t index)
            : _data(std::move(data)), _index(index) {}
        size_t RowCountOf() const;

        std::shared_ptr<const detail::SheetData> _data;
        size_t _index = 0;
    };

    /// Walks rows in table order and stops before the first row whose "#id" is "".
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Row;

        Row operator*() const { return Row(_data, _index); }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        friend class Sheet;
        Iterator(std::shared_ptr<const detail::SheetData> data, size_t index)
            : _data(std::move(data)), _index(index) {}

        std::shared_ptr<const detail::SheetData> _data;
        size_t _index = 0;
    };

    Sheet() = default;
    /// Wraps a finished table. `file` names the workbook in errors. With `keyed` the
    /// "#id" column is tried as a unique key; a table without "#id" stays unkeyed.
    Sheet(Table table, std::string file, bool keyed = true);

    explicit operator bool() const { return _data != nullptr; }
    bool IsValid() const { return _data != nullptr; }
    const std::string& Name() const;
    /// True when lookups by id use the "#id" key.
    bool IsKeyed() const;

    /// The row with this id. Keyed sheets return a Row for every id (absent for an
    /// unknown one); unkeyed sheets the first matching row, or nothing. Throws LoadError
    /// naming the workbook when the table has no "#id" column.
    std::optional<Row> operator[](std::string_view id) const;
    /// Like operator[], but an unknown id always gives an absent row.
    Row Get(std::string_view id) const;

    /// The distinct "#id" texts in table order ("" included once when present).
    /// Throws LoadError naming the workbook when the table has no "#id" column.
    const std::vector<std::string>& Keys() const;

    /// Rows up to the first blank "#id". Throws LoadError when the table has no "#id" column.
    Iterator begin() const;
    Iterator end() const;

    /// The underlying table, for readers that walk every row, blank ones included.
    const Table& Dt() const;
    size_t RowCount() const;
    /// The row at this position, absent when out of range.
    Row RowAt(size_t index) const;

private:
    void RequireIdColumn() const;

    std::shared_ptr<detail::SheetData> _data;
};

}  // namespace nk
