#pragma once

#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/storage/TableFile.h"
#include "engine/storage/TestFolders.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMInitManager.h"
#include "level/core/TMLevel.h"
#include "level/patience/DifficultyManager.h"
#include "profile/TMPlayerData.h"

#include <gtest/gtest.h>

#include <memory>

namespace nk::testing {

/// A world with a level controller, a balance workbook and a difficulty table made in
/// place (none of them reads a file), and a profile at normal difficulty.
class LevelFixture : public ::testing::Test {
protected:
    LevelFixture() {
        World::SetCurrent(&world);
        world.SetService<const AssetFolder>(&assets);
        TMInitManager::currentLevel = "1_2";
        TMLevel::tutorialInstance.Reset();
        balance = world.CreateObject("BalanceSheet").AddComponent<BalanceSheet>();
        difficulty = world.CreateObject("DifficultyManager").AddComponent<DifficultyManager>();
        level = world.CreateObject("TMLevel").AddComponent<TMLevel>();
        profile = std::make_shared<TMPlayerData>();
        profile->difficulty = 1;
        level->profileData = profile;
    }
    ~LevelFixture() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    void Frame(double seconds = 1.0 / 60) {
        world.BeginFrame(seconds);
        world.RunStarts();
        world.RunUpdates();
        world.EndFrame();
    }

    /// Frames of a tenth of a second (longer ones are cut short by the world) for `seconds`.
    void Run(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 0.1)
            Frame(left < 0.1 ? left : 0.1);
    }

    /// Writes the workbook of level "1_2"; the controller reads its tables from it.
    void WriteLevelBook(const Workbook& book) {
        auto bytes = WriteWorkbook(book);
        WriteFile(folder.Path() / "Sheets/Levels/1_2.nkc", std::string(bytes.begin(), bytes.end()));
        level->fileName = "1_2";
        level->subFolder = "Levels/";
    }

    TempFolder folder;
    AssetFolder assets{folder.Path()};
    World world;
    LogCapture log;
    BalanceSheet* balance = nullptr;
    DifficultyManager* difficulty = nullptr;
    TMLevel* level = nullptr;
    std::shared_ptr<TMPlayerData> profile;
};

}  // namespace nk::testing
