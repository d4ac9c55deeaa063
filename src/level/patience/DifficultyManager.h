#pragma once

#include "framework/core/Sheet.h"
#include "framework/core/Singleton.h"

#include <array>

namespace nk {

/// The values the player's difficulty chooses from the balance workbook's "Difficulty"
/// table (rows "Easy", "Medium", "Hard"): customers' starting hearts, how fast their
/// patience drops, the factor on their grace periods and the tempo of Gameplay time.
/// The table is read once per run; the difficulty is read from the current profile at
/// every call, and without a profile, or with a difficulty other than 0 to 2, the
/// "Medium" row answers.
class DifficultyManager : public Singleton<DifficultyManager> {
public:
    static constexpr int kDifficulties = 3;
    static constexpr int kMedium = 1;

    int StartingHearts() const { return _startingHearts[Index()]; }
    float SatisfactionDropSpeed() const { return _satisfactionDropSpeed[Index()]; }
    float GracePeriodMod() const { return _gracePeriodMod[Index()]; }
    float LevelTempo() const { return _levelTempo[Index()]; }

    /// Reads the balance workbook's "Difficulty" table; a missing table leaves zeros.
    void Init() override;
    /// Fills the three entries from a Difficulty table; missing rows and cells read 0.
    void Fill(const Sheet& table);
    /// The row index of the current profile's difficulty (Medium when unusable).
    static int Index();

private:
    std::array<int, kDifficulties> _startingHearts{};
    std::array<float, kDifficulties> _satisfactionDropSpeed{};
    std::array<float, kDifficulties> _gracePeriodMod{};
    std::array<float, kDifficulties> _levelTempo{};
};

}  // namespace nk
