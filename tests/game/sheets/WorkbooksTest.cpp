/*
 * Checks how the balance, item and achievement workbooks and the config text are read into the
 * lookups the game asks. The workbook cases write an .nkc file into the test's data folder and
 * then call Instance(), which loads it, so the file has to come first. Balance() builds a complete
 * book in memory and OpenBalance() writes and opens it; a case that needs a broken book changes
 * the copy before writing. Two of the config cases skip the folder and hand a string straight to
 * ConfigFile::Parse.
 */
#include "framework/sheets/BalanceSheet.h"
#include "framework/sheets/ConfigFile.h"
#include "framework/startup/TMInitManager.h"
#include "game/core/SheetFixture.h"

#include "engine/base/Error.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace nk {
namespace {

using testing::MakeTable;

// The extra names go after the known ones, so cells filled in by position still match the known
// columns.
std::vector<std::string> Header(const std::vector<std::string>& columns,
                                std::vector<std::string> extra = {}) {
    std::vector<std::string> header = columns;
    header.insert(header.end(), extra.begin(), extra.end());
    return header;
}

class WorkbooksTest : public testing::DataFolderTest {
protected:
    Workbook Balance() {
        // "#note" is a column the sheet has to drop: the first test expects the loaded columns to
        // equal ActionColumns() again.
        std::vector<std::string> action = Header(BalanceSheet::ActionColumns(), {"#note"});
        std::vector<std::string> base(action.size(), ""), child(action.size(), "");
        // Cells go by their position in ActionColumns(). Cell 6 is read back as "#duration", and
        // actionChild leaves it empty but names actionBase in cell 1, so the "2" expected for the
        // child can come through inheritance alone.
        base[0] = "actionBase";
        base[2] = "ActionEmpty";
        base[6] = "2";
        child[0] = "actionChild";
        child[1] = "actionBase";
        std::vector<std::string> character = BalanceSheet::CharacterColumns();
        // The insertion moves each column after the id up by one, so cell 3 of a row belongs to
        // CharacterColumns()[2]. Clone names Nelka under "#inherits" to show that characters
        // ignore it.
        character.insert(character.begin() + 1, "#inherits");
        std::vector<std::string> hero(character.size(), ""), clone(character.size(), "");
        hero[0] = "Nelka";
        hero[3] = "4.5";
        clone[0] = "Clone";
        clone[1] = "Nelka";
        // The odd cells matter to the tests: underscores join several compounds in one id, the two
        // blanks in "donut  popcorn" enclose an empty member, and "Clerk%snacks" ties a character
        // to an item group. UsableState is left out so that its log line can be checked.
        return {{MakeTable("Action", {action, base, child}), MakeTable("Character", {character, hero, clone}),
                 MakeTable("Compound", {{"#id"}, {"coffee_donut_popcorn"}, {"tea"}}),
                 MakeTable("GroupItem", {{"#id", "#items"}, {"snacks", "donut  popcorn"}, {"one", "cake"}}),
                 MakeTable("GroupCharacter",
                           {{"#id", "#characters"}, {"hungry", "Clerk%snacks"}, {"solo", "Clerk"}}),
                 MakeTable("Scene", {{"#id", "#scene", "#score0", "#playablecharacter"},
                                     {"1_1", "01_louisiana_studio", "300", ""}}),
                 MakeTable("Config", {{"#id", "#value"}, {"defaultLevel", "1_1"}})}};
    }

