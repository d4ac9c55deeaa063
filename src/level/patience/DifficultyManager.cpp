/*
 * Loads the per-difficulty balance values into arrays indexed by difficulty, from which the
 * getters pick an entry through Index at each call. Init has to run first, as the arrays hold
 * zeros until Fill has copied the table.
 */
#include "level/patience/DifficultyManager.h"

#include "engine/scene/Guard.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileData.h"

namespace nk {
namespace {

// The order is the difficulty index, so "Medium" must stay at kMedium.
constexpr const char* kRows[DifficultyManager::kDifficulties] = {"Easy", "Medium", "Hard"};

}  // namespace

int DifficultyManager::Index() {
    std::shared_ptr<PlayerProfileData> profile = PlayerProfile::Data();
    // The getters index their arrays with this result unchecked, so a value outside 0 to 2 must
    // not leave here.
    if (!profile || profile->difficulty < 0 || profile->difficulty >= kDifficulties)
        return kMedium;
    return profile->difficulty;
}

void DifficultyManager::Init() {
    Singleton::Init();
    Guarded("DifficultyManager: Difficulty table", [this] {
        if (BalanceSheet* balance = BalanceSheet::Instance())
            Fill(balance->LoadSheet("Difficulty"));
    });
}

void DifficultyManager::Fill(const Sheet& table) {
    for (int i = 0; i < kDifficulties; ++i) {
        Sheet::Row row = table.Get(kRows[i]);
        _startingHearts[size_t(i)] = Utils::ToInt(row["#startingHearts"]);
        _satisfactionDropSpeed[size_t(i)] = Utils::ToFloat(row["#satisfactionDrop"]);
        _gracePeriodMod[size_t(i)] = Utils::ToFloat(row["#gracePeriodMod"]);
        _levelTempo[size_t(i)] = Utils::ToFloat(row["#levelTempo"]);
    }
}

}  // namespace nk
