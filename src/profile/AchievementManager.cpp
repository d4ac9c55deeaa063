/*
 * Keeps achievement and trophy definitions in two vectors and the player's state in a shared
 * profile object, and joins the two by id. Initialize must run before progress is reported,
 * because an advance needs both a record in the profile and a definition in the vectors. Progress
 * passes through UpdateAchievementProgress, also when BuyTrophy or Validate is the origin, so
 * capping, completion and the announcement happen in one place. GetUnseenAchievementsCount goes
 * through Validate and can therefore change the profile as well as read it.
 */
#include "profile/AchievementManager.h"

#include "engine/base/Log.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/popups/PopupFrame.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>

namespace nk {
namespace {

constexpr std::string_view kChallengesComplete = "achi_challenges_complete";
constexpr std::string_view kAllTrophies = "achi_all_trophies";
/// Completed at once when the bonus content opens; the player never has to look at it.
constexpr std::string_view kUnlockBonusContent = "achi_unlock_CE";
/// Records every profile must hold for the badge counts to be checked.
constexpr std::string_view kAggregateAchievements[] = {kChallengesComplete, "achi_all_diamonds",
                                                       "achi_all_stars", "achi_all_mice"};
constexpr std::string_view kValidationFailed = "AchievmentManager: Validation failed";

/// `progress + amount`, capped at `target` and kept inside int also for stored values
/// near its limits.
int AddCapped(int progress, int amount, int target) {
    // The sum is taken in 64 bits because a stored 2147483647 plus 1 would overflow an int before
    // the cap could apply.
    const int64_t sum = int64_t(progress) + int64_t(amount);
    if (sum > target)
        return target;
    // Here the sum is at most `target`, so it can't exceed the int range upwards; only the lower
    // end needs a limit.
    return int(std::max<int64_t>(sum, std::numeric_limits<int>::min()));
}

template <typename Data>
const Data* FindById(const std::vector<Data>& list, std::string_view id) {
    // Linear search in which the first match wins. The result points into the vector, so it is
    // good only until that vector grows or is replaced.
    auto found = std::find_if(list.begin(), list.end(), [&](const Data& data) { return data.ID() == id; });
    return found != list.end() ? &*found : nullptr;
}

}  // namespace

AchievementData::AchievementData(const Sheet::Row& row)
    : _id(row["#id"]),
      _title(row["#title"]),
      _description(row["#description"]),
      _value(Utils::ToInt(row["#valueCE"])) {}

TrophyData::TrophyData(const Sheet::Row& row)
    : _id(row["#id"]),
      _title(row["#title"]),
      _description(row["#description"]),
      _cost(Utils::ToInt(row["#costCE"])) {}

void AchievementManager::Initialize() {
    // Taken before the early return, so that a repeated call still picks up the store's current
    // profile although it loads nothing.
    _profileData = PlayerProfile::Data();
    if (_isInit)
        return;
    _isInit = true;
    LoadDefinitions();
}

void AchievementManager::LoadDefinitions() {
    AchievementsSheet* sheet = AchievementsSheet::Instance();
    if (!sheet)
        return;
    sheet->Init();
    sheet->Initialize();
    _achievementsSheet = sheet->achievements;
    _trophySheet = sheet->trophies;
    // FindAchievement searches what this loop has built so far, so an id listed twice yields one
    // definition, at its first position. The trophies below work the same way.
    for (const std::string& id : sheet->achiIdList) {
        if (!FindAchievement(id))
            achievements.emplace_back(_achievementsSheet.Get(id));
    }
    for (const std::string& id : sheet->trophyIdList) {
        if (!FindTrophy(id))
            trophies.emplace_back(_trophySheet.Get(id));
    }
}

void AchievementManager::UpdateProfileData() {
    _profileData = PlayerProfile::Data();
}

void AchievementManager::UpdateProfileAchievementData(std::shared_ptr<PlayerProfileData> playerData) {
    _profileData = std::move(playerData);
    if (!_profileData)
        return;
    // A single existing record is enough to stop the seeding; the list is not compared with the
    // definitions.
    if (!_profileData->Achievements.empty()) {
        Log::Warning("ACHI DATA FOR: {} IS ALREADY INITIALIZED", _profileData->ProfileName);
        return;
    }
    Log::Info("Updating achievements for: {}", _profileData->ProfileName);
    for (const AchievementData& achievement : achievements)
        _profileData->UpdateAchievement(achievement.ID(), 0, false);
    SaveProfile();
}

void AchievementManager::UpdateAchievementProgress(std::string_view achiID, int progress, bool saveProfile) {
    if (!_profileData) {
        Log::Warning("AchievementManager: no profile; '{}' not advanced", achiID);
        return;
    }
    PlayerProfileNS::Achievement* record = FindRecord(achiID);
    if (!record)
        return;
    const AchievementData* definition = FindAchievement(achiID);
    if (!definition) {
        Log::Warning("AchievementManager: '{}' has a profile record but no definition", achiID);
        return;
    }
    // A completed record stops here, which keeps an achievement from being announced again by
    // later progress.
    if (definition->Value() < 0 || record->completed)
        return;
    // With a target of 10, a record at 8 advanced by 5 becomes 10, not 13, and completes below.
    // With a target of 0, even an advance by 0 completes a record that stands at 0.
    record->progress = AddCapped(record->progress, progress, definition->Value());
    if (record->progress >= definition->Value()) {
        // Set before the frame and the listeners run: a listener that reports progress for the
        // same id returns at the check above instead of raising the event again.
        record->completed = true;
        // Copies, so that a listener that changes the profile or the definitions can't
        // pull them away mid-raise. Neither the frame nor a listener can keep the
        // completion from being saved.
        const std::string id(achiID);
        const AchievementData unlocked = *definition;
        try {
            PopupFrame::Pop(id);
        } catch (const std::exception& error) {
            Log::Warning("AchievementManager: '{}' was not announced: {}", id, error.what());
        }
        OnAchiUnlockedEv.Raise(id, unlocked);  // each listener's failure is logged by the event
        SaveProfile();
    } else if (saveProfile) {
        SaveProfile();
    }
}

bool AchievementManager::GetTrohpyNotification() const {
    if (!_profileData)
        return false;
    for (const TrophyData& trophy : trophies) {
        if (trophy.Cost() <= 0 || _profileData->HasTrophy(trophy.ID()))
            continue;
        // A price equal to the balance counts as affordable, matching BuyTrophy, which refuses
        // only when the diamonds are fewer than the cost.
        if (trophy.Cost() <= _profileData->premium)
            return true;
    }
    return false;
}

int AchievementManager::GetUnseenAchievementsCount() {
    if (!_profileData)
        return 0;
    // Runs before the counting because it can complete the challenge achievement, which then
    // counts in this same call. It can also raise the unlock event and save the profile.
    Validate();
    int count = 0;
    for (const AchievementData& achievement : achievements) {
        const std::string& id = achievement.ID();
        if (id == kUnlockBonusContent || _profileData->WasHintSeen(id))
            continue;
        const PlayerProfileNS::Achievement* record = FindRecord(id);
        // A definition without a record in the profile adds nothing.
        count += record && record->completed ? 1 : 0;
    }
    return count;
}

void AchievementManager::Validate() {
    // The cast gives null both for a missing profile and for one of another type, so either case
    // ends in the error below.
    auto profile = std::dynamic_pointer_cast<TMPlayerData>(_profileData);
    const bool complete =
        profile && std::all_of(std::begin(kAggregateAchievements), std::end(kAggregateAchievements),
                               [this](std::string_view id) { return FindRecord(id) != nullptr; });
    // The check also guards the code below, which uses the challenge record without a null test.
    // The other aggregate records only have to exist; they are not advanced here.
    if (!complete) {
        Log::Error("{}", kValidationFailed);
        return;
    }
    int64_t done = 0;
    for (const PlayerProfileNS::Location& location : profile->Locations) {
        done += std::count_if(location.ChallengeLevels.begin(), location.ChallengeLevels.end(),
                              [](const PlayerProfileNS::ChallengeLevel& level) { return level.done; });
    }
    const PlayerProfileNS::Achievement* challenges = FindRecord(kChallengesComplete);
    // Progress is only ever raised here: a record that is already ahead of the counted levels
    // stays as it is.
    if (challenges->completed || done <= challenges->progress)
        return;
    // UpdateAchievementProgress adds an amount, so the difference is passed, not the total: 12
    // levels done against a progress of 9 gives 3. The limit matters for a very low stored
    // progress: -2147483648 with 5 done would give 2147483653, which no int holds.
    const int64_t missing = std::min<int64_t>(done - challenges->progress, std::numeric_limits<int>::max());
    UpdateAchievementProgress(kChallengesComplete, int(missing), false);
    SaveProfile();
}

bool AchievementManager::BuyTrophy(std::string_view trophyId, int cost) {
    // Everything that can refuse the purchase is tested before the first change, so a refusal
    // leaves nothing half done. The price is the caller's; the trophy's definition is not
    // consulted.
    if (!_profileData || _profileData->premium < cost || _profileData->HasTrophy(trophyId))
        return false;
    _profileData->premium -= cost;
    _profileData->Trophies.emplace_back(trophyId);
    // Comes after the payment and the new trophy, because completing the achievement saves at once
    // and that save should hold the whole purchase. The save below covers the case where it
    // doesn't complete.
    UpdateAchievementProgress(kAllTrophies, 1, false);
    SaveProfile();
    return true;
}

const AchievementData* AchievementManager::FindAchievement(std::string_view id) const {
    return FindById(achievements, id);
}

const TrophyData* AchievementManager::FindTrophy(std::string_view id) const {
    return FindById(trophies, id);
}

// The method is const, yet the record can be changed through the result, since the profile is only
// shared by pointer. The pointer holds until the profile's record list grows or is replaced.
PlayerProfileNS::Achievement* AchievementManager::FindRecord(std::string_view id) const {
    if (!_profileData)
        return nullptr;
    auto& records = _profileData->Achievements;
    auto found = std::find_if(records.begin(), records.end(),
                              [&](const PlayerProfileNS::Achievement& record) { return record.id == id; });
    return found != records.end() ? &*found : nullptr;
}

// Saves what the store holds as current, not `_profileData`, so changes made here are kept only
// while both are the same object. As failures are caught, BuyTrophy still returns true when the
// save fails.
void AchievementManager::SaveProfile() {
    try {
        if (PlayerProfile* store = PlayerProfile::Instance())
            store->SaveProfile();
    } catch (const std::exception& error) {
        Log::Warning("AchievementManager: the profile was not saved: {}", error.what());
    }
}

}  // namespace nk
