/*
 * Pins down the stored text of a profile and the reader that turns it back into an object.
 * Profiles are built in memory, written with ToString and either compared letter by letter or read
 * again and compared field by field. Variants of that text show which differences in layout the
 * reader accepts, and damaged ones show that it keeps what came before the fault. Further tests
 * cover the records themselves: lookups that create entries, updates that replace them and the
 * starting values of a new profile.
 */
#include "game/profile/ProfileTestSupport.h"

#include "engine/base/Error.h"

#include <gtest/gtest.h>

#include <functional>

namespace nk {
namespace {

using testing::FixedOrigin;
using testing::FullProfile;
using testing::LogCapture;
using testing::Replaced;

// Reads with a factory for the game's own profile type and checks the complete flag without
// stopping the test. The result is null if the reader returned another type, so callers assert it
// before use. A document refused outright throws instead, and the flag check is not reached.
std::shared_ptr<TMPlayerData> ReadGame(const std::string& text, bool expectComplete = true) {
    auto read = PlayerProfileData::FromString(text, [] { return std::make_shared<TMPlayerData>(); });
    EXPECT_EQ(read.complete, expectComplete);
    return std::dynamic_pointer_cast<TMPlayerData>(read.data);
}

TEST(ProfileDocument, NewProfileIsWrittenInTheStoredForm) {
    // The fixed origin gives the same id and creation date on every run, which the exact
    // comparison needs.
    TMPlayerData data("Anna", FixedOrigin());
    EXPECT_EQ(
        data.ToString(),
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
        "<TMPlayerData ProfileName=\"Anna\" cheats=\"False\" tutorial=\"True\" difficulty=\"0\" money=\"0\" "
        "premium=\"0\" wasLastLevelAnimated=\"True\" lastLevel=\"\" introWatched=\"False\" id=\"Anna-dev42\" "
        "dateCreated=\"2021-03-04 17:05\" playCount=\"0\">\n"
        "  <Hints />\n"
        "  <Trophies />\n"
        "  <Achievements />\n"
        "  <Locations />\n"
        "</TMPlayerData>\n");
}

TEST(ProfileDocument, ChapterElementsKeepTheirNamesAndOrder) {
    TMPlayerData data("Ben", FixedOrigin());
    // The empty hint must keep its place and appear as an empty element instead of being left out.
    data.Hints = {"h1", ""};
    data.UpdateAchievement("a", 2, true);
    // Indexing creates the chapter, and chapter[2] below creates its level in the same way. That
    // is why the expected level carries zeros in the fields not set here.
    PlayerProfileNS::Location& chapter = data[3];
    chapter.Upgrades = {"Oven"};
    chapter.SetMenuContent("s", "");
    chapter.SetServeCount("g", 5);
    chapter[2].mouse = true;
    chapter.ChallengeLevels = {{11, 9, true, 1}};
    chapter.UnlockedProducts = {"p"};
    chapter.UnlockedSlots = {"u"};
    const std::string text = data.ToString();
    // Cuts off the declaration and the root's attributes, which the test above already compares.
    const std::string body = text.substr(text.find("  <Hints>"));
    // The mixed spelling belongs to the format: upgrade and unlockedProduct start with a small
    // letter, UnlockedSlot with a capital. Changing one in the writer would alter the form of
    // profiles already stored.
    EXPECT_EQ(body,
              "  <Hints>\n"
              "    <Hint>h1</Hint>\n"
              "    <Hint />\n"
              "  </Hints>\n"
              "  <Trophies />\n"
              "  <Achievements>\n"
              "    <Achievement>\n"
              "      <id>a</id>\n"
              "      <progress>2</progress>\n"
              "      <completed>True</completed>\n"
              "    </Achievement>\n"
              "  </Achievements>\n"
              "  <Locations>\n"
              "    <Location number=\"3\">\n"
              "      <Upgrades>\n"
              "        <upgrade>Oven</upgrade>\n"
              "      </Upgrades>\n"
              "      <Menus>\n"
              "        <Menu>\n"
              "          <slot>s</slot>\n"
              "          <content />\n"
              "        </Menu>\n"
              "      </Menus>\n"
              "      <Serves>\n"
              "        <Serve>\n"
              "          <group>g</group>\n"
              "          <count>5</count>\n"
              "        </Serve>\n"
              "      </Serves>\n"
              "      <Levels>\n"
              "        <Level>\n"
              "          <number>2</number>\n"
              "          <score>0</score>\n"
              "          <stars>0</stars>\n"
              "          <star1dif>0</star1dif>\n"
              "          <star2dif>0</star2dif>\n"
              "          <star3dif>0</star3dif>\n"
              "          <scenesPlayed>0</scenesPlayed>\n"
              "          <mouse>True</mouse>\n"
              "          <diamond>False</diamond>\n"
              "          <levelCount>0</levelCount>\n"
              "        </Level>\n"
              "      </Levels>\n"
              "      <ChallengeLevels>\n"
              "        <ChallengeLevel>\n"
              "          <number>11</number>\n"
              "          <score>9</score>\n"
              "          <done>True</done>\n"
              "          <levelCount>1</levelCount>\n"
              "        </ChallengeLevel>\n"
              "      </ChallengeLevels>\n"
              "      <UnlockedProducts>\n"
              "        <unlockedProduct>p</unlockedProduct>\n"
              "      </UnlockedProducts>\n"
              "      <UnlockedSlots>\n"
              "        <UnlockedSlot>u</UnlockedSlot>\n"
              "      </UnlockedSlots>\n"
              "    </Location>\n"
              "  </Locations>\n"
              "</TMPlayerData>\n");
}

TEST(ProfileDocument, EveryFieldRoundTrips) {
    // Empty first items in every text list once ended the reading; they are plain empty texts.
    LogCapture log;
    const TMPlayerData original = FullProfile();
    std::shared_ptr<TMPlayerData> read = ReadGame(original.ToString());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, original);
    // A full read must be silent as well as equal; a logged line would mean the reader met a fault
    // on the way.
    EXPECT_TRUE(log.lines.empty());

