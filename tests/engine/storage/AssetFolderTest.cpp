/*
 * Checks which asset names an AssetFolder turns into paths and which it refuses, against a real
 * folder tree with symbolic links. The fixture builds the tree anew for each test, with data as
 * the asset folder and everything else outside it. Reading goes by the same names, and a failed
 * read returns nothing and leaves a warning in the log.
 */
#include "engine/storage/AssetFolder.h"

#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::TempFolder;
using testing::WriteFile;

class AssetFolderTest : public ::testing::Test {
protected:
    AssetFolderTest() {
        WriteFile(temp / "data/art/cafe.png", "picture");
        WriteFile(temp / "data/text/hello world.txt", "hello");
        // The name begins with "data", so comparing paths as plain text would take this folder for
        // a part of the asset folder.
        WriteFile(temp / "data2/secret.txt", "next door");
        WriteFile(temp / "outside.txt", "outside");
        // Three of the links lead out of the folder and one stays inside. What decides is where a
        // link ends, not where it lies.
        fs::create_directory_symlink("/etc", temp / "data/etc-link");
        fs::create_symlink(temp / "outside.txt", temp / "data/outside-link.txt");
        fs::create_directory_symlink(temp / "data2", temp / "data/sibling");
        fs::create_symlink(temp / "data/art/cafe.png", temp / "data/inside-link.png");
    }

    TempFolder temp;
};

TEST_F(AssetFolderTest, ResolvesNamesInsideTheFolder) {
    AssetFolder assets(temp / "data/./");
    const std::string root = (temp / "data").string();
    // A file need not exist to be resolved, as not-yet.png shows. Links are followed, so
    // inside-link.png gives the path of the picture, and %20 in a file URL becomes a space.
    const std::pair<std::string, fs::path> cases[] = {
        {"art/cafe.png", temp / "data/art/cafe.png"},
        {"art/./cafe.png", temp / "data/art/cafe.png"},
        {"art/not-yet.png", temp / "data/art/not-yet.png"},
        {"inside-link.png", temp / "data/art/cafe.png"},
        {"file://" + root + "/art/cafe.png", temp / "data/art/cafe.png"},
        {"file://" + root + "/text/hello%20world.txt", temp / "data/text/hello world.txt"},
    };
    for (const auto& [asset, expected] : cases) {
        EXPECT_EQ(assets.Resolve(asset), expected) << asset;
    }
}

TEST_F(AssetFolderTest, RefusesNamesThatLeaveTheFolder) {
    AssetFolder assets(temp / "data");
    const std::string root = (temp / "data").string();
    // "art/.." stays within bounds but names the folder itself, which is refused as well. The
    // length 17 is 12 + 1 + 4 characters and keeps the text after the null character, which would
    // otherwise end the string.
    const std::string refused[] = {
        "",
        "../outside.txt",
        "art/../../outside.txt",
        "art/..",
        "/etc/passwd",
        "etc-link/passwd",
        "outside-link.txt",
        "sibling/secret.txt",
        std::string("art/cafe.png\0.txt", 17),
        "file:///etc/passwd",
        "file://" + root + "/../outside.txt",
        "file://" + root + "2/secret.txt",
        "file://localhost" + root + "/art/cafe.png",
        "file://" + root + "/art/bad%zzescape",
        "http://example.invalid/art/cafe.png",
        "data:text/plain,hello",
    };
    for (const std::string& asset : refused) {
        EXPECT_EQ(assets.Resolve(asset), std::nullopt) << asset;
    }
}

TEST_F(AssetFolderTest, ReadsFilesAndWarnsAboutMissingOrRefused) {
    AssetFolder assets(temp / "data");
    LogCapture log;
    EXPECT_EQ(assets.ReadText("text/hello world.txt"), "hello");
    EXPECT_EQ(assets.ReadBytes("art/cafe.png"), (std::vector<uint8_t>{'p', 'i', 'c', 't', 'u', 'r', 'e'}));
    // Checked before the failing reads, so that the warnings found later can only come from them.
    EXPECT_TRUE(log.lines.empty());

    EXPECT_EQ(assets.ReadText("art/missing.png"), std::nullopt);
    // A folder resolves like a file but can't be read as one.
    EXPECT_EQ(assets.ReadBytes("art"), std::nullopt);
    EXPECT_EQ(assets.ReadText("../outside.txt"), std::nullopt);
    EXPECT_TRUE(log.Has({"art/missing.png", "No such file"}));
    EXPECT_TRUE(log.Has({"'art'"}));
    EXPECT_TRUE(log.Has({"../outside.txt", "refused"}));
}

}  // namespace
}  // namespace nk