    BalanceSheet& OpenBalance() {
        WriteBook("Sheets/BalanceSheet.nkc", Balance());
        BalanceSheet* balance = BalanceSheet::Instance();
        EXPECT_NE(balance, nullptr);
        return *balance;
    }
};

TEST_F(WorkbooksTest, BalanceSheetFiltersTablesAndDerivesItsLookups) {
    BalanceSheet& balance = OpenBalance();
    EXPECT_EQ(balance.GetObject().Name(), "BalanceSheet");
    EXPECT_EQ(balance.actionSheet.Dt().columns, BalanceSheet::ActionColumns());
    EXPECT_EQ(balance.actionSheet.Get("actionChild")["#duration"], "2");  // actions inherit
    EXPECT_EQ(balance.characterSheet.Get("Clone")["#walkSpeed"], "");     // characters don't
    // The id is split at its underscores, so coffee_donut_popcorn adds three entries and tea one:
    // four in all.
    EXPECT_EQ(balance.compounds, (std::set<std::string, std::less<>>{"coffee", "donut", "popcorn", "tea"}));
    // The list is kept as written, both blanks included; it is split when a member is drawn.
    EXPECT_EQ(balance.groupItems.at("snacks"), "donut  popcorn");
    ASSERT_NE(balance.LevelInfo("1_1"), nullptr);
    EXPECT_EQ(balance.LevelInfo("1_1")->scene, "01_louisiana_studio");
    EXPECT_EQ(balance.LevelInfo("1_1")->score0, "300");
    EXPECT_EQ(balance.configSheet.Get("defaultLevel")["#value"], "1_1");
    EXPECT_TRUE(log.Has({"Table UsableState doesn't have values "}));

    balance.Init();  // a second run changes nothing
    EXPECT_EQ(balance.groupItems.size(), 2u);
    EXPECT_EQ(balance.compounds.size(), 4u);
}

TEST_F(WorkbooksTest, RandomGroupMembers) {
    BalanceSheet& balance = OpenBalance();
    std::map<std::string, int> drawn;
    // Splitting at each single blank gives "donut", "" and "popcorn". An even draw gives each
    // about 100 of the 300, so the bound of 50 leaves room for chance.
    for (int i = 0; i < 300; ++i)
        ++drawn[balance.RandomGroupItem("snacks")];
    EXPECT_EQ(drawn.size(), 3u);  // the double blank holds an empty member
    EXPECT_GT(drawn[""], 50);
    EXPECT_EQ(balance.RandomGroupItem("unknown"), "unknown");

    // Replaces the item draw that RandomGroupCharacter makes for the part after "%". From
    // "Clerk%snacks" and "donut_x" it keeps "Clerk" and the text before the underscore, which
    // gives "Clerkdonut".
    balance.pickGroupItem = [](std::string_view group) {
        return std::string(group) == "snacks" ? "donut_x" : "?";
    };
    EXPECT_EQ(balance.RandomGroupCharacter("hungry"), "Clerkdonut");
    EXPECT_EQ(balance.RandomGroupCharacter("solo"), "Clerk");
    EXPECT_EQ(balance.RandomGroupCharacter("nobody"), "nobody");
    // The return type must be spelled out, because a lambda that does nothing but throw would be
    // deduced as void. The exception doesn't reach the caller: the character comes back without an
    // item.
    balance.pickGroupItem = [](std::string_view) -> std::string { throw std::runtime_error("no level"); };
    EXPECT_EQ(balance.RandomGroupCharacter("hungry"), "Clerk");
}

TEST_F(WorkbooksTest, AMissingActionColumnIsAnErrorNamingTheWorkbook) {
    Workbook book = Balance();
    // Renaming keeps the number of columns the same, so the load has to notice the missing name
    // and not a wrong count.
    book.tables[0].columns[3] = "#who";
    WriteBook("Sheets/BalanceSheet.nkc", book);
    try {
        BalanceSheet::Instance();
        ADD_FAILURE() << "no error";
    } catch (const LoadError& error) {
        EXPECT_NE(std::string(error.what()).find("Sheets/BalanceSheet.nkc"), std::string::npos);
    }
}

TEST_F(WorkbooksTest, ItemAndAchievementWorkbooks) {
    WriteBook("Sheets/ItemSheet.nkc",
              {{MakeTable("01_louisiana_studio", {{"#id", "#category"}, {"coffee", "drinks"}})}});
    WriteBook("Sheets/AchievementsSheet.nkc", {{MakeTable("Achievements", {{"#id"}, {"achi_b"}, {"achi_a"}}),
                                                MakeTable("Trophies", {{"#id"}, {"t1"}})}});
    ItemSheet* items = ItemSheet::Instance();
    // No table has this name, so the sheet stays empty and tests as false.
    items->LoadCurrentLevelItemSheet("elsewhere");
    EXPECT_FALSE(items->itemSheet);
    // currentScene is static and outlives the test, so the old value is kept and put back after
    // the call. Without an argument the loader picks the table named after it.
    const std::string previousScene = std::exchange(TMInitManager::currentScene, "01_louisiana_studio");
    items->LoadCurrentLevelItemSheet();
    TMInitManager::currentScene = previousScene;
    EXPECT_EQ(items->itemSheet.Get("coffee")["#category"], "drinks");
    AchievementsSheet* achievements = AchievementsSheet::Instance();
    achievements->Initialize();
    // The ids keep the order of their rows and are not sorted.
    EXPECT_EQ(achievements->achiIdList, (std::vector<std::string>{"achi_b", "achi_a"}));
    EXPECT_EQ(achievements->trophyIdList, (std::vector<std::string>{"t1"}));
}

TEST(ConfigFileTest, ParsesLinesAsTheFileFormatSays) {
    std::map<std::string, std::string, std::less<>> config;
    // The input mixes \r\n, \n and blank-led comment lines. A key without a colon reads "default",
    // a second colon ends the value ("two:first:second" gives "first"), and blanks around key and
    // value are cut.
    ConfigFile::Parse(
        "# a comment\r\n"
        "langselect:true # trailing\n"
        "alone\n"
        "two:first:second\n"
        "Upper:1\n"
        "   # indented comment\n"
        "\t# another one\r"
        "\n"
        "spaced :  v  \n",
        "config.ini", config);
    std::map<std::string, std::string, std::less<>> expected = {
        {"langselect", "true"}, {"alone", "default"}, {"two", "first"}, {"Upper", "1"}, {"spaced", "v"}};
    EXPECT_EQ(config, expected);
}

TEST(ConfigFileTest, ARepeatedKeyIsAnErrorWithItsLineAndKeepsEarlierEntries) {
    std::map<std::string, std::string, std::less<>> config;
    try {
        // The second "a" stands on the third line. Parsing stops there, so a and b stay in the map
        // and c is not reached: two entries.
        ConfigFile::Parse("a:1\nb:2\na:3\nc:4\n", "config.ini", config);
        ADD_FAILURE() << "no error";
    } catch (const LoadError& error) {
        EXPECT_EQ(error.File(), "config.ini");
        EXPECT_EQ(error.Line(), 3);
    }
    EXPECT_EQ(config.size(), 2u);
}

TEST_F(WorkbooksTest, ConfigLookupsLowerCaseTheirKey) {
    testing::WriteFile(folder / "config.ini", "langselect:1\nUpper:2\n");
    ConfigFile* config = ConfigFile::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ((*config)["LangSelect"], "1");
    EXPECT_EQ((*config)["Upper"], "default");  // stored as written, looked up lower-cased
    EXPECT_EQ((*config)["missing"], "default");
}

TEST_F(WorkbooksTest, AnUnreadableConfigLogsAnErrorAndReadsDefault) {
    // No config.ini was written for this test, yet Instance() still gives an object that can be
    // asked.
    ConfigFile* config = ConfigFile::Instance();
    EXPECT_TRUE(log.Has({"config.ini"}));
    EXPECT_EQ((*config)["langselect"], "default");
}

}  // namespace
}  // namespace nk
