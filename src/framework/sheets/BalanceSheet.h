#pragma once

#include "framework/core/BaseSheetManager.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace nk {

/// One level's row of the balance workbook's "Scene" table, kept as the texts read:
/// thresholds per difficulty, unlock rule, playable character, currency and music.
/// Readers apply their own defaults to empty texts.
struct LevelInfoData {
    std::string id;
    std::string scene;
    std::string unlockedBy;
    std::string enables;
    std::string score0, score1, score2;     // normal difficulty
    std::string score0e, score1e, score2e;  // easy
    std::string score0h, score1h, score2h;  // hard
    std::string scenesToPlay;
    std::string playableCharacter;
    std::string currency;
    std::string introMusic;
    std::string outroMusic;

    LevelInfoData() = default;
    explicit LevelInfoData(const Sheet::Row& row);

    /// How "#unlockedby" opens a level on the maps: empty opens it, "locked" (any letter
    /// case) keeps it locked, any other text names the level that must be completed.
    enum class UnlockRule { Open, Locked, ByLevel };

    /// The threshold cell of star `range` (0, 1, 2) at `difficulty` (0 easy, 1 normal,
    /// 2 expert); empty for any other range or difficulty.
    const std::string& ScoreText(int difficulty, int range) const;
    /// The threshold as the level controller reads it: a float, 0 when it is no number.
    float ScoreRange(int difficulty, int range) const;
    /// The threshold as the level-information window reads it: a whole number, else 0.
    int WholeScoreRange(int difficulty, int range) const;
    /// Movie scenes the level asks for; 0 (no such goal) when the cell is no whole number.
    int ScenesToPlayCount() const;
    /// "Nelka" when the cell is empty.
    std::string PlayableCharacterOrDefault() const;
    /// "tokens" when the cell is empty.
    std::string CurrencyOrDefault() const;
    /// "Story" when the cell is empty.
    std::string IntroMusicOrDefault() const;
    std::string OutroMusicOrDefault() const;
    UnlockRule Unlock() const;
};

/// The balance workbook: the tables every level shares (actions, characters,
/// compounds, groups, station states, bonuses, side objectives, upgrades, the level
/// list and start values), plus lookups derived from them at Init.
class BalanceSheet : public BaseSheetManager<BalanceSheet> {
public:
    Sheet actionSheet;
    Sheet characterSheet;
    Sheet compoundSheet;
    Sheet groupItemSheet;
    Sheet groupCharacterSheet;
    Sheet usableStateSheet;
    Sheet scoreBonusSheet;
    Sheet sideObjectiveSheet;
    Sheet upgradeSheet;
    Sheet sceneSheet;
    Sheet configSheet;

    /// Every item id that takes part in a compound product.
    std::set<std::string, std::less<>> compounds;
    /// The "#items" text of each item group.
    std::map<std::string, std::string, std::less<>> groupItems;
    std::map<std::string, LevelInfoData, std::less<>> levelInfoData;

    /// The action and character columns kept, in this order.
    static const std::vector<std::string>& ActionColumns();
    static const std::vector<std::string>& CharacterColumns();

    /// Loads the tables and derives the lookups; running it again changes nothing.
    /// Throws LoadError naming the workbook when it can't be read or lacks a required
    /// action or character column.
    void Init() override;

    /// A random member of the item group (its "#items" split at single blanks), or the
    /// id itself when there is no such group or it is empty.
    std::string RandomGroupItem(std::string_view text);
    /// A random member of the character group; an entry "name%itemGroup" gives the name
    /// followed by the first "_" part of a member of that item group drawn by
    /// `pickGroupItem` (the level's picker; this manager's own when none is set). The id
    /// itself when there is no such group.
    std::string RandomGroupCharacter(std::string_view text);
    /// Who draws item-group members for RandomGroupCharacter; the level controller sets it.
    std::function<std::string(std::string_view)> pickGroupItem;

    /// The level record of a level id, or null.
    const LevelInfoData* LevelInfo(std::string_view levelId) const;

private:
    int Draw(int count);
};

/// The item workbook: one table per chapter scene.
class ItemSheet : public BaseSheetManager<ItemSheet> {
public:
    Sheet itemSheet;

    /// Points itemSheet at the table named after `sceneName` (the current chapter scene);
    /// an invalid Sheet with a warning when there is none.
    void LoadCurrentLevelItemSheet(std::string_view sceneName);
    /// The same for the chapter scene the start-up state names as current.
    void LoadCurrentLevelItemSheet();
};

/// The achievement workbook: achievement and trophy definitions.
class AchievementsSheet : public BaseSheetManager<AchievementsSheet> {
public:
    Sheet achievements;
    Sheet trophies;
    std::vector<std::string> achiIdList;
    std::vector<std::string> trophyIdList;

    /// Takes the "Achievements" and "Trophies" tables and appends their ids, in table
    /// order, to the id lists. Meant to be called once, after Init.
    void Initialize();
};

}  // namespace nk
