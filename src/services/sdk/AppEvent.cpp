/*
 * Builds analytics events: each factory pairs a fixed event name with its parameters as text and
 * returns the value, sending nothing itself. Level events that share a shape go through two
 * file-local helpers, and enumeration values become text through MomentText and DifficultyText.
 * The string literals, not the method names, are what AppEventTracker passes on, and the two can
 * differ. No state is kept between calls.
 */
#include "services/sdk/AppEvent.h"

namespace nk::ovsdk {
namespace {

// Shape for events that carry a level alone, under the key "level"; StorySkipped without a moment
// uses "where" instead.
AppEvent AtLevel(std::string name, const Level& level) {
    return AppEvent(std::move(name), EventParam("level", level.ToString()));
}

// Shape shared by the cinematics and story events: place first, then moment. For kLevelBefore,
// "when" is "before".
AppEvent WhereWhen(std::string name, const Level& level, LevelMoment moment) {
    return AppEvent(std::move(name), {{"where", level.ToString()}, {"when", AppEvent::MomentText(moment)}});
}

}  // namespace

std::string AppEvent::MomentText(LevelMoment moment) {
    switch (moment) {
        case LevelMoment::kLevelBefore:
            return "before";
        case LevelMoment::kLevelAfter:
            return "after";
    }
    // Reached only by a number cast into the enumeration. With no default in the switch, a
    // compiler can still warn when a new moment lacks a case.
    return "errorMoment";
}

std::string AppEvent::DifficultyText(LevelDifficulty difficulty) {
    switch (difficulty) {
        case LevelDifficulty::kLevelEasy:
            return "easy";
        case LevelDifficulty::kLevelMedium:
            return "medium";
        case LevelDifficulty::kLevelHard:
            return "hard";
    }
    // Kept outside the switch for the same reason as in MomentText.
    return "errorDifficulty";
}

AppEvent AppEvent::AppClosed() {
    return AppEvent("appClose");
}
AppEvent AppEvent::LevelStarted(const Level& level) {
    return AtLevel("levelStart", level);
}
AppEvent AppEvent::LevelFailed(const Level& level) {
    return AtLevel("levelFailed", level);
}

AppEvent AppEvent::LevelCompleted(const Level& level, int stars, bool mouseFound) {
    // Numbers and flags travel as text: 3 stars with the mouse found give "stars" = "3" and
    // "mouse" = "true", after "level".
    return AppEvent("levelCompleted", {{"level", level.ToString()},
                                       {"stars", std::to_string(stars)},
                                       {"mouse", mouseFound ? "true" : "false"}});
}

AppEvent AppEvent::TutorialStarted() {
    return AppEvent("tutorialStart");
}
AppEvent AppEvent::TutorialCompleted() {
    return AppEvent("tutorialCompleted");
}
AppEvent AppEvent::TutorialSkipped() {
    return AppEvent("tutorialSkipped");
}

AppEvent AppEvent::CinematicsStarted(const Level& level, LevelMoment moment) {
    return WhereWhen("cinematicsStarted", level, moment);
}
AppEvent AppEvent::CinematicsSkipped(const Level& level, LevelMoment moment) {
    return WhereWhen("cinematicsSkipped", level, moment);
}
AppEvent AppEvent::CinematicsCompleted(const Level& level, LevelMoment moment) {
    return WhereWhen("cinematicsCompleted", level, moment);
}
AppEvent AppEvent::StoryStarted(const Level& level, LevelMoment moment) {
    return WhereWhen("storyStarted", level, moment);
}
AppEvent AppEvent::StorySkipped(const Level& level, LevelMoment moment) {
    return WhereWhen("storySkipped", level, moment);
}
AppEvent AppEvent::StorySkipped(const Level& level) {
    // Shares its event name with the overload above but has no "when", so whoever reads
    // "storySkipped" must accept both shapes.
    return AppEvent("storySkipped", EventParam("where", level.ToString()));
}
AppEvent AppEvent::StoryCompleted(const Level& level, LevelMoment moment) {
    return WhereWhen("storyCompleted", level, moment);
}

AppEvent AppEvent::DifficultyChanged(LevelDifficulty difficulty) {
    return AppEvent("difficultyChanged", EventParam("difficulty", DifficultyText(difficulty)));
}

AppEvent AppEvent::HowToPlayClicked() {
    return AppEvent("howToPlay");
}
AppEvent AppEvent::FacebookLike() {
    return AppEvent("facebookLike");
}
AppEvent AppEvent::FacebookLogin() {
    return AppEvent("facebookLogin");
}
AppEvent AppEvent::FacebookShare(std::string what) {
    // The text is taken by value and moved on, so a temporary argument is not copied.
    return AppEvent("facebookShare", EventParam("what", std::move(what)));
}
AppEvent AppEvent::ShopItemPurchased(std::string item) {
    // The key is "item" here, while the achievement events put their text under "id".
    return AppEvent("shopItemBought", EventParam("item", std::move(item)));
}
AppEvent AppEvent::AchievementRead(std::string item) {
    return AppEvent("achievementRead", EventParam("id", std::move(item)));
}
AppEvent AppEvent::AchievementUnlocked(std::string item) {
    return AppEvent("achievementUnlocked", EventParam("id", std::move(item)));
}
AppEvent AppEvent::DiamondAchieved() {
    return AppEvent("diamondAchieved");
}
AppEvent AppEvent::SoundMuted() {
    // The event name says "fx", unlike the method: a search for the sent name has to use
    // "fxMuted".
    return AppEvent("fxMuted");
}
AppEvent AppEvent::MusicMuted() {
    return AppEvent("musicMuted");
}
AppEvent AppEvent::MoreGamesClicked() {
    return AppEvent("moreGamesClicked");
}
AppEvent AppEvent::MoreGamesGameClicked() {
    return AppEvent("moreGamesGameClicked");
}
AppEvent AppEvent::MoreGamesGamePlayed() {
    return AppEvent("moreGamesGamePlay");
}
AppEvent AppEvent::PlayerNameChanged(std::string name) {
    return AppEvent("playerName", EventParam("name", std::move(name)));
}
AppEvent AppEvent::InviteFriend() {
    return AppEvent("inviteFriend");
}
AppEvent AppEvent::FacebookUserData(std::string fbId, std::string email, std::string name) {
    // Empty strings are kept, so the event has these three entries in this order whatever the
    // caller knows.
    return AppEvent("facebookUserData",
                    {{"id", std::move(fbId)}, {"email", std::move(email)}, {"name", std::move(name)}});
}
AppEvent AppEvent::PlayerId(std::string id) {
    return AppEvent("playerId", EventParam("id", std::move(id)));
}

}  // namespace nk::ovsdk
