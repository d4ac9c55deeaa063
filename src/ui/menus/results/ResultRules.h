#pragma once

#include <array>
#include <string>
#include <vector>

namespace nk {

class TMPlayerData;

namespace PlayerProfileNS {
struct Level;
}

/// The decisions of the level-information and level-complete windows, kept apart from
/// their scenes so that they can be checked on their own: what a finished play writes
/// into the profile, which achievements it advances, how the score bars are divided and
/// which way the buttons lead.
namespace resultrules {

/// Tokens paid for each star a regular level reaches for the first time.
constexpr int kTokensPerStar = 100;
/// The most movie scenes a level record keeps.
constexpr int kMaxScenesRecorded = 6;
/// The hint a profile holds once the shop's tutorial has been shown.
constexpr const char* kShopHint = "Tutorial_Shop";

/// What one play of a level brought, as the level controller knows it when Gameplay ends.
struct Play {
    std::string levelId;  // "1_3"
    int chapter = 0;
    int level = 0;
    int score = 0;
    /// The three star thresholds at the profile's difficulty.
    std::array<float, 3> thresholds{};
    bool challenge = false;
    bool sideCompleted = false;
    bool mouseCollected = false;
    int scenesFilmed = 0;
    int scenesToPlay = 0;
    int difficulty = 0;
    bool inBonusContent = false;

    /// The score reached the first threshold.
    bool IsStar() const { return float(score) >= thresholds[0]; }
    /// Failed: no star, or a challenge whose goal was missed.
    bool IsFailed() const { return !IsStar() || (challenge && !sideCompleted); }
};

/// What the level record held before the play and what the play reached.
struct Outcome {
    bool wasMouseCollected = false;
    bool wasChallengeCompleted = false;
    int starsAlreadyEarned = 0;
    int tokensAlreadyEarned = 0;
    /// Stars this play reached, 0 to 3.
    int starsEarned = 0;
    /// Movie scenes this play filmed, at most kMaxScenesRecorded.
    int scenesPlayed = 0;
    int scenesToPlay = 0;
    /// How far the play raised the level's best score; 0 when it did not.
    int bestScoreGain = 0;
};

/// Writes the play into the profile's record of the level (made when missing): mouse,
/// diamond (a challenge needs its first star too; each new one adds a diamond to
/// `premium`), stars with tokens for the new ones on regular levels, the difficulty mark
/// of each star reached, best score, filmed scenes; then the map's flags: `lastLevel` and
/// `wasLastLevelAnimated` (cleared after a first pass), both left alone inside the bonus
/// content, whose levels the story map does not show. Saves nothing.
Outcome RecordPlay(TMPlayerData& profile, const Play& play);

/// The record as it stands, for a play that recorded nothing (a failed challenge ends
/// before its results are processed): nothing new earned.
Outcome ReadRecord(const PlayerProfileNS::Level& record, int scenesToPlay);

/// One advance by 1 of an achievement, with whether it asks for a save.
struct AchievementStep {
    std::string id;
    bool save = false;

    bool operator==(const AchievementStep&) const = default;
};

/// The level-end achievements the play advances, in the order they are advanced.
std::vector<AchievementStep> LevelEndAchievements(const Play& play, const Outcome& outcome);

/// The level-complete bar of a regular level: the three thresholds and a top 100 above
/// the third when twice the third is above 1200, else 50 above.
std::vector<float> CompleteBarRanges(const std::array<float, 3>& thresholds);
/// The level-complete bar of a challenge: up to the second threshold + 500 when the goal
/// was met; otherwise from just above the score, so that its first point is never reached.
std::vector<float> CompleteChallengeRanges(const std::array<float, 3>& thresholds, int score,
                                           bool sideCompleted);

/// The level-information bar: the three thresholds and a top 100 above the third when
/// the third is above 1200, else 50 above; raised to the best score when that is higher.
std::array<float, 4> InfoBarRanges(const std::array<int, 3>& thresholds, int bestScore);
/// The level-information bar of a challenge: the first threshold, the second + 100.
std::vector<float> InfoChallengeRanges(const std::array<float, 4>& ranges);

/// Play goes through the shop once the shop's hint has been seen, and always beyond the
/// first two levels of chapter 1.
bool PlayOpensShop(int chapter, int level, bool shopHintSeen);
/// The event Try again sends: straight into play for a regular level while the shop's
/// hint is unseen (never in a stand-alone level start), else through the shop.
const char* TryAgainEvent(bool standAlone, bool shopHintSeen, bool challenge);

}  // namespace resultrules
}  // namespace nk
