/*
 * Opens the built data folder through the real sheet and settings classes and checks that names
 * the game relies on are present. The fixture supplies a current world with the folder as a
 * service, and the singletons are then fetched and read from there. A failure here points at the
 * data as much as at the code.
 */
#include "framework/core/RegisterFrameworkCore.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sheets/ConfigFile.h"
#include "framework/utils/Utils.h"

#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nk {
namespace {

/// The workbooks and settings the build compiles into the data folder, read as the game reads them.
class ShippedWorkbooksTest : public ::testing::Test {
protected:
    // The classes are registered and the world made current, with its asset folder, before a test
    // asks for an instance, because the sheets are loaded from that folder.
    ShippedWorkbooksTest() {
        RegisterFrameworkCore();
        World::SetCurrent(&world);
        world.SetService<const AssetFolder>(&assets);
    }
    ~ShippedWorkbooksTest() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    // Declared before the world, so it is destroyed after it: the world holds a pointer to this
    // folder as a service.
    AssetFolder assets{NELKA_BUILD_DATA};
    World world;
};

TEST_F(ShippedWorkbooksTest, BalanceTablesHoldWhatTheGameNames) {
    BalanceSheet* balance = BalanceSheet::Instance();
    // Everything below goes through this pointer, so the test stops here if there is none.
    ASSERT_NE(balance, nullptr);
    for (const char* table : {"Action", "Character", "Compound", "GroupItem", "GroupCharacter", "UsableState",
                              "ScoreBonus", "SideObjective", "Upgrade", "Scene", "Config", "Difficulty"}) {
        EXPECT_TRUE(balance->LoadSheet(table)) << table;
    }
    for (const char* action : {"actionChangeLocation", "actionAnimatorState", "actionStory", "actionLeave",
                               "actionTutorialStart", "controllablePickCompound"}) {
        EXPECT_TRUE(balance->actionSheet.Get(action).Exists()) << action;
    }
    // The lookups by name above depend on the sheet being keyed by its rows' names.
    EXPECT_TRUE(balance->actionSheet.IsKeyed());
    for (const char* bonus : {"AllClean", "FullStock", "Challenge", "SideObjective"})
        EXPECT_TRUE(balance->scoreBonusSheet.Get(bonus).Exists()) << bonus;
    for (const char* difficulty : {"Easy", "Medium", "Hard"})
        EXPECT_GT(Utils::ToInt(balance->LoadSheet("Difficulty").Get(difficulty)["#startingHearts"]), 0)
            << difficulty;
    // Two separate settings have to agree: the default level must exist, and the scene in its row
    // must be the default scene. Changing only one of them in the workbook fails here.
    const std::string defaultLevel = balance->configSheet.Get("defaultLevel")["#value"];
    const std::string defaultScene = balance->configSheet.Get("defaultScene")["#value"];
    ASSERT_NE(balance->LevelInfo(defaultLevel), nullptr);
    EXPECT_EQ(balance->LevelInfo(defaultLevel)->scene, defaultScene);

    ItemSheet* items = ItemSheet::Instance();
    // Items are loaded for one scene at a time, so the sheet is filled for the default scene
    // before it is checked.
    items->LoadCurrentLevelItemSheet(defaultScene);
    EXPECT_TRUE(items->itemSheet);
    AchievementsSheet* achievements = AchievementsSheet::Instance();
    // The id lists are checked only after this call, which prepares the achievement data.
    achievements->Initialize();
    EXPECT_FALSE(achievements->achiIdList.empty());
    EXPECT_FALSE(achievements->trophyIdList.empty());
}

TEST_F(ShippedWorkbooksTest, SettingsOfferTheLanguageChoice) {
    ConfigFile* config = ConfigFile::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(Utils::ToBool((*config)["langselect"]));
    EXPECT_TRUE(assets.ReadText("version.txt").has_value());
}

}  // namespace
}  // namespace nk
