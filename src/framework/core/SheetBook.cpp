/*
 * Reads a workbook file once and turns its tables into cached sheets. LoadSheet takes a table
 * through a fixed chain: copy or project it, build the id key, fill inherited cells, then wrap and
 * cache the result. LoadData skips that chain and caches the tables as read. Both start with
 * EnsureRead, which remembers a failed read, so that the failure is raised once and a manager can
 * tell it from other load errors. ReloadData reads past that memory and swaps the workbook in only
 * after the read succeeds.
 */
#include "framework/core/SheetBook.h"

#include "engine/app/Engine.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/storage/AssetFolder.h"

#include <filesystem>
#include <set>

namespace nk {

namespace {

constexpr const char* kIdColumn = "#id";
constexpr const char* kInheritsColumn = "#inherits";
constexpr const char* kExplicitEmpty = "-";

/// Settles one table's inheritance, parents before children.
class InheritResolver {
public:
    // Needs both columns present, since a missing one would turn -1 into a huge index; LoadSheet
    // checks this first. Walking rows in table order suffices, as Resolve settles a parent before
    // its child.
    InheritResolver(Table& table, const std::map<std::string, size_t, std::less<>>& key)
        : _table(table),
          _key(key),
          _idColumn(size_t(table.ColumnIndex(kIdColumn))),
          _inheritColumn(size_t(table.ColumnIndex(kInheritsColumn))) {
        for (size_t row = 0; row < table.rows.size(); ++row)
            Resolve(row);
    }

private:
    void Resolve(size_t row) {
        auto& cells = _table.rows[row];
        // Meeting a row that is still being resolved closes a cycle. If row a inherits b and b
        // inherits a, b is filled from a as it stands, then a from b, with one warning.
        if (_resolving.contains(row)) {
            Log::Warning("Couldn't resolve inheritance; #id '{}' created a cycle in '{}'", cells[_idColumn],
                         _table.name);
            return;
        }
        if (_resolved.contains(row))
            return;
        const std::string parentId = cells[_inheritColumn];
        if (parentId.empty())
            return;
        auto parent = _key.find(parentId);
        if (parent == _key.end()) {
            Log::Warning("Couldn't resolve inheritance; #id '{}' not found in table '{}'", parentId,
                         _table.name);
            _resolved.insert(row);
            return;
        }
        _resolving.insert(row);
        Resolve(parent->second);
        _resolving.erase(row);
        const auto& from = _table.rows[parent->second];
        for (size_t column = 0; column < cells.size(); ++column) {
            // Suppose the parent has "5", "7" and the child "-", "": the child ends with "" and
            // "7".
            if (cells[column] == kExplicitEmpty)
                cells[column].clear();
            else if (cells[column].empty())
                cells[column] = from[column];
        }
        _resolved.insert(row);
    }

