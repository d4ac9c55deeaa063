/*
 * Checks how a level's text cells are read: score thresholds as numbers, empty cells as defaults,
 * and the unlock cell as a rule. The cells stay plain strings, and each reader converts them when
 * asked.
 */
#include "framework/sheets/BalanceSheet.h"

#include <gtest/gtest.h>

namespace nk::testing {
namespace {

// The suffix picks the difficulty: "e" for 0, none for 1 and "h" for 2. The last row holds an
// empty cell and one that is no number, to test the conversions.
LevelInfoData Thresholds() {
    LevelInfoData level;
    level.score0e = "100", level.score1e = "200", level.score2e = "300";
    level.score0 = "1500.5", level.score1 = "2000", level.score2 = "3000";
    level.score0h = "2000", level.score1h = "", level.score2h = "lots";
    return level;
}

TEST(LevelInfoData, ThresholdsFollowDifficultyAndRangeAndEachReadersConversion) {
    const LevelInfoData level = Thresholds();
    struct Row {
        int difficulty, range;
        float asFloat;
        int asWhole;
    };
    // The two readers differ on "1500.5": the float reader gives 1500.5, while the whole-number
    // reader rejects the text and gives 0 and not 1500. Empty or unreadable cells give 0 in both,
    // and so does a difficulty or range outside 0 to 2.
    const Row rows[] = {{0, 0, 100, 100},   {0, 2, 300, 300}, {1, 0, 1500.5f, 0}, {1, 2, 3000, 3000},
                        {2, 0, 2000, 2000}, {2, 1, 0, 0},     {2, 2, 0, 0},       {1, 3, 0, 0},
                        {3, 0, 0, 0},       {-1, 1, 0, 0}};
    for (const Row& row : rows) {
        EXPECT_FLOAT_EQ(level.ScoreRange(row.difficulty, row.range), row.asFloat)
            << row.difficulty << "/" << row.range;
        EXPECT_EQ(level.WholeScoreRange(row.difficulty, row.range), row.asWhole)
            << row.difficulty << "/" << row.range;
    }
}

TEST(LevelInfoData, EmptyCellsFallBackToTheGamesDefaults) {
    LevelInfoData level;
    EXPECT_EQ(level.PlayableCharacterOrDefault(), "Nelka");
    EXPECT_EQ(level.CurrencyOrDefault(), "tokens");
    EXPECT_EQ(level.IntroMusicOrDefault(), "Story");
    EXPECT_EQ(level.OutroMusicOrDefault(), "Story");
    EXPECT_EQ(level.ScenesToPlayCount(), 0);

    level.playableCharacter = "Mira";
    level.currency = "coins";
    level.outroMusic = "Chapter2";
    level.scenesToPlay = "2";
    EXPECT_EQ(level.PlayableCharacterOrDefault(), "Mira");
    EXPECT_EQ(level.CurrencyOrDefault(), "coins");
    // The intro cell is still empty, so its default must hold although the outro has a value.
    EXPECT_EQ(level.IntroMusicOrDefault(), "Story");
    EXPECT_EQ(level.OutroMusicOrDefault(), "Chapter2");
    EXPECT_EQ(level.ScenesToPlayCount(), 2);
}

TEST(LevelInfoData, UnlockRulesReadInAnyLetterCase) {
    using Rule = LevelInfoData::UnlockRule;
    // The whole text has to match: "locked2" is not a lock but, like "1_3", counts as the name of
    // a level.
    const std::pair<const char*, Rule> rows[] = {{"", Rule::Open},         {"locked", Rule::Locked},
                                                 {"LOCKED", Rule::Locked}, {"LoCkEd", Rule::Locked},
                                                 {"1_3", Rule::ByLevel},   {"locked2", Rule::ByLevel}};
    for (const auto& [text, rule] : rows) {
        LevelInfoData level;
        level.unlockedBy = text;
        EXPECT_EQ(level.Unlock(), rule) << text;
    }
}

}  // namespace
}  // namespace nk::testing
