/*
 * Checks how the data and desktop folders are chosen from environment variables and the
 * user-dirs.dirs file, and how pictures are copied to a folder without replacing anything there.
 * Environment lookups go through FakeEnvironment, so the real variables of the machine don't
 * matter, while file work happens in a TempFolder on the real file system. Failures are expected
 * as a false or empty result together with a logged warning or error, which LogCapture collects.
 */
#include "engine/storage/UserFolders.h"

#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

#include <map>

namespace nk {
namespace {

namespace fs = std::filesystem;
using testing::FolderNames;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// The returned lookup owns its map, so it can outlive the caller's values. A name that isn't in
// the map gives nullopt, which is different from a variable set to an empty string.
EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        auto found = values.find(std::string(name));
        return found == values.end() ? std::nullopt : std::optional(found->second);
    };
}

TEST(UserFolders, DataFolderFollowsTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::optional<fs::path> explicitData;
        fs::path expected;
    };
    // The application folder is added to a base from the environment, so /data becomes
    // /data/nelka. An explicit folder wins over the environment and is used as it stands, with
    // nothing added.
    const Case cases[] = {
        {{{"HOME", "/home/ada"}}, {}, "/home/ada/.local/share/nelka"},
        {{{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "/data"}}, {}, "/data/nelka"},
        // A relative XDG_DATA_HOME is invalid by the rules and ignored.
        {{{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "rel/data"}}, {}, "/home/ada/.local/share/nelka"},
        {{{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "/data"}}, fs::path("/saves/here"), "/saves/here"},
    };
    for (const Case& c : cases) {
        UserFolders folders = UserFolders::FromEnvironment(c.explicitData, FakeEnvironment(c.environment));
        EXPECT_EQ(folders.Data(), c.expected);
    }
}

TEST(UserFolders, DesktopComesFromUserDirsFile) {
    TempFolder temp;
    const fs::path home = temp / "home";
    // The text holds a comment and another XDG entry before the wanted one, so the parser has to
    // skip both. The literal is split after \xa4 because the c of the next piece is a hex digit
    // and would be read as part of the escape.
    WriteFile(temp / "config/user-dirs.dirs",
              "# written by the "
              "desktop\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DESKTOP_DIR=\"$HOME/Arbeitsfl\xc3\xa4"
              "che\"\n");
    auto withConfig =
        FakeEnvironment({{"HOME", home.string()}, {"XDG_CONFIG_HOME", (temp / "config").string()}});
    EXPECT_EQ(UserFolders::FromEnvironment({}, withConfig).Desktop(), home /
                                                                          "Arbeitsfl\xc3\xa4"
                                                                          "che");
    // Without the file, the desktop is ~/Desktop.
    auto withoutConfig = FakeEnvironment({{"HOME", home.string()}});
    EXPECT_EQ(UserFolders::FromEnvironment({}, withoutConfig).Desktop(), home / "Desktop");
}

TEST(UserFolders, ParsesDesktopEntries) {
    const fs::path home = "/home/ada";
    // The key has to match in full, so XDG_DESKTOP_DIRX is another entry. Spaces around the key
    // and value and a final carriage return are accepted, and an escaped quote becomes a plain
    // one. After $HOME is replaced the path has to be absolute; relative and unterminated values
    // count as no entry. The last of several entries wins.
    const std::pair<std::string, std::optional<fs::path>> cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desk\"", home / "Desk"},
        {"  XDG_DESKTOP_DIR = \"/srv/desk\"  \r", fs::path("/srv/desk")},
        {"XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\"\"", home / "My \"Desk\""},
        {"XDG_DESKTOP_DIR=\"$HOME\"", home},
        {"#XDG_DESKTOP_DIR=\"/commented\"", std::nullopt},
        {"XDG_DESKTOP_DIR=\"relative/desk\"", std::nullopt},
        {"XDG_DESKTOP_DIR=\"$HOME/unterminated", std::nullopt},
        {"XDG_DESKTOP_DIRX=\"/other\"", std::nullopt},
        {"XDG_DESKTOP_DIR=\"/first\"\nXDG_DESKTOP_DIR=\"/second\"", fs::path("/second")},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseDesktopDir(text, home), expected) << text;
    }
}

TEST(UserFolders, EnsureDataCreatesTheFolderOrReportsWhy) {
    TempFolder temp;
    // None of the three levels exists yet, so the parents have to be created as well.
    EXPECT_TRUE(UserFolders(temp / "a/b/nelka", {}).EnsureData());
    EXPECT_TRUE(fs::is_directory(temp / "a/b/nelka"));

    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user has.
    WriteFile(temp / "blocker", "a file");
    testing::LogCapture log;
    EXPECT_FALSE(UserFolders(temp / "blocker/nelka", {}).EnsureData());
    EXPECT_TRUE(log.Has({"blocker/nelka"}));
}