    Table& _table;
    const std::map<std::string, size_t, std::less<>>& _key;
    size_t _idColumn;
    size_t _inheritColumn;
    // Rows settled once must not be filled again: a cell cleared from "-" would look empty and
    // take the parent's text.
    std::set<size_t> _resolved;
    std::set<size_t> _resolving;
};

}  // namespace

std::string SheetBook::PathOf(std::string_view folder, std::string_view workbookName) {
    return "Sheets/" + std::string(folder) + std::string(workbookName) + ".nkc";
}

bool SheetBook::FileExists(const AssetFolder* folder, std::string_view path) {
    if (!folder)
        return false;
    std::optional<std::filesystem::path> file = folder->Resolve(path);
    std::error_code error;
    return file && std::filesystem::is_regular_file(*file, error);
}

Workbook SheetBook::ReadFile(const AssetFolder* folder, const std::string& path) {
    if (!folder)
        throw LoadError(path, "no data folder to read the workbook from");
    std::optional<std::vector<uint8_t>> bytes = folder->ReadBytes(path);
    if (!bytes)
        throw LoadError(path, "the workbook is missing or unreadable");
    return ReadWorkbook(*bytes, path);
}

void SheetBook::EnsureRead(const AssetFolder* folder) {
    if (_workbook)
        return;
    // A failed read leaves an empty book behind, so later requests only warn.
    _workbook.emplace();
    try {
        *_workbook = ReadFile(folder, Path());
    } catch (const LoadError&) {
        // Set just for a failed file read, so BaseSheetManager ends the game for that and not for,
        // say, a missing column.
        _unreadable = true;
        throw;
    }
}

Sheet* SheetBook::Cached(std::string_view name) {
    for (auto& [cachedName, sheet] : _sheets) {
        if (cachedName == name)
            return &sheet;
    }
    return nullptr;
}

void SheetBook::Store(std::string name, Sheet sheet) {
    // Replacing in place keeps the sheet's position; handles given out earlier keep the old table.
    if (Sheet* cached = Cached(name))
        *cached = std::move(sheet);
    else
        _sheets.emplace_back(std::move(name), std::move(sheet));
}

Table SheetBook::Filter(const Table& table, const std::vector<std::string>& columns, std::string_view file) {
    std::vector<size_t> picked;
    for (const std::string& column : columns) {
        int index = table.ColumnIndex(column);
        if (index < 0)
            throw LoadError(std::string(file),
                            "table '" + table.name + "' lacks the column '" + column + "'");
        picked.push_back(size_t(index));
    }
    Table filtered{table.name, columns, {}};
    std::set<std::vector<std::string>> seen;
    for (const auto& row : table.rows) {
        std::vector<std::string> kept;
        kept.reserve(picked.size());
        for (size_t index : picked)
            kept.push_back(row[index]);
        // Rows (1, a, x) and (1, a, y) projected onto the first two columns both give (1, a), so
        // one remains and its id can be unique.
        if (seen.insert(kept).second)
            filtered.rows.push_back(std::move(kept));
    }
    return filtered;
}

void SheetBook::ResolveInheritance(Table& table, const std::map<std::string, size_t, std::less<>>& keyIndex) {
    InheritResolver resolver(table, keyIndex);
}

Sheet SheetBook::LoadSheet(const AssetFolder* folder, std::string_view sheetName) {
    EnsureRead(folder);
    if (Sheet* cached = Cached(sheetName))
        return *cached;
    const std::string path = Path();
    const Table* found = _workbook->Find(sheetName);
    auto filter = filters.find(sheetName);
    if (filter != filters.end() && !found)
        throw LoadError(path, "the filtered table '" + std::string(sheetName) + "' is missing");
    if (!found) {
        Log::Warning("Table {} doesn't have values ", sheetName);
        return Sheet();
    }
    // Works on a copy, so the workbook keeps its tables as read. Filtering comes before the key,
    // which stores row positions that dropped rows would shift; a filter must also list "#id" and
    // "#inherits" for the steps below to see them.
    Table table = filter != filters.end() ? Filter(*found, filter->second, path) : *found;

    std::map<std::string, size_t, std::less<>> key;
    int idColumn = table.ColumnIndex(kIdColumn);
    bool keyed = idColumn >= 0;
    for (size_t row = 0; keyed && row < table.rows.size(); ++row)
        keyed = key.emplace(table.rows[row][size_t(idColumn)], row).second;
    if (!keyed)
        Log::Warning("Couldn't set PrimaryKey to #id in sheet '{}' of file '{}'", sheetName, fileName);
    if (table.ColumnIndex(kInheritsColumn) >= 0) {
        if (!keyed)
            throw LoadError(path,
                            "table '" + table.name + "' inherits rows but its #id values are not unique");
        ResolveInheritance(table, key);
    }
    Sheet sheet(std::move(table), path, keyed);
    Store(std::string(sheetName), sheet);
    return sheet;
}

void SheetBook::LoadData(const AssetFolder* folder) {
    EnsureRead(folder);
    for (const Table& table : _workbook->tables)
        Store(table.name, Sheet(table, Path()));
}

void SheetBook::ReloadData(const AssetFolder* folder) {
    Workbook fresh = ReadFile(folder, Path());
    // With the workbook set, EnsureRead inside LoadData reads nothing more.
    _workbook = std::move(fresh);
    LoadData(folder);
}

// Without an engine service in the world nothing happens here; BaseSheetManager rethrows the error
// either way.
void StopForUnreadableWorkbook(World& world, std::string_view owner, const std::exception& error) {
    if (Engine* engine = world.GetService<Engine>())
        engine->Fail(fmt::format("{} (needed by {})", error.what(), owner));
}

}  // namespace nk
