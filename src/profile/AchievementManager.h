#pragma once

#include "engine/scene/Event.h"
#include "framework/core/Sheet.h"
#include "framework/core/Singleton.h"
#include "profile/PlayerProfileData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

/// One achievement of the achievement workbook: its id, the workbook's texts and the
/// progress that completes it. A target of 0 completes on the first advance; a negative
/// one never moves.
class AchievementData {
public:
    AchievementData() = default;
    /// Reads "#id", "#title", "#description" and "#valueCE"; a target that is not a whole
    /// number reads 0.
    explicit AchievementData(const Sheet::Row& row);

    const std::string& ID() const { return _id; }
    const std::string& Title() const { return _title; }
    const std::string& Descritpion() const { return _description; }
    int Value() const { return _value; }

private:
    std::string _id;
    std::string _title;
    std::string _description;
    int _value = 0;
};

/// One trophy of the achievement workbook: its id, the workbook's texts and its price in
/// diamonds. A price of 0 or less means the trophy is not for sale.
class TrophyData {
public:
    TrophyData() = default;
    /// Reads "#id", "#title", "#description" and "#costCE"; a price that is not a whole
    /// number reads 0.
    explicit TrophyData(const Sheet::Row& row);

    const std::string& ID() const { return _id; }
    const std::string& Title() const { return _title; }
    const std::string& Descritpion() const { return _description; }
    int Cost() const { return _cost; }

private:
    std::string _id;
    std::string _title;
    std::string _description;
    int _cost = 0;
};

/// Joins the achievement and trophy definitions of the achievement workbook to the
/// player's progress in the current profile. It seeds a new profile with one record per
/// achievement, advances records when the game reports progress, and announces each
/// completion once through OnAchiUnlockedEv. The menus ask it for their badges.
///
/// The definitions are loaded once per run by Initialize. The profile it works on is
/// shared with the profile store and follows the store's current profile only when one
/// of Initialize, UpdateProfileData or UpdateProfileAchievementData runs.
class AchievementManager final : public Singleton<AchievementManager> {
public:
    using AchievementEventHandler = Event<const std::string&, const AchievementData&>;

    /// Raised when an achievement completes, with its id and definition.
    static inline AchievementEventHandler OnAchiUnlockedEv;

    /// The definitions, in the workbook's table order.
    std::vector<AchievementData> achievements;
    std::vector<TrophyData> trophies;

    /// Takes the store's current profile (none when no profile exists). The first call
    /// also loads the workbook's "Achievements" and "Trophies" tables and builds the
    /// definitions from their id lists; later calls load nothing. Throws LoadError when
    /// the workbook can't be read.
    void Initialize();
    /// Takes the store's current profile.
    void UpdateProfileData();
    /// Takes `playerData` as the profile and, when it holds no achievement record yet,
    /// gives it one fresh record per definition and saves it. A profile that already
    /// has records is left alone, with a warning.
    void UpdateProfileAchievementData(std::shared_ptr<PlayerProfileData> playerData);
    /// Adds `progress` to the profile's record of `achiID`, never beyond the target. On
    /// reaching the target the record is completed, the announcement frame pops it,
    /// OnAchiUnlockedEv is raised and the profile is saved, also when the frame or a
    /// listener fails; otherwise it is saved when `saveProfile` is set. Nothing happens
    /// for an id without a record, a completed record or a negative target. Problems
    /// (no profile, no definition, a failing save) are logged as warnings.
    void UpdateAchievementProgress(std::string_view achiID, int progress, bool saveProfile);
    /// Whether a trophy for sale that the profile doesn't own costs at most its diamonds;
    /// false without a profile.
    bool GetTrohpyNotification() const;
    /// After Validate, the completed achievements the player hasn't opened yet (their
    /// ids are not among the profile's hints); the bonus-content unlock never counts.
    /// 0 without a profile.
    int GetUnseenAchievementsCount();
    /// Brings the challenge achievement up to the number of challenge levels the game's
    /// profile records as done. Logs "AchievmentManager: Validation failed" and changes
    /// nothing when the profile is not the game's or lacks an aggregate record.
    void Validate();
    /// Buys a trophy for `cost` diamonds: takes them, adds the trophy to the profile,
    /// advances "achi_all_trophies" and saves. False, changing nothing, without a
    /// profile, when the diamonds don't suffice or when the trophy is already owned.
    bool BuyTrophy(std::string_view trophyId, int cost);

    /// The definition of that id; null when there is none.
    const AchievementData* FindAchievement(std::string_view id) const;
    const TrophyData* FindTrophy(std::string_view id) const;
    /// The profile worked on; null when there is none.
    const std::shared_ptr<PlayerProfileData>& ProfileData() const { return _profileData; }

private:
    /// Saves the store's current profile; a failure is logged as a warning.
    static void SaveProfile();
    /// The profile's record of that id; null when there is none.
    PlayerProfileNS::Achievement* FindRecord(std::string_view id) const;
    void LoadDefinitions();

    bool _isInit = false;
    Sheet _achievementsSheet;
    Sheet _trophySheet;
    std::shared_ptr<PlayerProfileData> _profileData;
};

}  // namespace nk
