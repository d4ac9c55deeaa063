#pragma once

#include "framework/core/BaseSheetManager.h"
#include "framework/core/RegisterFrameworkCore.h"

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
