/*
 * Turns a finished table into shared, indexed data that sheets, rows and iterators hold jointly.
 * The Sheet constructor builds the column indexes, the stop position and, when the ids allow it,
 * the key; lookups later only read them. Finding a row goes through the key or a scan, and reading
 * a cell goes from column name to position to text. A handle without data answers with empty
 * results, while a table without "#id" makes id lookups, key listing and iteration throw.
 */
#include "framework/core/Sheet.h"

#include "engine/base/Error.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_set>

namespace nk {

namespace detail {

/// What every copy of a Sheet and its rows share.
struct SheetData {
    Table table;
    std::string file;
    int idColumn = -1;
    bool keyed = false;
    // Maps an id to its row position; left empty when the sheet is unkeyed.
    std::map<std::string, size_t, std::less<>> key;
    /// Columns by exact name, and by lower-cased name (-1 when several share it).
    std::map<std::string, int, std::less<>> exact;
    std::map<std::string, int, std::less<>> folded;
    /// Position of the first row whose "#id" is empty (enumeration stops there).
    size_t stop = 0;
    // Built by the first Keys() call, then shared by each copy of the sheet.
    mutable std::optional<std::vector<std::string>> keys;

    // With columns "Name" and "name", asking for either finds it exactly, while "NAME" folds to
    // "name", which is marked -1, so nothing is found.
    int Column(std::string_view name) const {
        if (auto found = exact.find(name); found != exact.end())
            return found->second;
        auto found = folded.find(Fold(name));
        return found != folded.end() ? found->second : -1;
    }

    static std::string Fold(std::string_view text) {
        std::string folded(text);
        for (char& c : folded)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return folded;
    }
};

}  // namespace detail

namespace {

const std::string kEmpty;

}  // namespace

// Row ---------------------------------------------------------------------

size_t Sheet::Row::RowCountOf() const {
    return _data->table.rows.size();
}

std::string Sheet::Row::operator[](std::string_view column) const {
    if (!Exists())
        return kEmpty;
    // An unknown column arrives as -1, which the overload below reads as "".
    return (*this)[_data->Column(column)];
}

std::string Sheet::Row::operator[](int column) const {
    if (!Exists() || column < 0)
        return kEmpty;
    const auto& cells = _data->table.rows[_index];
    return size_t(column) < cells.size() ? cells[size_t(column)] : kEmpty;
}

// Sheet -------------------------------------------------------------------

Sheet::Sheet(Table table, std::string file, bool keyed) : _data(std::make_shared<detail::SheetData>()) {
    detail::SheetData& data = *_data;
    data.table = std::move(table);
    data.file = std::move(file);
    const auto& columns = data.table.columns;
    for (size_t i = 0; i < columns.size(); ++i) {
        data.exact.emplace(columns[i], int(i));
        auto [at, inserted] = data.folded.emplace(detail::SheetData::Fold(columns[i]), int(i));
        if (!inserted)
            at->second = -1;
    }
    data.idColumn = data.table.ColumnIndex("#id");
    data.stop = data.table.rows.size();
    if (data.idColumn < 0)
        return;
    const auto& rows = data.table.rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i][size_t(data.idColumn)].empty()) {
            data.stop = i;
            break;
        }
    }
    if (!keyed)
        return;
    data.keyed = true;
    // Ids "a", "b", "a" stop this loop at the third row, as emplace refuses the duplicate; the
    // partial key is then dropped and lookups scan. Blank ids count too, so two of them leave the
    // sheet unkeyed.
    for (size_t i = 0; i < rows.size() && data.keyed; ++i)
        data.keyed = data.key.emplace(rows[i][size_t(data.idColumn)], i).second;
    if (!data.keyed)
        data.key.clear();
}

const std::string& Sheet::Name() const {
    return _data ? _data->table.name : kEmpty;
}

bool Sheet::IsKeyed() const {
    return _data && _data->keyed;
}

void Sheet::RequireIdColumn() const {
    if (_data && _data->idColumn < 0)
        throw LoadError(_data->file, "table '" + _data->table.name + "' has no #id column");
}

std::optional<Sheet::Row> Sheet::operator[](std::string_view id) const {
    if (!_data)
        return std::nullopt;
    RequireIdColumn();
    if (_data->keyed) {
        auto found = _data->key.find(id);
        // One past the last row marks an unknown id: Exists() is then false and each cell reads
        // "".
        return Row(_data, found != _data->key.end() ? found->second : _data->table.rows.size());
    }
    const auto& rows = _data->table.rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i][size_t(_data->idColumn)] == id)
            return Row(_data, i);
    }
    return std::nullopt;
}

Sheet::Row Sheet::Get(std::string_view id) const {
    std::optional<Row> row = (*this)[id];
    return row ? *row : Row();
}

const std::vector<std::string>& Sheet::Keys() const {
    static const std::vector<std::string> none;
    if (!_data)
        return none;
    RequireIdColumn();
    if (!_data->keys) {
        std::vector<std::string> keys;
        // The views point into the table's own cells, which stay unchanged after construction.
        std::unordered_set<std::string_view> seen;
        for (const auto& row : _data->table.rows) {
            const std::string& id = row[size_t(_data->idColumn)];
            if (seen.insert(id).second)
                keys.push_back(id);
        }
        _data->keys = std::move(keys);
    }
    return *_data->keys;
}

Sheet::Iterator Sheet::begin() const {
    RequireIdColumn();
    return Iterator(_data, 0);
}

// With ids "a", "", "b" the stop is 1, so iteration yields only "a", though RowCount() is 3 and a
// lookup of "b" still succeeds.
Sheet::Iterator Sheet::end() const {
    return Iterator(_data, _data ? _data->stop : 0);
}

const Table& Sheet::Dt() const {
    static const Table none;
    return _data ? _data->table : none;
}

size_t Sheet::RowCount() const {
    return _data ? _data->table.rows.size() : 0;
}

Sheet::Row Sheet::RowAt(size_t index) const {
    return _data && index < _data->table.rows.size() ? Row(_data, index) : Row();
}

}  // namespace nk