TEST(CopyNoOverwrite, NumbersTheNameAndNeverOverwrites) {
    TempFolder temp;
    WriteFile(temp / "shot.jpg", "new picture");
    fs::create_directories(temp / "desk");
    WriteFile(temp / "desk/poster.jpg", "older");
    WriteFile(temp / "desk/poster (2).jpg", "old");

    // The name itself is tried first, then numbers from 2 upwards. With poster.jpg and poster
    // (2).jpg taken, the copies become (3) and (4). The number goes before the extension, or at
    // the end when there is none, as in notes (2).
    auto first = CopyNoOverwrite(temp / "shot.jpg", temp / "desk", "poster.jpg");
    auto second = CopyNoOverwrite(temp / "shot.jpg", temp / "desk", "poster.jpg");
    auto plain = CopyNoOverwrite(temp / "shot.jpg", temp / "desk", "notes");
    auto plainAgain = CopyNoOverwrite(temp / "shot.jpg", temp / "desk", "notes");

    EXPECT_EQ(first, temp / "desk/poster (3).jpg");
    EXPECT_EQ(second, temp / "desk/poster (4).jpg");
    EXPECT_EQ(plain, temp / "desk/notes");
    EXPECT_EQ(plainAgain, temp / "desk/notes (2)");
    EXPECT_EQ(ReadFile(temp / "desk/poster.jpg"), "older");
    EXPECT_EQ(ReadFile(temp / "desk/poster (2).jpg"), "old");
    EXPECT_EQ(ReadFile(*second), "new picture");
}

TEST(CopyExclusive, WritesTheExactNameOnceAndKeepsWhatIsThere) {
    TempFolder temp;
    WriteFile(temp / "shot.jpg", "new picture");
    WriteFile(temp / "other.jpg", "another picture");
    fs::create_directories(temp / "desk");
    testing::LogCapture log;

    EXPECT_EQ(CopyExclusive(temp / "shot.jpg", temp / "desk", "poster.jpg"), temp / "desk/poster.jpg");
    // A different source makes an overwrite visible: the target must still hold the first picture
    // afterwards.
    EXPECT_EQ(CopyExclusive(temp / "other.jpg", temp / "desk", "poster.jpg"), std::nullopt);

    EXPECT_EQ(ReadFile(temp / "desk/poster.jpg"), "new picture");
    EXPECT_EQ(FolderNames(temp / "desk"), std::vector<std::string>{"poster.jpg"}) << "no numbered copy";
    EXPECT_TRUE(log.Has({"poster.jpg", "kept"}));
    // The count covers both calls, so the successful copy has to log no warning.
    EXPECT_EQ(log.lines.size(), 1u);
}

// Both ways of copying to the desktop fail without leaving anything behind, each failure
// logged once: a missing source, a missing folder, a name that climbs out of the folder, and
// a folder as the source (it opens but can't be read, so the claimed name is released).
TEST(DesktopCopies, FailCleanly) {
    using Copy = std::optional<fs::path> (*)(const fs::path&, const fs::path&, std::string_view);
    const std::pair<const char*, Copy> copies[] = {{"CopyNoOverwrite", &CopyNoOverwrite},
                                                   {"CopyExclusive", &CopyExclusive}};
    for (const auto& [name, copy] : copies) {
        // Made anew for each function. The folder of the previous round is deleted at the end of
        // the loop body, before the same path is used again.
        TempFolder temp;
        WriteFile(temp / "shot.jpg", "picture");
        fs::create_directories(temp / "desk");
        testing::LogCapture log;

        EXPECT_EQ(copy(temp / "missing.jpg", temp / "desk", "a.jpg"), std::nullopt) << name;
        EXPECT_EQ(copy(temp / "shot.jpg", temp / "no-such-folder", "a.jpg"), std::nullopt) << name;
        EXPECT_EQ(copy(temp / "shot.jpg", temp / "desk", "../escape.jpg"), std::nullopt) << name;
        EXPECT_EQ(copy(temp / "desk", temp / "desk", "a.jpg"), std::nullopt) << name;

        EXPECT_TRUE(FolderNames(temp / "desk").empty()) << name;
        // From desk, the name ../escape.jpg would land directly in the temporary folder.
        EXPECT_FALSE(fs::exists(temp / "escape.jpg")) << name;
        EXPECT_TRUE(log.Has({"missing.jpg"})) << name;
        EXPECT_TRUE(log.Has({"no-such-folder/a.jpg"})) << name;
        // Four failing calls, four lines: a call that logged twice or stayed silent would show
        // here.
        EXPECT_EQ(log.lines.size(), 4u) << name;
    }
}

}  // namespace
}  // namespace nk
