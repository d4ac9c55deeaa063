// The level controller's score, stars, challenge failure, level-end bonuses and the
// collectible schedule.

#include "actors/characters/Character.h"
#include "actors/stations/Stocker.h"
#include "actors/stations/UsableState.h"
#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/core/TMLevel.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/hud/HUD.h"
#include "ui/menus/TMUIManager.h"

#include <algorithm>
#include <exception>

namespace nk {
namespace {

constexpr const char* kOver500Achievement = "achi_over_500";
constexpr float kOver500Margin = 500;  // points above the third star
constexpr int kCollectiblePoints = 100;
constexpr int kCollectibleGapMin = 25;  // seconds between two collectibles, inclusive
constexpr int kCollectibleGapMax = 59;
constexpr const char* kCollectibleTemplate = "Prefabs/Other/Collectible";
constexpr const char* kTableNeedsCleaning = "StateTableRequireCleaning";

int ScoreBonusValue(std::string_view row) {
    // Without a balance sheet the bonus is worth 0 points, so the level end still runs through.
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    return balance ? Utils::ToInt(balance->scoreBonusSheet.Get(row)["#value"]) : 0;
}

}  // namespace

std::array<float, 3> TMLevel::StarThresholds(const LevelInfoData& info, int difficulty) {
    auto read = [](const std::string& a, const std::string& b, const std::string& c) {
        return std::array<float, 3>{Utils::ToFloat(a), Utils::ToFloat(b), Utils::ToFloat(c)};
    };
    // Without a profile, or with a difficulty out of range, the normal columns count,
    // as they do for patience.
    switch (difficulty) {
        case 0:
            return read(info.score0e, info.score1e, info.score2e);
        case 2:
            return read(info.score0h, info.score1h, info.score2h);
        default:
            return read(info.score0, info.score1, info.score2);
    }
}

float TMLevel::GetScoreRange(int range) const {
    if (range < 0 || range > 2)
        return 0;
    // -1 matches no case in StarThresholds, so a missing profile ends up with the normal columns.
    int difficulty = profileData ? profileData->difficulty : -1;
    return StarThresholds(_levelInfoData, difficulty)[size_t(range)];
}

void TMLevel::SetScore(int value) {
    // While a tutorial runs the change is dropped, not postponed. An unchanged value stops here
    // too, so it triggers no star check, HUD update or save.
    if (IsTutorialRunning() || value == _score)
        return;
    _score = value;
    UpdateStars();
    if (HUD* hud = HUD::Instance())
        hud->UpdateScore(value, false);
    // The bound is inclusive: with a third threshold of 2000, a score of 2500 is enough. _score
    // and the stars are already up to date when the profile is saved.
    if (float(value) >= GetScoreRange(2) + kOver500Margin) {
        if (AchievementManager* achievements = AchievementManager::InstanceIfAny())
            achievements->UpdateAchievementProgress(kOver500Achievement, 1, true);
        if (PlayerProfile* profiles = PlayerProfile::InstanceIfAny())
            profiles->SaveProfile();
    }
}

// Goes from the third star down and stops at the highest threshold reached. With thresholds 500,
// 1000 and 2000 and no star yet, a jump to 2100 raises the event once, with 3, and not for stars 1
// and 2.
void TMLevel::UpdateStars() {
    for (int star = 3; star >= 1; --star) {
        if (GetScoreRange(star - 1) > float(_score))
            continue;
        // Stars are kept when the score falls: a lower star than the one already held neither
        // changes the count nor raises the event.
        if (star > _starsAcquired) {
            _starsAcquired = star;
            OnStarAcquired.Raise(star);
        }
        return;
    }
}

void TMLevel::FailChallenge() {
    if (!isChallenge)
        return;
    // Raised while _isOn is still true, so listeners called here see the level as running.
    OnGameplayEnd.Raise();
    _isOn = false;
    if (auto* menus = dynamic_cast<TMUIManager*>(BaseUIManager::InstanceIfAny()))
        menus->ChangeFSMState("OnComplete");
}

void TMLevel::OnLevelEndHandler() {
    try {
        World& world = GetWorld();
        // The character serves just to show the messages; the points are added even when it is not
        // found.
        Object* heroine = world.FindByName(playableCharacter);
        Character* character = heroine ? heroine->GetComponent<Character>() : nullptr;
        auto show = [&](int points, const char* text) {
            if (character)
                BonusManagerV2::Instance()->VisualizeBonus(*character, BonusManagerV2::BonusType::Message,
                                                           points, std::string(text));
        };
        std::vector<UsableState*> states = world.FindAll<UsableState>();
        // Without a single usable state in the world none_of is true, so the clean bonus is
        // granted.
        bool allClean = std::none_of(states.begin(), states.end(), [](UsableState* state) {
            return state->ClassName() == kTableNeedsCleaning;
        });
        if (allClean) {
            int points = ScoreBonusValue("AllClean");
            SetScore(_score + points);
            show(points, "cleanBonus");
        }
        std::vector<Stocker*> stockers = world.FindAll<Stocker>();
        // all_of is true for an empty list, so without this test a level that has no stockers
        // would earn the full-stock bonus.
        if (stockers.empty())
            return;
        bool allFull = std::all_of(stockers.begin(), stockers.end(), [](Stocker* stocker) {
            // A stocker with a targetStocker counts as full whatever it holds; the others must
            // hold exactly their maximum.
            return stocker->targetStocker || stocker->stockerCount() == stocker->maxItemsAmount;
        });
        if (!allFull)
            return;
        int points = ScoreBonusValue("FullStock");
        // _score is read again here, so this adds to a total that may already include the clean
        // bonus.
        SetScore(_score + points);
        show(points, "fullStockBonus");
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

// Each time is drawn 25 to 59 s after the one before, and the list is ascending. With a duration
// of 100 and draws of 30, 85 and 120, the result is 30 and 85: the loop ends at 120 before it is
// stored. A duration of 25 or less gives an empty list.
std::deque<float> TMLevel::CollectibleTimes(float duration, Random& random) {
    std::deque<float> times;
    int time = 0;
    do {
        // Zero marks the first pass, when nothing has been drawn yet. Later passes store a time
        // that the loop condition has already found to be below the duration.
        if (time != 0)
            times.push_back(float(time));
        time = random.Range(time + kCollectibleGapMin, time + kCollectibleGapMax + 1);
    } while (duration > float(time));
    return times;
}

void TMLevel::CollectibleInit() {
    // Cleared first, so that every early return below leaves an empty schedule and
    // CollectibleSpawn then does nothing.
    _collectibleTL.clear();
    if (isChallenge || !_settingsSheet)
        return;
    const auto& columns = _settingsSheet.Dt().columns;
    if (std::find(columns.begin(), columns.end(), "#collectibleNode") == columns.end()) {
        Log::Info("this level doesnt contain collectible");
        return;
    }
    Sheet::Row settings = _settingsSheet.Get("0");
    _collectibleNode = settings["#collectibleNode"];
    Object* spawn = GetWorld().FindByName(_collectibleNode);
    if (!spawn)
        return;
    _collectibleSpawn = Ref<Object>(spawn);
    _collectibleTL = CollectibleTimes(Utils::ToFloat(settings["#time"]), Rng());
}

void TMLevel::CollectibleSpawn() {
    if (_collectibleTL.empty())
        return;
    // The time is used up before the checks below, so a missing spawn point or loader costs this
    // collectible instead of leaving its time at the front. The clock is not consulted here; the
    // caller decides when the front time is due.
    _collectibleTL.pop_front();
    Object* spawn = _collectibleSpawn.Get();
    SceneLoader* loader = GetWorld().GetService<SceneLoader>();
    if (!spawn || !loader)
        return;
    // The spawn object's local position and rotation are relative to its parent, so the
    // collectible must get the same parent to appear at that place.
    loader->Instantiate(kCollectibleTemplate, spawn->Parent(), spawn->LocalPosition(),
                        spawn->LocalRotation());
}

void TMLevel::CollectibleCollect() {
    OnCollectible.Raise();
    // Drops the remaining times, so no further collectible of this schedule appears after one has
    // been collected.
    _collectibleTL.clear();
    SetScore(_score + kCollectiblePoints);
    isMouseCollected = true;
}

}  // namespace nk
