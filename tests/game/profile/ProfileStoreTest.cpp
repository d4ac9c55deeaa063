/*
 * Checks the player store, which keeps the list of names, the current name and one document per
 * player in the preferences. The tests call the store and then look at the raw keys, or open the
 * file a second time, so the stored form is checked as well as what the store returns. A change
 * reaches the Preferences object first and the disk with the next world step or at shutdown.
 * ProfileWorld's Restart stands for quitting and starting the game.
 */
#include "game/profile/ProfileTestSupport.h"

#include "engine/base/Error.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace nk {
namespace {

using testing::FolderNames;
using testing::FullProfile;
using testing::LogCapture;
using testing::ProfileWorld;
using testing::TempFolder;

// The list is a single text in which each created name is appended after a line feed, as in
// "\nAnna\nBen".
constexpr std::string_view kList = PlayerProfile::PLAYER_PROFILE_LIST;
constexpr std::string_view kCurrent = PlayerProfile::PLAYER_PROFILE_CURRENT;

std::string DocumentKey(std::string_view name) {
    return std::string(PlayerProfile::PLAYER_PROFILE_PREFIX) + std::string(name);
}

std::string BackupKey(std::string_view name) {
    return std::string(PlayerProfile::PLAYER_PROFILE_BACKUP_PREFIX) + std::string(name);
}

/// The message of the invalid-argument error `action` raises; empty when none.
template <typename Action>
std::string InvalidArgument(Action action) {
    // Another type of exception isn't caught here and fails the test. The callers compare the
    // whole message, so an action that doesn't throw fails too.
    try {
        action();
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return {};
}

class ProfileStore : public ::testing::Test {
protected:
    PlayerProfile& Store() { return game.Store(); }
    Preferences& Prefs() { return *game.prefs; }

    // Declared before the world, whose file lies in it: the world is destroyed first and still
    // writes that file while closing.
    TempFolder temp;
    ProfileWorld game{temp};
};

TEST_F(ProfileStore, FreshInstallationHasNothing) {
    EXPECT_TRUE(Store().ProfileArray().empty());
    EXPECT_FALSE(Store().HasCurrentProfile());
    EXPECT_EQ(PlayerProfile::Data(), nullptr);
    EXPECT_FALSE(Store().IsDirty());
    EXPECT_FALSE(Prefs().HasKey(PlayerProfile::VOLUME_SOUND));
    // The first read of a missing volume stores the default of 0.5, which is why the store is
    // dirty afterwards. The -1 given below would come back if the key were still missing.
    EXPECT_EQ(Store().VolumeSound(), 0.5f);
    EXPECT_EQ(Prefs().GetFloat(PlayerProfile::VOLUME_SOUND, -1), 0.5f);
    EXPECT_TRUE(Store().IsDirty());
}

TEST_F(ProfileStore, CreatingAppendsToTheListWithoutSelecting) {
    Store().CreateProfile("Anna");
    // Line feeds separate the names in the list, so one inside a name becomes a blank. Kept as it
    // is, "Ben\nBlue" would read back as two players.
    Store().CreateProfile("Ben\nBlue");
    EXPECT_EQ(Prefs().GetText(kList), "\nAnna\nBen Blue");
    EXPECT_EQ(Store().ProfileArray(), (std::vector<std::string>{"Anna", "Ben Blue"}));
    EXPECT_FALSE(Store().HasCurrentProfile());
    EXPECT_EQ(PlayerProfile::Data(), nullptr);
    auto read = PlayerProfileData::FromString(Prefs().GetText(DocumentKey("Ben Blue")));
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(*std::dynamic_pointer_cast<TMPlayerData>(read.data),
              TMPlayerData("Ben Blue", testing::FixedOrigin()));

    // A refused creation must leave both the list and the existing player's document as they were.
    const std::string before = Prefs().GetText(DocumentKey("Anna"));
    EXPECT_EQ(InvalidArgument([&] { Store().CreateProfile("Anna"); }), "profile 'Anna' already exists");
    EXPECT_EQ(Prefs().GetText(kList), "\nAnna\nBen Blue");
    EXPECT_EQ(Prefs().GetText(DocumentKey("Anna")), before);
}

TEST_F(ProfileStore, SelectingSavesThePreviousProfileFirst) {
    Store().CreateProfile("Anna");
    Store().CreateProfile("Ben");
    Store().SelectProfile("Anna");
    std::shared_ptr<TMPlayerData> anna = TMPlayerData::Current();
    ASSERT_TRUE(anna);
    // Changed in memory only. Nothing saves it explicitly, so the 77 found in Anna's document
    // below was written by selecting Ben.
    anna->money = 77;

    Store().SelectProfile("Ben");
    EXPECT_EQ(Prefs().GetText(kCurrent), "Ben");
    EXPECT_EQ(TMPlayerData::Current()->ProfileName, "Ben");
    EXPECT_EQ(anna->money, 77);  // a holder of the old data keeps it
    auto stored = PlayerProfileData::FromString(Prefs().GetText(DocumentKey("Anna")));
    EXPECT_EQ(stored.data->money, 77);

    // Selecting the current profile writes it and reads it back into a new object.
    std::shared_ptr<PlayerProfileData> ben = PlayerProfile::Data();
    ben->difficulty = 1;
    Store().SelectProfile("Ben");
    // The object is a new one, yet the difficulty of 1 survives, so the save came before the read.
    EXPECT_NE(PlayerProfile::Data(), ben);
    EXPECT_EQ(PlayerProfile::Data()->difficulty, 1);

    EXPECT_EQ(InvalidArgument([&] { Store().SelectProfile("Cleo"); }), "'Cleo' doesn't exist");
    EXPECT_EQ(Prefs().GetText(kCurrent), "Ben");
}

TEST_F(ProfileStore, DeletingRewritesTheList) {
    struct Case {
        std::string list;
        std::string name;
        std::string after;
    };
    // The remaining names are joined again without a leading line feed and without empty entries:
    // "\n\nAnna\nBen" less Ben becomes "Anna".
    const Case cases[] = {
        {"\nAnna", "Anna", ""},
        {"\nAnna\nBen", "Anna", "Ben"},
        {"\nAnna\nBen\nCleo", "Ben", "Anna\nCleo"},
        {"\n\nAnna\nBen", "Ben", "Anna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Prefs().SetText(kList, c.list);
        Prefs().SetText(DocumentKey(c.name), TMPlayerData(c.name, testing::FixedOrigin()).ToString());
        Store().DeleteProfile(c.name);
        EXPECT_EQ(Prefs().GetText(kList), c.after);
        // Deleting takes the name off the list; the player's document stays in the preferences.
        EXPECT_TRUE(Prefs().HasKey(DocumentKey(c.name)));
    }
    Prefs().SetText(kList, "\nAnna");
    // Names are compared with their case, so "anna" isn't "Anna" and the list stays unchanged.
    EXPECT_EQ(InvalidArgument([&] { Store().DeleteProfile("anna"); }), "'anna' doesn't exist");
    EXPECT_EQ(Prefs().GetText(kList), "\nAnna");
}

TEST_F(ProfileStore, DeletingTheCurrentProfile) {
    Store().CreateProfile("Anna");
    Store().CreateProfile("Ben");
    Store().SelectProfile("Ben");
    // A copy of the name is taken, so the data's own name may be passed.
    Store().DeleteProfile(PlayerProfile::Data()->ProfileName);
    EXPECT_EQ(PlayerProfile::Data(), nullptr);
    // The stored current name still says Ben, who is no longer listed. The next start notices
    // that, falls back to Anna and stores her name.
    EXPECT_EQ(Prefs().GetText(kCurrent), "Ben");

    game.Restart();
    ASSERT_TRUE(PlayerProfile::Data());
    EXPECT_EQ(PlayerProfile::Data()->ProfileName, "Anna");
    EXPECT_EQ(Prefs().GetText(kCurrent), "Anna");

    Store().DeleteProfile("Anna");
    EXPECT_EQ(PlayerProfile::Data(), nullptr);
    // With nobody left to fall back to, the current name is emptied.
    EXPECT_EQ(Prefs().GetText(kCurrent), "");
    EXPECT_FALSE(Store().HasCurrentProfile());
}

TEST_F(ProfileStore, SavingWithoutDataWritesNothing) {
    // Saving with no current player is allowed and doesn't even mark the store dirty.
    Store().SaveProfile();
    EXPECT_FALSE(Store().IsDirty());
    EXPECT_FALSE(Prefs().IsChanged());
}

TEST_F(ProfileStore, WritesOfOneFrameAreFlushedTogether) {
    Store().SetVolumeSound(0.25f);
    Store().SetVolumeMusic(0.75f);
    Store().SetResolution(1280, 720, false);
    Store().SetMuteMusic(true);
    EXPECT_TRUE(Store().IsDirty());
    // The setters change the preferences in memory; the file doesn't exist until the frame's step
    // writes the changes in one go.
    EXPECT_FALSE(std::filesystem::exists(game.File()));
    game.Step();
    EXPECT_FALSE(Store().IsDirty());
    EXPECT_FALSE(Prefs().IsChanged());
    // A second object on the same file shows what is on disk and not what the store remembers.
    Preferences onDisk(game.File());
    EXPECT_EQ(onDisk.GetFloat(PlayerProfile::VOLUME_SOUND), 0.25f);
    EXPECT_EQ(onDisk.GetFloat(PlayerProfile::VOLUME_MUSIC), 0.75f);
    EXPECT_EQ(onDisk.GetInt(PlayerProfile::RESOLUTION_WINDOWED_X), 1280);
    EXPECT_EQ(onDisk.GetInt(PlayerProfile::MUTE_MUSIC), 1);
    EXPECT_EQ(Store().GetResolution(false), (PlayerProfile::Resolution{1280, 720}));
    EXPECT_TRUE(Store().MuteMusic());
    EXPECT_FALSE(Store().MuteSound());
    EXPECT_FALSE(Store().Fullscreen());
}

TEST_F(ProfileStore, StartSelectsTheLastCurrentProfileOrFallsBack) {
    const std::string good = TMPlayerData("Anna", testing::FixedOrigin()).ToString();
    struct Case {
        const char* what;
        std::string list;
        std::string current;
        std::string annaDocument;
        std::string benDocument;
        std::string selected;  // empty: no data
        std::string currentAfter;
    };
    // The fallback needs a current name that is set but can't be used. With no current name nobody
    // is selected, even though Anna is listed and readable. Being listed is needed too: with an
    // empty list two good documents don't help.
    const Case cases[] = {
        {"current is readable", "\nBen\nAnna", "Anna", good, "junk", "Anna", "Anna"},
        {"current no longer listed", "\nAnna", "Ben", good, good, "Anna", "Anna"},
        {"current unreadable", "\nAnna\nBen", "Ben", good, "", "Anna", "Anna"},
        {"both unreadable", "\nAnna\nBen", "Ben", "<x/>", "", "", ""},
        {"nothing listed", "", "Ben", good, good, "", ""},
        {"no current name", "\nAnna", "", good, good, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is rewritten between two runs of the game. Done while the game is open, the
        // change would go unseen by the loaded preferences and could be overwritten when they are
        // flushed.
        game.Close();
        {
            Preferences file(game.File());
            file.DeleteAll();
            file.SetText(kList, c.list);
            file.SetText(kCurrent, c.current);
            file.SetText(DocumentKey("Anna"), c.annaDocument);
            file.SetText(DocumentKey("Ben"), c.benDocument);
            ASSERT_TRUE(file.Flush());
        }
        game.Open();
        std::shared_ptr<PlayerProfileData> data = PlayerProfile::Data();
        EXPECT_EQ(data ? data->ProfileName : "", c.selected);
        EXPECT_EQ(Prefs().GetText(kCurrent), c.currentAfter);
    }
}

TEST_F(ProfileStore, DamagedDocumentIsKeptBeforeTheNextSave) {
    // Damaged twice over: a bad value, and no name, so the key must tell whose profile it is.
    const std::string damaged =
        testing::Replaced(testing::Replaced(FullProfile().ToString(), "<stars>3</stars>", "<stars>x</stars>"),
                          "ProfileName=\"Anna\"", "");
    Prefs().SetText(kList, "\nAnna");
    Prefs().SetText(DocumentKey("Anna"), damaged);
    {
        LogCapture log;
        Store().SelectProfile("Anna");
        EXPECT_TRUE(log.Has({"PlayerProfile_Anna line "}));
        EXPECT_TRUE(log.Has({PlayerProfileData::kCorruptedMessage}));
        EXPECT_TRUE(log.Has({"PlayerProfileBackup_Anna"}));
    }
    std::shared_ptr<TMPlayerData> anna = TMPlayerData::Current();
    ASSERT_TRUE(anna);
    // One bad value doesn't cost the rest: the hints are read as usual, and the missing name is
    // taken from the key.
    EXPECT_EQ(anna->Hints, FullProfile().Hints);
    EXPECT_EQ(anna->ProfileName, "Anna");
    Store().SaveProfile();
    EXPECT_NE(Prefs().GetText(DocumentKey("Anna")), damaged);
    // The save replaces the damaged document with a complete one, while the backup holds the
    // damaged text unchanged.
    EXPECT_EQ(Prefs().GetText(BackupKey("Anna")), damaged);
    EXPECT_TRUE(PlayerProfileData::FromString(Prefs().GetText(DocumentKey("Anna"))).complete);
}

TEST_F(ProfileStore, UnreadableDocumentChangesNothing) {
    Store().CreateProfile("Anna");
    Store().CreateProfile("Ben");
    Store().SelectProfile("Anna");
    std::shared_ptr<PlayerProfileData> anna = PlayerProfile::Data();
    // An empty text, a tag cut off and a different root element. Unlike a damaged document, these
    // give no data at all, so the selection throws, the current player stays and no backup is
    // made.
    for (const char* text : {"", "<TMPlayerData", "<PlayerProfileData/>"}) {
        Prefs().SetText(DocumentKey("Ben"), text);
        EXPECT_THROW(Store().SelectProfile("Ben"), LoadError) << text;
        EXPECT_EQ(PlayerProfile::Data(), anna);
        EXPECT_EQ(Prefs().GetText(kCurrent), "Anna");
        EXPECT_FALSE(Prefs().HasKey(BackupKey("Ben")));
    }
}

TEST_F(ProfileStore, TypedNamesStayInsideTheirKeys) {
    // Path parts, markup, letters beyond ASCII, outer blanks, a tab and the key prefix itself.
    // They come back unchanged; a tab is kept where a line feed would be replaced.
    const std::string names[] = {
        "../../escape", "a/b", "<Anna> & \"Ben\" 'x'", "Ника 映画", " spaced ", "tab\tname", "PlayerProfile_",
    };
    for (const std::string& name : names) {
        Store().CreateProfile(name);
        Store().SelectProfile(name);
        // The name's length in bytes marks the player's data, 3 for "a/b", and is checked after
        // the restart.
        TMPlayerData::Current()->money = static_cast<int>(name.size());
    }
    game.Restart();
    EXPECT_EQ(Store().ProfileArray(), std::vector<std::string>(std::begin(names), std::end(names)));
    for (const std::string& name : names) {
        Store().SelectProfile(name);
        EXPECT_EQ(PlayerProfile::Data()->ProfileName, name);
        EXPECT_EQ(PlayerProfile::Data()->money, static_cast<int>(name.size())) << name;
    }
    // The preferences file is the folder's single entry, so no name was used as a path.
    EXPECT_EQ(FolderNames(temp.Path()), std::vector<std::string>{std::string(Preferences::kFileName)});
    // The length is given because a string made from the literal alone would end at the NUL,
    // leaving the valid name "nul".
    EXPECT_THROW(Store().CreateProfile(std::string("nul\0name", 8)), std::invalid_argument);
    EXPECT_EQ(Store().ProfileArray().size(), std::size(names));
}

TEST_F(ProfileStore, DestructionSavesAndWritesTheFile) {
    Store().CreateProfile("Anna");
    Store().SelectProfile("Anna");
    // Writes the creation and the selection to disk, so the premium set next is a change still
    // unsaved at shutdown.
    game.Step();
    TMPlayerData::Current()->premium = 12;
    // The world's end without a frame in between: the destroy hook's save must still land.
    game.world->Shutdown();
    Preferences onDisk(game.File());
    auto stored = PlayerProfileData::FromString(onDisk.GetText(DocumentKey("Anna")));
    EXPECT_EQ(stored.data->premium, 12);
}

}  // namespace
}  // namespace nk
