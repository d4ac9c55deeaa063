/*
 * Checks the result rules as plain functions, without a scene or a window. A Play describes one
 * run of a level; RecordPlay writes it into a TMPlayerData and returns an Outcome that tells what
 * the profile held before, and LevelEndAchievements turns a play and an outcome into achievement
 * steps. Most tests are tables whose rows are built by PlayOf, With and Record and then run in a
 * loop. The record table gives every row a fresh profile, so rows do not depend on their order.
 */
#include "ui/menus/results/ResultRules.h"

#include "profile/TMPlayerData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nk {
namespace {

using resultrules::AchievementStep;
using resultrules::Outcome;
using resultrules::Play;

/// A play of level `id` with thresholds 1000, 2000, 3000 at normal difficulty.
Play PlayOf(std::string id, int score) {
    Play play;
    // The chapter is read from a single character and the level from the third character on, so
    // ids need a one-digit chapter: "1_11" gives chapter 1, level 11.
    play.chapter = id[0] - '0';
    play.level = std::stoi(id.substr(2));
    // Moved last, since the chapter and the level are parsed from the same string above.
    play.levelId = std::move(id);
    play.score = score;
    play.thresholds = {1000, 2000, 3000};
    // Levels above 10 count as challenges here: "1_10" is a regular level, "1_11" a challenge. A
    // row that needs level 12 as a regular level has to clear the flag itself.
    play.challenge = play.level > 10;
    play.difficulty = 1;
    return play;
}

// One row of the record table: the level as stored before the play, the play, and what the
// profile, the level and the outcome must hold afterwards. Rows are filled by position, so a new
// field has to be added to each of them in the same place.
struct RecordCase {
    const char* name;
    PlayerProfileNS::Level before;
    Play play;
    // Expected afterwards.
    int money;
    // Goes up by one when a side objective brings the level its first diamond.
    int premium;
    int stars;
    // Holds the difficulty at which a star was earned, 0 for none. Plays here run at difficulty 1,
    // so a stored 2 must survive them, while a stored 0 rises to 1 for each star the play reaches.
    std::array<int, 3> marks;  // star1dif, star2dif, star3dif
    int bestScore;
    // New score minus stored score when the record is beaten, otherwise 0: 3200 after 2400 gives
    // 800, 1500 after 3500 gives 0.
    int bestScoreGain;
    int scenes;
    bool mouse;
    bool diamond;
    // In the story rows this is true exactly when the level already had a star before the play. A
    // first attempt clears it, even a starless one.
    bool wasLastLevelAnimated;
    const char* lastLevel;
};

// Takes the play by value and returns the changed copy, so a variation can be written inside a
// table row. The plain function pointer accepts lambdas without captures and no others.
Play With(Play play, void (*change)(Play&)) {
    change(play);
    return play;
}

// Builds the stored level a play is measured against. The marks default to 0 even when stars are
// given, so a row about marks has to pass them. The number is a placeholder that the record test
// overwrites with the play's level.
PlayerProfileNS::Level Record(int stars, int score, std::array<int, 3> marks = {}, bool diamond = false,
                              bool mouse = false, int scenes = 0) {
    PlayerProfileNS::Level level;
    level.number = 3;
    level.stars = stars;
    level.score = score;
    level.star1dif = marks[0];
    level.star2dif = marks[1];
    level.star3dif = marks[2];
    level.diamond = diamond;
    level.mouse = mouse;
    level.scenesPlayed = scenes;
    return level;
}

// Pay follows the stars gained over the record, at 100 each on a regular level: 2500 points on an
// empty record reach two stars and pay 200, while 3200 points over two stored stars pay 100.
// Challenges bring no money for their stars. Thresholds are inclusive, so 2000 is two stars and
// 999 is none.
TEST(ResultRulesTest, RecordPlayWritesTheLevelRecordAndTheProfile) {
    // After its name, the stored level and the play, a row lists the expected money, premium,
    // stars, marks, best score, gain, scenes, mouse, diamond, flag and last level.
    const RecordCase cases[] = {
        {"first pass with two stars pays 200 and marks stars 1 and 2",
         Record(0, 0),
         PlayOf("1_3", 2500),
         200,
         0,
         2,
         {1, 1, 0},
         2500,
         2500,
         0,
         false,
         false,
         false,
         "1_3"},
        {"a replay reaching the third star pays for it alone",
         Record(2, 2400, {0, 0, 0}),
         PlayOf("1_3", 3200),
         100,
         0,
         3,
         {1, 1, 1},
         3200,
         800,
         0,
         false,
         false,
         true,
         "1_3"},
        {"a weaker replay pays nothing, keeps the record, raises the marks it reached",
         Record(3, 3500, {0, 0, 0}),
         PlayOf("1_3", 1500),
         0,
         0,
         3,
         {1, 0, 0},
         3500,
         0,
         0,
         false,
         false,
         true,
         "1_3"},
        {"a mark earned at a higher difficulty stays",
         Record(2, 2100, {2, 2, 0}),
         PlayOf("1_3", 2200),
         0,
         0,
         2,
         {2, 2, 0},
         2200,
         100,
         0,
         false,
         false,
         true,
         "1_3"},
        {"the score equal to the second threshold is two stars",
         Record(0, 0),
         PlayOf("1_3", 2000),
         200,
         0,
         2,
         {1, 1, 0},
         2000,
         2000,
         0,
         false,
         false,
         false,
         "1_3"},
        {"no star: nothing paid, the map still plays the first pass later",
         Record(0, 0),
         PlayOf("1_3", 999),
         0,
         0,
         0,
         {0, 0, 0},
         999,
         999,
         0,
         false,
         false,
         false,
         "1_3"},
        {"a challenge with three stars records them without pay",
         Record(0, 0),
         With(PlayOf("1_11", 3100), [](Play& p) { p.sideCompleted = true; }),
         0,
         1,
         3,
         {1, 1, 1},
         3100,
         3100,
         0,
         false,
         true,
         false,
         "1_11"},
        {"a side objective below a challenge's first star earns no diamond",
         Record(0, 0),
         With(PlayOf("1_11", 900), [](Play& p) { p.sideCompleted = true; }),
         0,
         0,
         0,
         {0, 0, 0},
         900,
         900,
         0,
         false,
         false,
         false,
         "1_11"},
        {"a second completed side objective earns no second diamond",
         Record(1, 1200, {1, 0, 0}, true),
         With(PlayOf("1_3", 1100), [](Play& p) { p.sideCompleted = true; }),
         0,
         0,
         1,
         {1, 0, 0},
         1200,
         0,
         0,
         false,
         true,
         true,
         "1_3"},
        {"the mouse and filmed scenes are kept, at most six",
         Record(0, 0),
         With(PlayOf("1_3", 100), [](Play& p) { p.mouseCollected = true, p.scenesFilmed = 8; }),
         0,
         0,
         0,
         {0, 0, 0},
         100,
         100,
         6,
         true,
         false,
         false,
         "1_3"},
        {"fewer filmed scenes than recorded keep the record",
         Record(1, 1000, {1, 0, 0}, false, false, 4),
         With(PlayOf("1_3", 100), [](Play& p) { p.scenesFilmed = 2; }),
         0,
         0,
         1,
         {1, 0, 0},
         1000,
         0,
         4,
         false,
         false,
         true,
         "1_3"},
        {"a starless bonus level leaves the story map's flag and last level alone",
         Record(0, 0),
         With(PlayOf("1_3", 100), [](Play& p) { p.inBonusContent = true; }),
         0,
         0,
         0,
         {0, 0, 0},
         100,
         100,
         0,
         false,
         false,
         true,
         "6_10"},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMPlayerData profile;
        // A value that none of the plays would write, so the test can tell a last level that was
        // kept from one that was replaced.
        profile.lastLevel = "6_10";
        profile[c.play.chapter][c.play.level] = c.before;
        // Replaces the 3 that Record puts in; otherwise the challenge rows would store a record
        // numbered 3 in the place of level 11.
        profile[c.play.chapter][c.play.level].number = c.play.level;

        Outcome outcome = resultrules::RecordPlay(profile, c.play);

        // Looked up after the call, so the checks read the record as the profile holds it now.
        const PlayerProfileNS::Level& after = profile[c.play.chapter][c.play.level];
        EXPECT_EQ(profile.money, c.money);
        EXPECT_EQ(profile.premium, c.premium);
        EXPECT_EQ(after.stars, c.stars);
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // commas inside the braces.
        EXPECT_EQ((std::array<int, 3>{after.star1dif, after.star2dif, after.star3dif}), c.marks);
        EXPECT_EQ(after.score, c.bestScore);
        EXPECT_EQ(outcome.bestScoreGain, c.bestScoreGain);
        EXPECT_EQ(after.scenesPlayed, c.scenes);
        EXPECT_EQ(after.mouse, c.mouse);
        EXPECT_EQ(after.diamond, c.diamond);
        EXPECT_EQ(profile.wasLastLevelAnimated, c.wasLastLevelAnimated);
        EXPECT_EQ(profile.lastLevel, c.lastLevel);
        // From here on the outcome must describe the record before the play, not after it. With
        // two stored stars it reports 2 stars and 200 tokens, even if the play has just earned the
        // third.
        EXPECT_EQ(outcome.starsAlreadyEarned, c.before.stars);
        EXPECT_EQ(outcome.tokensAlreadyEarned, c.before.stars * 100);
        // The stored diamond is what counts as a completed challenge, also on a regular level such
        // as "1_3" in the second-diamond row.
        EXPECT_EQ(outcome.wasChallengeCompleted, c.before.diamond);
        EXPECT_EQ(outcome.wasMouseCollected, c.before.mouse);
    }
}

// Starts from an empty profile. The sizes of exactly 1 show that chapter 2 and level 4 are added
// without filler entries for lower numbers; 1500 lies between the first two thresholds, hence one
// star.
TEST(ResultRulesTest, RecordPlayMakesTheChapterAndLevelRecordOfAFirstPlay) {
    TMPlayerData profile;
    resultrules::RecordPlay(profile, PlayOf("2_4", 1500));
    ASSERT_EQ(profile.Locations.size(), 1u);
    EXPECT_EQ(profile.Locations[0].number, 2);
    ASSERT_EQ(profile.Locations[0].Levels.size(), 1u);
    EXPECT_EQ(profile.Locations[0].Levels[0].number, 4);
    EXPECT_EQ(profile.Locations[0].Levels[0].stars, 1);
}

// Needs no profile: the outcome is made by hand, so old and new stars, diamonds and mice can be
// combined freely.
TEST(ResultRulesTest, LevelEndAchievementsFollowWhatThePlayAddedToTheRecord) {
    struct Case {
        const char* name;
        Play play;
        Outcome outcome;
        std::vector<AchievementStep> steps;
    };
    // Takes the stars held before the play first and those it earned second: (2, 3) is a new third
    // star, (3, 3) repeats an old result. The diamond and the mouse default to not yet owned.
    auto outcome = [](int already, int earned, bool hadDiamond = false, bool hadMouse = false) {
        Outcome o;
        o.starsAlreadyEarned = already;
        o.starsEarned = earned;
        o.wasChallengeCompleted = hadDiamond;
        o.wasMouseCollected = hadMouse;
        return o;
    };
    // A chapter ends at level 10 in the story and at level 12 in the bonus content. The "7_12" row
    // clears the challenge flag that PlayOf sets for levels above 10, whereas "1_12" keeps it and
    // counts as a challenge. In the last row both objectives are met but were already recorded, so
    // no step follows.
    const Case cases[] = {
        {"a third star on a regular level", PlayOf("1_3", 3000), outcome(2, 3), {{"achi_all_stars", false}}},
        {"three stars again advance nothing", PlayOf("1_3", 3000), outcome(3, 3), {}},
        {"a chapter's last level with a star completes the chapter and opens the bonus",
         PlayOf("1_10", 1000),
         outcome(0, 1),
         {{"achi_ch1_complete", false}, {"achi_unlock_CE", true}}},
        {"a starless replay of a passed last level still counts the chapter",
         PlayOf("2_10", 10),
         outcome(1, 0),
         {{"achi_ch2_complete", false}}},
        {"inside the bonus content the chapter ends at level 12",
         With(PlayOf("7_12", 1000), [](Play& p) { p.inBonusContent = true, p.challenge = false; }),
         outcome(0, 1),
         {{"achi_ch7_complete", false}}},
        {"a challenge's first star",
         PlayOf("1_12", 1000),
         outcome(0, 1),
         {{"achi_challenges_complete", false}}},
        {"a diamond of a starless challenge still counts",
         With(PlayOf("1_12", 10), [](Play& p) { p.sideCompleted = true; }),
         outcome(0, 0),
         {{"achi_all_diamonds", false}}},
        {"a new mouse is saved",
         With(PlayOf("1_3", 10), [](Play& p) { p.mouseCollected = true; }),
         outcome(0, 0),
         {{"achi_all_mice", true}}},
        {"a mouse found before counts no more",
         With(PlayOf("1_3", 10), [](Play& p) { p.mouseCollected = true, p.sideCompleted = true; }),
         outcome(0, 0, true, true),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Vectors compare element by element, so the order of the steps is checked too: the
        // completed chapter comes before the unlocked bonus.
        EXPECT_EQ(resultrules::LevelEndAchievements(c.play, c.outcome), c.steps);
    }
}

// The results bar ends half of the last gap above the third star: 700 + (700 - 500) / 2 = 800, and
// 600 + (600 - 500) / 2 = 650.
TEST(ResultRulesTest, BarsLeaveRoomAboveTheLastStar) {
    EXPECT_EQ(resultrules::CompleteBarRanges({300, 500, 700}), (std::vector<float>{300, 500, 700, 800}));
    EXPECT_EQ(resultrules::CompleteBarRanges({300, 500, 600}), (std::vector<float>{300, 500, 600, 650}));
    EXPECT_EQ(resultrules::CompleteChallengeRanges({1000, 2000, 3000}, 1500, true),
              (std::vector<float>{1000, 2500}));
    // With the last argument false the first bound is 1501, one above the score of 1500, so the
    // bar stops just short of its star.
    EXPECT_EQ(resultrules::CompleteChallengeRanges({1000, 2000, 3000}, 1500, false),
              (std::vector<float>{1501, 2000}));

    // The info bar ends at 3100 for a best score of 2500, past the third star. A best score beyond
    // that moves the end: 3500 ends the bar at 3500.
    EXPECT_EQ(resultrules::InfoBarRanges({1000, 2000, 3000}, 2500),
              (std::array<float, 4>{1000, 2000, 3000, 3100}));
    EXPECT_EQ(resultrules::InfoBarRanges({1000, 2000, 3000}, 3500),
              (std::array<float, 4>{1000, 2000, 3000, 3500}));
    // A level without a score still gets room above its third star, here 50 points.
    EXPECT_EQ(resultrules::InfoBarRanges({400, 800, 1200}, 0), (std::array<float, 4>{400, 800, 1200, 1250}));
    // Takes the four bounds of a regular info bar and reduces them to two, since a challenge bar
    // has one mark to reach.
    EXPECT_EQ(resultrules::InfoChallengeRanges({1000, 2000, 3000, 3100}), (std::vector<float>{1000, 2100}));
}

// A regular level fails below its first threshold: 999 fails, 1000 passes. A challenge needs both
// the star and the side objective, so 2500 points without the objective fail, and so do 500 points
// with it.
TEST(ResultRulesTest, FailedMeansNoStarOrAMissedChallenge) {
    struct Case {
        Play play;
        bool sideCompleted;
        bool failed;
    };
    const Case cases[] = {
        {PlayOf("1_3", 999), false, true},   {PlayOf("1_3", 1000), false, false},
        {PlayOf("1_11", 2500), false, true}, {PlayOf("1_11", 2500), true, false},
        {PlayOf("1_11", 500), true, true},
    };
    for (const Case& c : cases) {
        Play play = c.play;
        // The flag has its own column and is set on a copy, because the rows are const and PlayOf
        // has no parameter for it.
        play.sideCompleted = c.sideCompleted;
        EXPECT_EQ(play.IsFailed(), c.failed) << play.levelId << " " << play.score;
    }
}

// The first row, with all three flags false, is the one that skips the shop. The other rows set
// one flag each, which shows that any of them alone brings the shop back.
TEST(ResultRulesTest, TryAgainSkipsTheShopOnlyBeforeItsHintOnRegularLevels) {
    struct Case {
        bool standAlone;
        bool hintSeen;
        bool challenge;
        std::string event;
    };
    const Case cases[] = {
        {false, false, false, "OnTryAgainNoShop"},
        {false, true, false, "OnTryAgain"},
        {false, false, true, "OnTryAgain"},
        {true, false, false, "OnTryAgain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resultrules::TryAgainEvent(c.standAlone, c.hintSeen, c.challenge), c.event)
            << c.standAlone << c.hintSeen << c.challenge;
}

}  // namespace
}  // namespace nk
