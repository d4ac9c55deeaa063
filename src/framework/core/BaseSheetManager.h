#pragma once

#include "framework/core/BaseManager.h"
#include "framework/core/Sheet.h"
#include "framework/core/SheetBook.h"

#include "engine/base/Error.h"
#include "engine/storage/AssetFolder.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nk {

/// A manager that owns one workbook of the data folder and hands out its sheets by
/// name (see SheetBook for how sheets are read, keyed and inherited). Its workbook is
/// named after its scene object unless `fileName` is set first; a manager created on
/// demand is therefore named after its class.
template <typename T>
class BaseSheetManager : public BaseManager<T> {
public:
    /// Workbook name without folder and extension; "" until Init names it.
    std::string fileName;
    /// Folder inside "Sheets/", with its trailing "/", or "".
    std::string subFolder;

    /// Names the workbook after the object when fileName is empty. Overrides call this first.
    void Init() override {
        if (fileName.empty())
            fileName = this->GetObject().Name();
    }

    /// The named sheet, or an invalid Sheet with a warning when the workbook lacks it.
    /// Throws LoadError naming the file when the workbook can't be read (see SheetBook).
    /// A workbook whose file is missing or broken also ends the game (see
    /// StopForUnreadableWorkbook): the game can't go on without it.
    Sheet LoadSheet(std::string_view sheetName) {
        return NeedingWorkbook([&] { return Book().LoadSheet(Folder(), sheetName); });
    }
    Sheet operator[](std::string_view sheetName) { return LoadSheet(sheetName); }

    /// Caches every table of the workbook as it stands, without filter, key or inheritance.
    void LoadData() {
        NeedingWorkbook([&] { Book().LoadData(Folder()); });
    }
    /// Reads the workbook named by fileName anew; on failure keeps what it had and throws.
    void ReloadData() { Book().ReloadData(Folder()); }
    /// Switches to another workbook, committing the name only when it reads.
    void ReloadData(std::string newFileName) {
        std::string previous = std::exchange(fileName, std::move(newFileName));
        try {
            ReloadData();
        } catch (...) {
            fileName = std::move(previous);
            _book.fileName = fileName;
            throw;
        }
    }
    /// Whether a workbook file of this name exists beside this manager's workbook.
    bool CheckSheetExists(std::string_view workbookName) const {
        return SheetBook::FileExists(Folder(), SheetBook::PathOf(subFolder, workbookName));
    }

    /// The cached sheets, in the order their names first entered the cache.
    const std::vector<std::pair<std::string, Sheet>>& Sheets() const { return _book.Sheets(); }

protected:
    BaseSheetManager() = default;

    /// Columns kept of a sheet, set before that sheet is first loaded.
    void SetFilter(std::string sheetName, std::vector<std::string> columns) {
        _book.filters[std::move(sheetName)] = std::move(columns);
    }

    /// Runs Init when the component starts.
    void OnStart() override { Init(); }

    const AssetFolder* Folder() const { return this->GetWorld().template GetService<const AssetFolder>(); }

private:
    template <typename Read>
    auto NeedingWorkbook(Read read) {
        const bool unreadableBefore = _book.IsUnreadable();
        try {
            return read();
        } catch (const LoadError& error) {
            if (!unreadableBefore && _book.IsUnreadable())
                StopForUnreadableWorkbook(this->GetWorld(), this->GetObject().Name(), error);
            throw;
        }
    }

    SheetBook& Book() {
        _book.fileName = fileName;
        _book.subFolder = subFolder;
        return _book;
    }

    SheetBook _book;
};

}  // namespace nk
