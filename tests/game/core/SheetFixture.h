#pragma once

#include "framework/core/BaseSheetManager.h"
#include "framework/core/RegisterFrameworkCore.h"
#include "framework/sheets/BalanceSheet.h"

#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/storage/TableFile.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk::testing {

/// A table from rows of cells; the first row names the columns.
inline Table MakeTable(std::string name, std::vector<std::vector<std::string>> rows) {
    Table table{std::move(name), rows.front(), {}};
    rows.erase(rows.begin());
    table.rows = std::move(rows);
    return table;
}

/// A row of the balance workbook's Action table with its id, class, actors and duration;
/// every other cell is empty.
inline std::vector<std::string> ActionRow(std::string id, std::string type, std::string actor = "%playable",
                                          std::string duration = "") {
    const std::vector<std::string>& columns = BalanceSheet::ActionColumns();
    std::vector<std::string> cells(columns.size(), "");
    auto set = [&](std::string_view column, std::string value) {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == column)
                cells[i] = std::move(value);
    };
    set("#id", std::move(id));
    set("#type", std::move(type));
    set("#actor", std::move(actor));
    set("#duration", std::move(duration));
    return cells;
}

/// A world whose data folder is a fresh temporary folder.
class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest() {
        RegisterFrameworkCore();
        World::SetCurrent(&world);
        world.SetService<const AssetFolder>(&assets);
    }
    ~DataFolderTest() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    void WriteBook(const std::string& relative, const Workbook& book) {
        auto bytes = WriteWorkbook(book);
        WriteFile(folder / relative, std::string(bytes.begin(), bytes.end()));
    }

    TempFolder folder;
    AssetFolder assets{folder.Path()};
    World world;
    LogCapture log;
};

}  // namespace nk::testing
