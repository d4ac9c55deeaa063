/*
 * Turns a finished play into profile changes, achievement steps, bar divisions and button routes.
 * RecordPlay takes a snapshot through ReadRecord before it writes, and LevelEndAchievements relies
 * on that Outcome, since the updated record no longer tells what was new. Only RecordPlay changes
 * a profile; the other public functions compute their results from their arguments.
 */
#include "ui/menus/results/ResultRules.h"

#include "profile/TMPlayerData.h"

#include <algorithm>

namespace nk::resultrules {
namespace {

constexpr int kStoryFinale = 10;      // the level that completes a chapter
constexpr int kBonusFinale = 12;      // the same inside the bonus content
constexpr float kHighBar = 1200;      // a bar top above it leaves more room
constexpr float kHighPad = 100;       // room above the third star on a high bar
constexpr float kLowPad = 50;         // ... on a low one
constexpr float kChallengePad = 500;  // room above a challenge's second point
constexpr float kInfoChallengePad = 100;
constexpr int kShopFreeLevels = 2;  // chapter 1's levels that start without the shop

// Returns a reference so that the caller can raise the mark in place. Any star other than 1 or 2
// selects the third mark.
int& DifficultyMark(PlayerProfileNS::Level& record, int star) {
    switch (star) {
        case 1:
            return record.star1dif;
        case 2:
            return record.star2dif;
        default:
            return record.star3dif;
    }
}

/// Stars a score reaches: 1 + the highest range whose threshold it reaches; 0 for none.
int StarsReached(const Play& play) {
    // Searches from the top so that the highest threshold wins: with 300, 600 and 900, a score of
    // 650 fails range 2, passes range 1 and gives 2 stars. A score equal to a threshold reaches
    // it.
    for (int range = 2; range >= 0; --range) {
        if (play.thresholds[size_t(range)] <= float(play.score))
            return range + 1;
    }
    return 0;
}

}  // namespace

Outcome ReadRecord(const PlayerProfileNS::Level& record, int scenesToPlay) {
    Outcome outcome;
    outcome.wasMouseCollected = record.mouse;
    outcome.wasChallengeCompleted = record.diamond;
    outcome.starsAlreadyEarned = record.stars;
    outcome.tokensAlreadyEarned = record.stars * kTokensPerStar;
    outcome.scenesToPlay = scenesToPlay;
    return outcome;
}

Outcome RecordPlay(TMPlayerData& profile, const Play& play) {
    PlayerProfileNS::Level& record = profile[play.chapter][play.level];
    // Must be taken before the writes below, or the old stars, mouse and diamond would be lost to
    // the caller.
    Outcome outcome = ReadRecord(record, play.scenesToPlay);

    if (play.mouseCollected)
        record.mouse = true;
    // Testing the old diamond keeps premium from growing again when the level is replayed.
    if (play.sideCompleted && !record.diamond && (!play.challenge || play.IsStar())) {
        record.diamond = true;
        profile.premium += 1;
    }

    int stars = StarsReached(play);
    if (stars > 0) {
        outcome.starsEarned = stars;
        // Pays only the difference: going from 1 star to 3 adds 200 tokens. A weaker replay pays
        // nothing and never lowers the stored stars.
        if (stars > record.stars) {
            if (!play.challenge)
                profile.money += kTokensPerStar * (stars - record.stars);
            record.stars = stars;
        }
        // Marks can rise without a new star. A replay at difficulty 2 that reaches two stars lifts
        // the first two marks to 2 and leaves the third.
        for (int star = 1; star <= stars; ++star) {
            int& mark = DifficultyMark(record, star);
            mark = std::max(mark, play.difficulty);
        }
    }

    if (play.score > record.score) {
        outcome.bestScoreGain = play.score - record.score;
        record.score = play.score;
    }

    // The story map reads these two; a bonus level must not move its unlock animation.
    if (!play.inBonusContent) {
        profile.wasLastLevelAnimated = outcome.starsAlreadyEarned > 0;
        profile.lastLevel = play.levelId;
    }

    outcome.scenesPlayed = std::min(play.scenesFilmed, kMaxScenesRecorded);
    // Keeps the best single play, not a sum: 3 scenes followed by 2 leave 3.
    record.scenesPlayed = std::max(record.scenesPlayed, outcome.scenesPlayed);
    return outcome;
}

std::vector<AchievementStep> LevelEndAchievements(const Play& play, const Outcome& outcome) {
    std::vector<AchievementStep> steps;
    int finale = play.inBonusContent ? kBonusFinale : kStoryFinale;
    if (play.level == finale && outcome.starsAlreadyEarned + outcome.starsEarned >= 1)
        steps.push_back({"achi_ch" + std::to_string(play.chapter) + "_complete", false});
    if (play.chapter == 1 && play.level == kStoryFinale && outcome.starsEarned >= 1)
        steps.push_back({"achi_unlock_CE", true});
    if (!outcome.wasChallengeCompleted && play.sideCompleted)
        steps.push_back({"achi_all_diamonds", false});
    // Advances once per level, because after this play the record holds three stars.
    if (!play.challenge && outcome.starsAlreadyEarned <= 2 && outcome.starsEarned == 3)
        steps.push_back({"achi_all_stars", false});
    if (play.challenge && outcome.starsAlreadyEarned <= 2 && outcome.starsEarned >= 1)
        steps.push_back({"achi_challenges_complete", false});
    if (!outcome.wasMouseCollected && play.mouseCollected)
        steps.push_back({"achi_all_mice", true});
    return steps;
}

std::vector<float> CompleteBarRanges(const std::array<float, 3>& thresholds) {
    float third = thresholds[2];
    // The doubled third threshold is compared: 700 gives 1400, above 1200, so the top is 800,
    // while 600 gives exactly 1200 and a top of 650.
    float pad = 2 * third > kHighBar ? kHighPad : kLowPad;
    return {thresholds[0], thresholds[1], third, third + pad};
}

std::vector<float> CompleteChallengeRanges(const std::array<float, 3>& thresholds, int score,
                                           bool sideCompleted) {
    if (sideCompleted)
        return {thresholds[0], thresholds[1] + kChallengePad};
    // A score of 400 gives points at 401 and 900.
    return {float(score) + 1, float(score) + kChallengePad};
}

std::array<float, 4> InfoBarRanges(const std::array<int, 3>& thresholds, int bestScore) {
    float third = float(thresholds[2]);
    // A third threshold of 1500 puts the top at 1600; a best score of 1750 then moves it to 1750,
    // so the score still fits on the bar.
    float top = third + (third > kHighBar ? kHighPad : kLowPad);
    if (float(bestScore) > top)
        top = float(bestScore);
    return {float(thresholds[0]), float(thresholds[1]), third, top};
}

// Ranges starting with 500 and 800 become 500 and 900; the third and the top are not used.
std::vector<float> InfoChallengeRanges(const std::array<float, 4>& ranges) {
    return {ranges[0], ranges[1] + kInfoChallengePad};
}

bool PlayOpensShop(int chapter, int level, bool shopHintSeen) {
    // With the hint unseen, chapter 1 level 2 starts directly and level 3 goes through the shop.
    return shopHintSeen || chapter > 1 || level > kShopFreeLevels;
}

const char* TryAgainEvent(bool standAlone, bool shopHintSeen, bool challenge) {
    if (!standAlone && !shopHintSeen && !challenge)
        return "OnTryAgainNoShop";
    return "OnTryAgain";
}

}  // namespace nk::resultrules
