/*
 * Loads four station prefabs from the shipped build data into a world without real graphics and
 * checks which sandwiches the menu manager derives from them. The fixture registers the game
 * classes and offers the asset folder and scene loader as services before the test instantiates
 * stations by path. The test then hands the item table and compound keys to the manager and reads
 * back the "sandwiches" group.
 */
#include "framework/GameStart.h"
#include "framework/sheets/BalanceSheet.h"
#include "level/products/MenuMenuManager.h"
#include "level/products/SlotItem.h"

#include "engine/app/SceneLoader.h"
#include "engine/render/FolderAssetSource.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderFixture.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

/// Any file decodes as a one-texel picture: the pictures' names matter here, not their looks.
class AnyPictureCodec : public ImageCodec {
public:
    Image Decode(std::span<const uint8_t>, std::string_view) const override {
        return testing::Solid(1, 1, 0, 0, 0);
    }
    bool SavePng(const Image&, const std::string&) const override { return false; }
};

/// The sandwich bar's stations as the build ships them, with the studio's item table and
/// the balance workbook's compound keys.
class SandwichBarTest : public ::testing::Test {
protected:
    SandwichBarTest() {
        RegisterGameClasses();
        World::SetCurrent(&world);
        world.SetService<const AssetFolder>(&assets);
        world.SetService<SceneLoader>(&loader);
    }
    // Shutting down in the destructor body matters: the loader and the render assets are members,
    // so they are still alive here and are destroyed only afterwards.
    ~SandwichBarTest() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }

    // Keep this declaration order: `source` takes `assets`, `pictures` takes `source`, `codec` and
    // `device`, and `loader` takes `world` and `assets`.
    AssetFolder assets{NELKA_BUILD_DATA};
    FolderAssetSource source{assets};
    AnyPictureCodec codec;
    NullGraphicsDevice device;
    RenderAssets pictures{source, codec, device};
    RenderAssets::Scope current{pictures};
    World world;
    SceneLoader loader{world, assets, true};
};

TEST_F(SandwichBarTest, TheStudioMenuOffersBothSandwiches) {
    for (const char* station : {"BreadBin", "HamPlatter", "JamJar", "MustardPump"})
        ASSERT_NE(loader.Instantiate(std::string("Stations/") + station), nullptr) << station;
    BalanceSheet* balance = BalanceSheet::Instance();
    ItemSheet* items = ItemSheet::Instance();
    // This comes before `items->itemSheet` is read below, so the manager receives the table of
    // this level.
    items->LoadCurrentLevelItemSheet("01_louisiana_studio");

    MenuMenuManager::Sources sources;
    sources.itemTable = items->itemSheet;
    sources.compoundKeys = balance->compoundSheet.Keys();
    MenuMenuManager* menu = world.CreateObject("TMLevel").AddComponent<MenuMenuManager>();
    menu->Init(sources);
    // Vectors compare element by element, so order counts too: "bread_jam" must come first, and a
    // third sandwich would fail the test.
    EXPECT_EQ(menu->ComputePossibilities()["sandwiches"],
              (std::vector<std::string>{"bread_jam", "bread_ham_mustard"}));
}

}  // namespace
}  // namespace nk