    PlayerProfileData plain("Cleo");
    plain.Hints = {"", "x"};
    plain.UpdateAchievement("a", 1, true);
    plain.introWatched = true;
    // The factory has to match the document: a plain profile read with the game's factory is
    // refused, as a later test shows.
    auto plainRead =
        PlayerProfileData::FromString(plain.ToString(), [] { return std::make_shared<PlayerProfileData>(); });
    EXPECT_TRUE(plainRead.complete);
    EXPECT_EQ(*plainRead.data, plain);
}

TEST(ProfileDocument, ReaderIgnoresLayoutAndDeclaredEncoding) {
    const TMPlayerData original = FullProfile();
    const std::string text = original.ToString();
    std::string crlf;
    for (char c : text) {
        // Each line break becomes a carriage return, a line feed, a tab and a space, so both the
        // line ends and the indentation differ from what the writer makes.
        crlf += c == '\n' ? std::string("\r\n\t ") : std::string(1, c);
    }
    // After the new layout come another declared encoding, no declaration at all, and values with
    // blanks, a plus sign or odd capitals. All must give the same profile, so the declared
    // encoding cannot decide how the bytes are read.
    const std::string variants[] = {
        crlf,
        Replaced(text, "encoding=\"utf-16\"", "encoding=\"iso-8859-1\""),
        text.substr(text.find("<TMPlayerData")),
        Replaced(Replaced(text, "money=\"1207\"", "money=\" +1207 \""), "cheats=\"False\"",
                 "cheats=\" fALSE\t\""),
    };
    for (const std::string& variant : variants) {
        std::shared_ptr<TMPlayerData> read = ReadGame(variant);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, original) << variant.substr(0, 200);
    }
}

TEST(ProfileDocument, CheatModeFollowsTheBuildsPrefix) {
    const std::string prefix(PlayerProfileData::CheatPrefix());
    // The cases below are built from the prefix. An empty one would begin every name, and the
    // length minus one would wrap around.
    ASSERT_FALSE(prefix.empty());
    // The prefix with the case of each letter turned round, to show that the match is
    // case-sensitive.
    std::string otherCase = prefix;
    for (char& c : otherCase) {
        c = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
    }
    struct Case {
        std::string name;
        bool cheats;
    };
    // The prefix counts at the start of the name and in full. It is enough on its own, but not at
    // the end or with its last character missing.
    const Case cases[] = {
        {prefix + "Anna", true},
        {prefix, true},
        {"Anna" + prefix, false},
        {"Anna", false},
        {prefix.substr(0, prefix.size() - 1), false},
    };
    for (const Case& c : cases) {
        TMPlayerData game(c.name, FixedOrigin());
        PlayerProfileData plain(c.name);
        // Both types are checked through the base class. The cast gives the two list entries one
        // common type, without which the loop would not compile.
        for (const PlayerProfileData* data : {static_cast<PlayerProfileData*>(&game), &plain}) {
            EXPECT_EQ(data->cheats, c.cheats) << c.name;
            EXPECT_EQ(data->tutorial, !c.cheats) << c.name;
            // A cheat profile starts with 100000 money and 1000 premium and without the tutorial;
            // other names start at zero with it.
            EXPECT_EQ(data->money, c.cheats ? 100000 : 0) << c.name;
            EXPECT_EQ(data->premium, c.cheats ? 1000 : 0) << c.name;
        }
    }
    // A prefix without letters has no other case, so there would be nothing to tell apart.
    if (otherCase != prefix) {
        EXPECT_FALSE(TMPlayerData(otherCase + "x", FixedOrigin()).cheats);
    }
}

