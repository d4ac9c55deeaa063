#pragma once

#include "framework/core/Sheet.h"

#include "engine/storage/TableFile.h"

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class AssetFolder;
class World;

/// One workbook file of the data folder, read at the first access and handed out sheet
/// by sheet: optionally projected onto listed columns, keyed by "#id" and with rows
/// filled from their "#inherits" parent. The sheet managers hold one each.
///
/// The file is "Sheets/" + subFolder + fileName + ".nkc". A file that is missing or
/// broken raises LoadError naming it at that first access; the book then stays empty,
/// so later accesses find no tables.
class SheetBook {
public:
    std::string fileName;
    /// Folder inside "Sheets/", with its trailing "/" ("Levels/"), or "".
    std::string subFolder;
    /// Column lists by sheet name, applied when that sheet is first loaded.
    std::map<std::string, std::vector<std::string>, std::less<>> filters;

    /// "Sheets/<subFolder><fileName>.nkc".
    std::string Path() const { return PathOf(subFolder, fileName); }
    /// "Sheets/<folder><workbookName>.nkc".
    static std::string PathOf(std::string_view folder, std::string_view workbookName);

    /// The sheet, loaded and cached on first request; an invalid Sheet, with the warning
    /// "Table <name> doesn't have values ", when the workbook has no such table.
    /// Throws LoadError when the workbook can't be read, when a filtered table is missing
    /// or lacks a listed column, or when a table with "#inherits" can't be keyed.
    Sheet LoadSheet(const AssetFolder* folder, std::string_view sheetName);
    /// Reads the workbook if needed and caches every table unprocessed under its name.
    void LoadData(const AssetFolder* folder);
    /// Reads the workbook named by fileName anew and lets its tables replace cached sheets
    /// of the same names; other cached sheets stay. When the read fails the previous
    /// tables and sheets stay as they were and the LoadError reaches the caller.
    void ReloadData(const AssetFolder* folder);
    /// Whether the data folder holds a file at this path.
    static bool FileExists(const AssetFolder* folder, std::string_view path);

    /// The cached sheets in the order their names first entered the cache.
    const std::vector<std::pair<std::string, Sheet>>& Sheets() const { return _sheets; }
    bool IsRead() const { return _workbook.has_value(); }
    /// Whether the first read of the workbook failed: its file is missing or broken.
    bool IsUnreadable() const { return _unreadable; }

    /// Fills empty cells of every row from its "#inherits" parent (a "-" cell becomes ""
    /// and is not filled), parents first; warns of cycles and unknown parents. The table
    /// must be keyed: `keyIndex` maps each id to its row.
    static void ResolveInheritance(Table& table, const std::map<std::string, size_t, std::less<>>& keyIndex);
    /// The table with only these columns in this order, equal rows collapsed to the first.
    /// Throws LoadError naming `file` when a column is missing.
    static Table Filter(const Table& table, const std::vector<std::string>& columns, std::string_view file);
    /// Reads and decodes a workbook file; LoadError naming it when missing or broken.
    static Workbook ReadFile(const AssetFolder* folder, const std::string& path);

private:
    void EnsureRead(const AssetFolder* folder);
    Sheet* Cached(std::string_view name);
    void Store(std::string name, Sheet sheet);

    std::optional<Workbook> _workbook;
    bool _unreadable = false;
    std::vector<std::pair<std::string, Sheet>> _sheets;
};

/// A workbook whose file is missing or broken leaves the game without its rules or texts:
/// ends the game that `world` runs in (when an engine runs it), naming the file and
/// `owner`, the manager that needed it.
void StopForUnreadableWorkbook(World& world, std::string_view owner, const std::exception& error);

}  // namespace nk
