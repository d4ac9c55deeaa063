#pragma once

#include "services/sdk/SdkTypes.h"

#include <string>
#include <vector>

namespace nk::ovsdk {

/// One text parameter of an analytics event.
struct EventParam {
    EventParam(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
    std::string name;
    std::string value;
};

/// An analytics event: a name and its parameters in order. The factories below are the
/// SDK's vocabulary; the game sends four of them (a level's start, failure and completion,
/// and an achievement unlocked).
class AppEvent {
public:
    explicit AppEvent(std::string name) : name(std::move(name)) {}
    AppEvent(std::string name, EventParam parameter)
        : name(std::move(name)), parameters{std::move(parameter)} {}
    AppEvent(std::string name, std::vector<EventParam> parameters)
        : name(std::move(name)), parameters(std::move(parameters)) {}

    static AppEvent AppClosed();
    static AppEvent LevelStarted(const Level& level);
    static AppEvent LevelFailed(const Level& level);
    static AppEvent LevelCompleted(const Level& level, int stars, bool mouseFound);
    static AppEvent TutorialStarted();
    static AppEvent TutorialCompleted();
    static AppEvent TutorialSkipped();
    static AppEvent CinematicsStarted(const Level& level, LevelMoment moment);
    static AppEvent CinematicsSkipped(const Level& level, LevelMoment moment);
    static AppEvent CinematicsCompleted(const Level& level, LevelMoment moment);
    static AppEvent StoryStarted(const Level& level, LevelMoment moment);
    static AppEvent StorySkipped(const Level& level, LevelMoment moment);
    static AppEvent StorySkipped(const Level& level);
    static AppEvent StoryCompleted(const Level& level, LevelMoment moment);
    static AppEvent DifficultyChanged(LevelDifficulty difficulty);
    static AppEvent HowToPlayClicked();
    static AppEvent FacebookLike();
    static AppEvent FacebookLogin();
    static AppEvent FacebookShare(std::string what);
    static AppEvent ShopItemPurchased(std::string item);
    static AppEvent AchievementRead(std::string item);
    static AppEvent AchievementUnlocked(std::string item);
    static AppEvent DiamondAchieved();
    static AppEvent SoundMuted();
    static AppEvent MusicMuted();
    static AppEvent MoreGamesClicked();
    static AppEvent MoreGamesGameClicked();
    static AppEvent MoreGamesGamePlayed();
    static AppEvent PlayerNameChanged(std::string name);
    static AppEvent InviteFriend();
    static AppEvent FacebookUserData(std::string fbId, std::string email, std::string name);
    static AppEvent PlayerId(std::string id);

    /// "before", "after"; "errorMoment" for a value outside the enumeration.
    static std::string MomentText(LevelMoment moment);
    /// "easy", "medium", "hard"; "errorDifficulty" for a value outside the enumeration.
    static std::string DifficultyText(LevelDifficulty difficulty);

    std::string name;
    std::vector<EventParam> parameters;
};

}  // namespace nk::ovsdk
