/*
 * Loads the game's balance tables and answers questions about them. BalanceSheet::Init reads the
 * sheets and builds its lookups from their keys, so it has to run before LevelInfo or the random
 * group picks are used. Level rows are kept as LevelInfoData, whose getters turn cell text into
 * numbers, defaults or an unlock rule on request. ItemSheet and AchievementsSheet load their own
 * sheets separately.
 */
#include "framework/sheets/BalanceSheet.h"

#include "framework/startup/TMInitManager.h"
#include "framework/utils/Utils.h"

#include "engine/base/Log.h"
#include "engine/scene/World.h"

#include <cctype>

namespace nk {

// Score and scene-count cells stay text here; they are parsed each time a getter asks for a
// number.
LevelInfoData::LevelInfoData(const Sheet::Row& row)
    : id(row["#id"]),
      scene(row["#scene"]),
      unlockedBy(row["#unlockedby"]),
      enables(row["#enables"]),
      score0(row["#score0"]),
      score1(row["#score1"]),
      score2(row["#score2"]),
      score0e(row["#score0easy"]),
      score1e(row["#score1easy"]),
      score2e(row["#score2easy"]),
      score0h(row["#score0hard"]),
      score1h(row["#score1hard"]),
      score2h(row["#score2hard"]),
      scenesToPlay(row["#scenesToPlay"]),
      playableCharacter(row["#playablecharacter"]),
      currency(row["#currency"]),
      introMusic(row["#introMusic"]),
      outroMusic(row["#outroMusic"]) {}

namespace {

constexpr std::string_view kDefaultPlayable = "Nelka";
constexpr std::string_view kDefaultCurrency = "tokens";
constexpr std::string_view kDefaultStoryMusic = "Story";

// Only an empty cell gets the fallback; a cell holding just a blank is returned as it is.
std::string OrDefault(const std::string& text, std::string_view fallback) {
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace

// The first index picks the easy, plain or hard columns (0, 1, 2) and the second the score within
// them, so (2, 0) gives the "#score0hard" cell. The result refers to a member of this object, or
// to a static empty string when either index is outside 0 to 2, so it must not be kept longer than
// the object.
const std::string& LevelInfoData::ScoreText(int difficulty, int range) const {
    static const std::string kNone;
    const std::string* cells[3][3] = {
        {&score0e, &score1e, &score2e}, {&score0, &score1, &score2}, {&score0h, &score1h, &score2h}};
    if (difficulty < 0 || difficulty > 2 || range < 0 || range > 2)
        return kNone;
    return *cells[difficulty][range];
}

// A pair out of range reaches the conversion as empty text, exactly like a blank cell.
float LevelInfoData::ScoreRange(int difficulty, int range) const {
    return Utils::ToFloat(ScoreText(difficulty, range));
}

int LevelInfoData::WholeScoreRange(int difficulty, int range) const {
    return Utils::ToInt(ScoreText(difficulty, range));
}

int LevelInfoData::ScenesToPlayCount() const {
    return Utils::ToInt(scenesToPlay);
}

std::string LevelInfoData::PlayableCharacterOrDefault() const {
    return OrDefault(playableCharacter, kDefaultPlayable);
}

std::string LevelInfoData::CurrencyOrDefault() const {
    return OrDefault(currency, kDefaultCurrency);
}

std::string LevelInfoData::IntroMusicOrDefault() const {
    return OrDefault(introMusic, kDefaultStoryMusic);
}

std::string LevelInfoData::OutroMusicOrDefault() const {
    return OrDefault(outroMusic, kDefaultStoryMusic);
}

// Compares the whole cell, ignoring case: "" gives Open, "Locked" and "LOCKED" give Locked, and
// other text, such as "level3" or "locked " with a trailing blank, gives ByLevel.
LevelInfoData::UnlockRule LevelInfoData::Unlock() const {
    if (unlockedBy.empty())
        return UnlockRule::Open;
    std::string lower = unlockedBy;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // The cast in the loop above matters for bytes beyond ASCII: where char is signed they are
    // negative, and std::tolower is undefined for negative values other than EOF.
    return lower == "locked" ? UnlockRule::Locked : UnlockRule::ByLevel;
}

// BalanceSheet -------------------------------------------------------------

const std::vector<std::string>& BalanceSheet::ActionColumns() {
    // Built on the first call and shared afterwards, so the returned reference stays valid for the
    // rest of the run.
    static const std::vector<std::string> columns = {"#id",
                                                     "#inherits",
                                                     "#type",
                                                     "#actor",
                                                     "#item",
                                                     "#target",
                                                     "#duration",
                                                     "#emot",
                                                     "#img",
                                                     "#text",
                                                     "#usessatisfaction",
                                                     "#persistent",
                                                     "#offset"};
    return columns;
}

const std::vector<std::string>& BalanceSheet::CharacterColumns() {
    static const std::vector<std::string> columns = {"#id",
                                                     "#type",
                                                     "#skin",
                                                     "#walkSpeed",
                                                     "#storySpeed",
                                                     "#startingHearts",
                                                     "#tip",
                                                     "#prefers",
                                                     "#mul_actionThinkAbout",
                                                     "#mul_actionOrderCash",
                                                     "#mul_actionOrder",
                                                     "#mul_actionEat",
                                                     "#actionPay",
                                                     "#mul_actionPay",
                                                     "#mul_ActionRequireItem",
                                                     "#mul_actionThinkAboutSit",
                                                     "#mul_actionDirector",
                                                     "#gracePeriod",
                                                     "#brawlHearts"};
    return columns;
}

void BalanceSheet::Init() {
    BaseSheetManager::Init();
    // Both filters are set before the LoadSheet calls below, so they are in place when these two
    // sheets are loaded.
    SetFilter("Action", ActionColumns());
    SetFilter("Character", CharacterColumns());

    actionSheet = LoadSheet("Action");
    characterSheet = LoadSheet("Character");
    compoundSheet = LoadSheet("Compound");
    groupItemSheet = LoadSheet("GroupItem");
    groupCharacterSheet = LoadSheet("GroupCharacter");
    usableStateSheet = LoadSheet("UsableState");
    scoreBonusSheet = LoadSheet("ScoreBonus");
    sideObjectiveSheet = LoadSheet("SideObjective");
    upgradeSheet = LoadSheet("Upgrade");
    sceneSheet = LoadSheet("Scene");
    configSheet = LoadSheet("Config");

    // Blank rows are not entries: their "" id is skipped.
    for (const std::string& key : compoundSheet.Keys()) {
        if (key.empty())
            continue;
        // A compound's key names its parts: "bun_fish" adds "bun" and "fish". The parts are moved
        // out of the temporary list that Split returns, which lives until the loop ends.
        for (std::string& part : Utils::Split(key, '_'))
            compounds.insert(std::move(part));
    }
    for (const std::string& key : groupItemSheet.Keys()) {
        // The first entry for an id wins; the check also saves reading the row again for an id
        // that is already there.
        if (!key.empty() && !groupItems.contains(key))
            groupItems.emplace(key, groupItemSheet.Get(key)["#items"]);
    }
    for (const std::string& key : sceneSheet.Keys()) {
        if (!key.empty() && !levelInfoData.contains(key))
            levelInfoData.emplace(key, LevelInfoData(sceneSheet.Get(key)));
    }
}

// Callers use the result as an index into a list of `count` elements, so `count` must be at least
// 1.
int BalanceSheet::Draw(int count) {
    return GetWorld().GetRandom().Range(0, count);
}

// Text whose row has no "#items" is taken as a plain item and comes back unchanged, so callers may
// pass either an item or a group. With "apple pear plum" the draw is among three members; a member
// listed twice takes up two of the indexes.
std::string BalanceSheet::RandomGroupItem(std::string_view text) {
    std::string items = groupItemSheet.Get(text)["#items"];
    if (items.empty())
        return std::string(text);
    std::vector<std::string> members = Utils::Split(items, ' ');
    return members[size_t(Draw(int(members.size())))];
}

// An entry is either a character or "character%group", where the group supplies a suffix. For
// "cat%hats", if the pick from "hats" is "red_big", the result is "cat" plus the part before the
// first underscore: "catred". Text whose row has no "#characters" comes back unchanged.
std::string BalanceSheet::RandomGroupCharacter(std::string_view text) {
    std::string characters = groupCharacterSheet.Get(text)["#characters"];
    if (characters.empty())
        return std::string(text);
    std::vector<std::string> entries = Utils::Split(characters, ' ');
    const std::string& entry = entries[size_t(Draw(int(entries.size())))];
    const size_t percent = entry.find('%');
    // Without a percent sign the position is npos, and substr then takes the whole entry, so this
    // line serves both forms.
    std::string character = entry.substr(0, percent);
    if (percent == std::string::npos)
        return character;
    const std::string group = entry.substr(percent + 1);
    try {
        // A pickGroupItem callback, when set, replaces the random pick; its exceptions are caught
        // below as well, leaving the character without a suffix.
        std::string member = pickGroupItem ? pickGroupItem(group) : RandomGroupItem(group);
        return character + Utils::Split(member, '_')[0];
    } catch (const std::exception& error) {
        Log::Warning("Couldn't complete character group '{}' with item group '{}': {}", text, group,
                     error.what());
        return character;
    }
}

// The pointer leads into levelInfoData, so the caller doesn't own it and must test it for null
// when the id is unknown.
const LevelInfoData* BalanceSheet::LevelInfo(std::string_view levelId) const {
    auto found = levelInfoData.find(levelId);
    return found != levelInfoData.end() ? &found->second : nullptr;
}

// ItemSheet ----------------------------------------------------------------

void ItemSheet::LoadCurrentLevelItemSheet(std::string_view sceneName) {
    // Replaces the sheet of the level loaded before.
    itemSheet = LoadSheet(sceneName);
}

void ItemSheet::LoadCurrentLevelItemSheet() {
    // Reads the current scene's name at the moment of the call, so it must already be set by then.
    LoadCurrentLevelItemSheet(TMInitManager::currentScene);
}

// AchievementsSheet --------------------------------------------------------

void AchievementsSheet::Initialize() {
    achievements = LoadSheet("Achievements");
    trophies = LoadSheet("Trophies");
    const auto& achievementIds = achievements.Keys();
    // Ids are added behind whatever the list already holds, in the order the sheet gives its keys.
    achiIdList.insert(achiIdList.end(), achievementIds.begin(), achievementIds.end());
    const auto& trophyIds = trophies.Keys();
    trophyIdList.insert(trophyIdList.end(), trophyIds.begin(), trophyIds.end());
}

}  // namespace nk