TEST(ProfileDocument, DamagedDocumentKeepsWhatWasReadBeforeTheFault) {
    // The checks below hold references to this profile, so it has to outlive them.
    const TMPlayerData full = FullProfile();
    const std::string text = full.ToString();
    struct Case {
        const char* what;
        std::string text;
        std::function<void(const TMPlayerData&)> check;
    };
    // The expectations follow the order of the document: attributes first, then Hints, Trophies,
    // Achievements and Locations. Reading stops at the first fault, and what comes later keeps its
    // starting value even if it is well formed.
    const Case cases[] = {
        {"money not a number", Replaced(text, "money=\"1207\"", "money=\"lots\""),
         [&](const TMPlayerData& read) {
             EXPECT_EQ(read.ProfileName, "Anna");
             EXPECT_EQ(read.tutorial, false);
             EXPECT_EQ(read.difficulty, 2);
             // ProfileName, tutorial and difficulty stand before money and are kept. Premium and
             // playCount follow it and stay 0 although their own text is intact.
             EXPECT_EQ(read.money, 0);
             EXPECT_EQ(read.premium, 0);
             EXPECT_EQ(read.playCount, 0);
             EXPECT_TRUE(read.Hints.empty());
             EXPECT_TRUE(read.Locations.empty());
         }},
        {"trophies wrapper missing",
         Replaced(Replaced(text, "<Trophies>", "<Trophiez>"), "</Trophies>", "</Trophiez>"),
         [&](const TMPlayerData& read) {
             EXPECT_EQ(read.playCount, full.playCount);
             EXPECT_EQ(read.Hints, full.Hints);
             EXPECT_TRUE(read.Trophies.empty());
             EXPECT_TRUE(read.Achievements.empty());
         }},
        {"foreign item among hints", Replaced(text, "<Hint>Tutorial_Shop</Hint>", "<Trophy>x</Trophy>"),
         [&](const TMPlayerData& read) {
             // The empty first hint was read before the foreign element and is kept. The element
             // is not taken for a trophy either.
             EXPECT_EQ(read.Hints, std::vector<std::string>{""});
             EXPECT_TRUE(read.Trophies.empty());
         }},
        {"level with a missing value", Replaced(text, "<levelCount>1</levelCount>", ""),
         [&](const TMPlayerData& read) {
             EXPECT_EQ(read.Achievements, full.Achievements);
             // The chapter in which reading stopped is kept as far as it got, with its serves and
             // one whole level. UnlockedSlots is written last in a chapter and so stays empty.
             ASSERT_EQ(read.Locations.size(), 1u);
             const PlayerProfileNS::Location& chapter = read.Locations.front();
             EXPECT_EQ(chapter.Serves, full.Locations.front().Serves);
             ASSERT_EQ(chapter.Levels.size(), 1u);
             EXPECT_EQ(chapter.Levels.front(), full.Locations.front().Levels.front());
             EXPECT_TRUE(chapter.UnlockedSlots.empty());
         }},
        {"bad number in a later chapter", Replaced(text, "<number>13</number>", "<number>1 3</number>"),
         [&](const TMPlayerData& read) {
             ASSERT_EQ(read.Locations.size(), 3u);
             EXPECT_EQ(read.Locations[0], full.Locations[0]);
             EXPECT_EQ(read.Locations[1], full.Locations[1]);
             // The chapter's number is an attribute and is read before its levels, so the third
             // chapter exists but has none. Blanks around a number are accepted elsewhere, but one
             // inside it is not.
             EXPECT_EQ(read.Locations[2].number, 7);
             EXPECT_TRUE(read.Locations[2].Levels.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        std::shared_ptr<TMPlayerData> read = ReadGame(c.text, false);
        ASSERT_TRUE(read);
        c.check(*read);
        // One line tells where in the document the fault lies, the other is the general message
        // about corruption.
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_TRUE(log.Has({"profile document line "}));
        EXPECT_TRUE(log.Has({PlayerProfileData::kCorruptedMessage}));
    }
}

TEST(ProfileDocument, TextThatIsNoProfileIsRefused) {
    // None of these yields even a partial profile: the first three have no finished root element,
    // and the last is well formed but belongs to the plain profile type.
    const std::string cases[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\"?>\n<TMPlayerData ProfileName=\"A\"",
        PlayerProfileData("A").ToString(),
    };
    for (const std::string& text : cases) {
        EXPECT_THROW(ReadGame(text), LoadError) << text;
    }
}

TEST(ProfileDocument, LookupsCreateRecordsThatStayPut) {
    TMPlayerData data("Anna", FixedOrigin());
    PlayerProfileNS::Location& chapter = data[2];
    PlayerProfileNS::Level& level = chapter[5];
    EXPECT_EQ(data.Locations.size(), 1u);
    EXPECT_EQ(chapter.Levels.size(), 1u);
    // Adds 200 chapters and 200 levels while references to the first ones are held. A container
    // that moves its elements as it grows would leave both references dangling.
    for (int number = 1; number <= 200; ++number) {
        data[100 + number][number].score = number;
        // A bare lookup is enough to create the level.
        chapter[10 + number];
    }
    // Written through the old reference and read below through a new lookup, so both must reach
    // the same level.
    level.stars = 3;
    EXPECT_EQ(&data[2], &chapter);
    EXPECT_EQ(&data[2][5], &level);
    EXPECT_EQ(data[2][5].stars, 3);
    // Chapter 2 and the 200 from the loop; looking up chapter 2 again adds none.
    EXPECT_EQ(data.Locations.size(), 201u);

    // A chapter looked at once is saved with empty lists.
    std::shared_ptr<TMPlayerData> read = ReadGame(data.ToString());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, data);
}

TEST(ProfileDocument, RecordUpdatesChangeTheFirstMatch) {
    PlayerProfileData data("Anna");
    data.UpdateAchievement("a", 1, false);
    data.UpdateAchievement("a", 5, true);
    data.SetHintSeen("h");
    data.SetHintSeen("h");
    data.SetHasTrophy("t");
    data.SetHasTrophy("t");
    // The second update replaced progress and completion in the existing record, and setting a
    // hint or trophy twice leaves one entry.
    EXPECT_EQ(data.Achievements, (std::vector<PlayerProfileNS::Achievement>{{"a", 5, true}}));
    EXPECT_TRUE(data.HasAchievement("a"));
    EXPECT_FALSE(data.HasAchievement("b"));
    EXPECT_EQ(data.Hints, std::vector<std::string>{"h"});
    EXPECT_TRUE(data.WasHintSeen("h"));
    EXPECT_EQ(data.Trophies, std::vector<std::string>{"t"});
    EXPECT_TRUE(data.HasTrophy("t"));

    PlayerProfileNS::Location chapter;
    // A slot without a record gives no value, which differs from a slot whose content is an empty
    // text. A group without a record simply counts 0.
    EXPECT_EQ(chapter.GetMenuContent("s"), std::nullopt);
    EXPECT_EQ(chapter.GetServeCount("g"), 0);
    chapter.SetMenuContent("s", "a");
    chapter.SetMenuContent("s", "b");
    chapter.SetServeCount("g", 1);
    chapter.SetServeCount("g", 4);
    EXPECT_EQ(chapter.GetMenuContent("s"), "b");
    EXPECT_EQ(chapter.GetServeCount("g"), 4);
    EXPECT_EQ(chapter.Menus.size(), 1u);
    EXPECT_EQ(chapter.Serves.size(), 1u);
}

TEST(ProfileDocument, CreationTimeIsUtc) {
    EXPECT_EQ(TMPlayerData::FormatUtc(0), "1970-01-01 00:00");
    EXPECT_EQ(TMPlayerData::FormatUtc(1614877500), "2021-03-04 17:05");
    // The last second of a leap day: the date must not slip into March, and the 59 seconds are
    // dropped, not rounded up.
    EXPECT_EQ(TMPlayerData::FormatUtc(951868799), "2000-02-29 23:59");
}

}  // namespace
}  // namespace nk
