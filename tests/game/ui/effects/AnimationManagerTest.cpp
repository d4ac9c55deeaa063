/*
 * Checks how AnimationManager picks a clip file for a character, a clip name and a mood prefix,
 * and how it remembers the answer. The fixture writes small clip files into a temporary data
 * folder, points MotionAssets at it and takes the manager from Instance. Lookups then go through
 * Found, which reduces a clip to its file path so that tests can compare strings.
 */
#include "ui/effects/AnimationManager.h"
#include "ui/effects/RegisterUiEffects.h"

#include "engine/app/RegisterEngine.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/MotionAssets.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace nk::testing {
namespace {

/// A data folder with the shared rig clips and a few clips of Nelka's own.
class ClipTest : public ::testing::Test {
protected:
    ClipTest() {
        RegisterEngineClasses();
        RegisterUiEffects();
        World::SetCurrent(&world);
        world.SetService<const AssetFolder>(&assets);
        for (const char* clip : {"Nelka/happy_idle", "Nelka/walk_e", "Shared/idle", "Shared/happy_walk_e",
                                 "Shared/sit", "or/Bob/idle"})
            Write(clip);
        MotionAssets::UseFolder(assets);
        manager = AnimationManager::Instance();
    }
    ~ClipTest() override {
        // The reader is set through a static function and would otherwise stay in place after this
        // fixture's folder is gone.
        MotionAssets::SetReader({});
        world.Shutdown();
        World::SetCurrent(nullptr);
    }
    // Writes the smallest clip the tests need: one second, looping, with a single rotation key.
    // The name may contain a folder, as in "Shared/sit".
    void Write(const std::string& clip) {
        WriteFile(
            folder / ("Prefabs/Actors/Animator/" + clip + ".clip.xml"),
            "<clip length=\"1\" loop=\"true\"><track property=\"rotation\"><key time=\"0\" value=\"0\"/>"
            "</track></clip>");
    }
    // A lookup that finds nothing gives a null clip, reported here as an empty string.
    std::string Found(const std::string& character, const std::string& clip, const std::string& prefix) {
        auto found = manager->GetAnimation(character, clip, prefix);
        return found ? found->File() : "";
    }

    // The order matters: the asset folder is built from the temporary folder's path, and both
    // outlive the World that holds the asset folder as a service.
    TempFolder folder;
    AssetFolder assets{folder.Path()};
    World world;
    AnimationManager* manager = nullptr;
};

TEST(ClipFolders, NamesBecomeFolders) {
    EXPECT_EQ(AnimationManager::FolderOf("Nelka"), "Nelka");
    // Underscores become folder separators. For this name the leading "PlayDirect" is dropped too,
    // leaving "or/Bob", which is where the fixture writes that character's idle clip.
    EXPECT_EQ(AnimationManager::FolderOf("PlayDirector_Bob"), "or/Bob");
    EXPECT_EQ(AnimationManager::FolderOf("Customer_Kid_2"), "Customer/Kid/2");
    EXPECT_EQ(AnimationManager::MoodPrefix(AnimationManager::Mood::Happy), "happy_");
    EXPECT_EQ(AnimationManager::MoodPrefix(AnimationManager::Mood::Normal), "");
}

TEST_F(ClipTest, OwnClipsComeFirstAndSharedOnesFillTheGaps) {
    const std::string root = "Prefabs/Actors/Animator/";
    struct Row {
        std::string character, clip, prefix, file;
    };
    // The search goes from own clip with prefix to own plain clip, then shared with prefix, then
    // shared plain. "Customer_Ann" has no folder and there is no shared angry idle, so her angry
    // idle ends at Shared/idle. An empty character name finds nothing, even though Shared/idle
    // exists.
    const Row rows[] = {
        {"Nelka", "idle", "happy_", "Nelka/happy_idle"},
        {"Nelka", "walk_e", "happy_", "Nelka/walk_e"},  // her own plain clip beats a shared mood clip
        {"Nelka", "sit", "", "Shared/sit"},
        {"Customer_Ann", "idle", "angry_", "Shared/idle"},
        {"Customer_Ann", "walk_e", "happy_", "Shared/happy_walk_e"},
        {"PlayDirector_Bob", "idle", "", "or/Bob/idle"},
        {"Nelka", "dance", "", ""},
        {"", "idle", "", ""},
    };
    for (const Row& row : rows) {
        const std::string expected = row.file.empty() ? "" : root + row.file + ".clip.xml";
        EXPECT_EQ(Found(row.character, row.clip, row.prefix), expected)
            << row.character << " " << row.prefix << row.clip;
    }
}

TEST_F(ClipTest, AnswersAreCachedMissesIncluded) {
    EXPECT_EQ(Found("Ann", "wave", "happy_"), "");
    // HasAnimation tells whether an answer is stored, not whether a clip exists: the failed lookup
    // above already makes it true. The key includes the prefix, so the plain "wave" below is a
    // separate question and does find the new file.
    EXPECT_TRUE(manager->HasAnimation("Ann", "happy_wave"));
    Write("Shared/wave");
    EXPECT_EQ(Found("Ann", "wave", "happy_"), "") << "a miss stays a miss";
    EXPECT_EQ(Found("Ann", "wave", ""), "Prefabs/Actors/Animator/Shared/wave.clip.xml");

    // Unloading forgets the stored misses as well, so the same lookup searches again and now falls
    // back to the shared plain clip.
    manager->UnloadAnimations();
    EXPECT_FALSE(manager->HasAnimation("Ann", "happy_wave"));
    EXPECT_EQ(Found("Ann", "wave", "happy_"), "Prefabs/Actors/Animator/Shared/wave.clip.xml");
}

}  // namespace
}  // namespace nk::testing
