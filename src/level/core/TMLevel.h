#pragma once

#include "actors/actions/ActionData.h"
#include "actors/actions/EventTable.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "framework/core/BaseSheetManager.h"
#include "framework/core/Sheet.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMStatics.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Location;
class MenuMenuManager;
class MovieSet;
class Object;
class TMPlayerData;
class TMTimeline;

/// The controller of the one level being played. It reads the level workbook
/// ("Levels/" + level id), runs the level's timelines one after another (the pre-level
/// shop Edit, then Intro, Gameplay and Outro), hands every due timeline entry to the
/// action manager, runs the level clock, keeps score and stars, creates actors and
/// picks customers' orders, and raises the level's static events that the rest of the
/// game listens to.
///
/// It is a singleton made on first request: `Instance()` creates an object "TMLevel"
/// and runs Init, which hangs it under the start-up manager's object (a level scene
/// opened without one destroys the controller again). Its start subscribes it to the
/// action manager's level end and fills the HUD.
class TMLevel : public BaseSheetManager<TMLevel> {
public:
    using TimelineType = nk::TimelineType;
    /// Categories of products the level offers, each with its item ids in the order added.
    using Possibilities = std::map<std::string, std::vector<std::string>, std::less<>>;

    // Static events. Listeners subscribe with themselves as owner.

    /// At the start of every timeline, Edit included; the table holds "timelineType".
    static inline ActionEvHandler OnTimelineStart;
    /// When the star count rises; the star reached, 1 to 3.
    static inline Event<int> OnStarAcquired;
    /// Once per level, when the level clock first passes the duration while someone listens.
    static inline Event<> OnDayEnd;
    static inline Event<> OnUpgradeMode;
    static inline Event<> OnIntroSkip;
    static inline Event<> OnOutroSkip;
    /// When the controller is destroyed, before anything of it is torn down.
    static inline Event<> OnDestroyEv;
    static inline Event<> OnCollectible;
    /// First step of SetNextTimeline, with the timeline that ended.
    static inline Event<TimelineType> OnTimelimeEnd;
    /// When Gameplay starts, after the play counters have been counted.
    static inline Event<> OnGameplayStart;
    /// When the level ends, a challenge fails or the Outro is skipped.
    static inline Event<> OnGameplayEnd;

    /// The scripted tutorial while it exists; it sets and clears this itself. Patience
    /// stands still and points are not counted while it is set.
    static inline Ref<Component> tutorialInstance;
    static bool IsTutorialRunning() { return bool(tutorialInstance); }

    // Shared state, read and written by other parts of the level.

    bool wasFirstThinkAbout = false;
    TimelineType currentTimelineType = TimelineType::Edit;
    /// The level's side objective component, or none.
    Ref<Component> sideObjective;
    /// Actor id of the heroine in this level ("Nelka" by default).
    std::string playableCharacter = "Nelka";
    std::string currency = "tokens";
    /// Tray slots: 3 to 6, else 5.
    int traySize = 5;
    /// Movie scenes that started playing in this play.
    int scenesPlayed = 0;
    /// The level's movie-set scenes, built from its "MovieSet" table; null without one.
    std::shared_ptr<MovieSet> movieSet;
    /// The level clock has passed the level's duration.
    bool hasDayEnded = false;
    /// The end-of-Gameplay handling has run.
    bool hasLevelEnded = false;
    std::vector<Ref<Component>> listOfUpgradables;
    /// The product-menu manager and the upgrade window, registered by their owners.
    Ref<MenuMenuManager> menuMenuManager;
    Ref<Component> upgradeMenu;
    /// The current profile's data, taken when the controller is made; may be null.
    std::shared_ptr<TMPlayerData> profileData;
    /// The HUD's skip buttons, found when first needed.
    Ref<Object> skipBtn;
    std::map<std::string, Ref<Location>, std::less<>> locations;
    /// Name of the location where the level plays now.
    std::string activeLocation;
    bool isChallenge = false;
    std::vector<std::string> unlockedItems;
    /// Set by the pause menu.
    bool isPaused = false;
    /// The last entry of the current timeline has fired.
    bool timeLineFinished = false;
    bool ignoreEditToggleSounds = false;
    /// The collectible was taken in this play.
    bool isMouseCollected = false;
    /// The order category chosen last.
    std::string lastCategory;
    /// The chapter number and level number of the level id ("1_3": 1 and 3).
    int sceneNo = 0;
    int levelNo = 0;

    TMLevel();
    ~TMLevel() override;

    /// Set-up when the controller is made (see the class comment); runs once.
    void Init() override;
    /// Init has run, so the first timeline has started.
    bool IsInitialized() const { return _initialized; }

    // Timelines.

    /// Starts a timeline: raises OnTimelineStart, counts a Gameplay play, starts the
    /// level clock for Gameplay and begins reading the timeline's table (none for Edit).
    void SetTimeline(TimelineType type);
    /// Ends the running timeline and starts the next one, or ends the level.
    void SetNextTimeline();
    /// Ends the level and hands back to the menus.
    void FinishLevel();
    /// Let the level clock and timeline stepping run, or pause them; running actions go on.
    void TimelinePlay() { _isOn = true; }
    void TimelineStop() { _isOn = false; }
    bool IsTimelineOn() const { return _isOn; }
    /// Whether the level clock runs (while the timeline is on).
    bool IsClockRunning() const { return _isTimerOn; }
    /// Drops the timeline entries before `entryId` and sets the timeline time to one
    /// second before its start; an unknown id changes nothing.
    void JumpTo(std::string_view entryId);
    /// "Edit", "Intro", "Gameplay" or "Outro".
    std::string GetCurrentTimelineState() const { return TimelineName(currentTimelineType); }
    static std::string TimelineName(TimelineType type);

    // Cutscene skip.

    /// What an Intro skip sets up instead of playing the Intro on: the heroine's post,
    /// the location the Intro ends in ("" when it changes none) and the last pose each
    /// actor is given, read from the Intro's rows in key order.
    struct IntroEnding {
        std::string post = "CashRegister";
        std::string location;
        std::map<std::string, std::string, std::less<>> poses;
        /// The entries that keep another actor on for the day (its last row with
        /// "#persistent", unless it left after it), in key order: the skip gives them again.
        std::vector<std::string> stayers;
    };
    static IntroEnding ReadIntroEnding(const Sheet& intro, std::string_view playable);
    /// What the first level's skip fast-forwards: the rows before the tutorial's offer.
    /// Actors that left are to be removed (and lose any story place or emote); the others
    /// keep the last story place and emote given to them.
    struct TutorialEnding {
        std::string start;
        std::vector<std::string> removed;
        std::map<std::string, std::string, std::less<>> places;
        std::map<std::string, std::string, std::less<>> emots;
        std::map<std::string, std::string, std::less<>> poses;
    };
    static TutorialEnding ReadTutorialEnding(const Sheet& timeline);

    /// The skip button's press. In the Intro it stops the timeline, freezes time, fades
    /// the screen and 1 s of real time later sets the Intro's ending up and starts
    /// Gameplay (in "1_1" it runs on to the tutorial's offer instead); in the Outro it
    /// ends the level at once. Nothing in Edit or Gameplay.
    void SkipCutscene();
    /// The player skipped the running cutscene; cleared when the next timeline starts.
    bool SkippedCutscene() const { return _skippedCutscene; }
    /// Shows or hides the HUD's skip buttons, finding them first (once the HUD is
    /// loaded) and binding their press to SkipCutscene.
    void AttachSkipButtonIfNull(bool shown);
    /// The delayed part of an Intro skip. When the Intro has ended meanwhile it only
    /// lets time run again; otherwise it removes the actors and the cutscene actions
    /// left on other objects, puts the scene into the Intro's final state and starts
    /// Gameplay on the next frame. Time runs again in every case.
    void SkipIntroDelay();
    /// Destroys every character of the scene.
    void RemoveActors();
    /// Drops the camera's zoom, removes a camera move from the controller or the camera
    /// container and sets the container back to x 0, y 0.
    void ResetCamera();

    // Locations.

    /// Destroys every character, switches the active location off and the named one on.
    void ChangeLocation(const std::string& name);
    /// Registers a location under its name; a name known already keeps the first (warning).
    void TryAddLocation(const std::string& name, Location* location);

    // Readers of the level and its "Settings" table.

    const std::string& LevelName() const { return _fileName; }
    /// Levels 11 on of a chapter are challenges; 13 on in chapter 7 and in the bonus content.
    static bool IsChallengeLevel(int chapter, int level, bool inBonusContent);
    /// A tray of 3 to 6 slots as it is, any other size as 5.
    static int NormalTraySize(int size);
    /// The HUD's mark above the third star: 100 further above 1200 points, else 50.
    static float HudTopMark(float thirdStar);
    /// Sets the level id and the chapter and level numbers read from it.
    void SetLevelName(std::string levelId);
    /// "#time" of the Settings table's first row, read once.
    float Duration();
    /// The level clock.
    float LevelTime() const { return _time; }
    float ScenesDelay() const;
    float GetActorsDelay() const;
    int GetScenesAmount() const;
    float GetMovieDuration() const;
    const LevelInfoData& GetLevelInfo() const { return _levelInfoData; }
    void SetLevelInfo(LevelInfoData info) { _levelInfoData = std::move(info); }
    /// The level tables, for tests and the parts that read them ("Settings" and others).
    void SetSettingsSheet(Sheet sheet) { _settingsSheet = std::move(sheet); }
    const Sheet& DisabledSheet() const { return _disabledSheet; }
    const Sheet& MovieSetSheet() const { return _movieSetSheet; }

    // Score and stars.

    int Score() const { return _score; }
    /// Ignored while the tutorial runs or when unchanged; updates stars, HUD and the
    /// "achi_over_500" achievement.
    void SetScore(int value);
    int StarsAcquired() const { return _starsAcquired; }
    /// The threshold of star `range` + 1 (range 0 to 2) at the profile's difficulty; 0 otherwise.
    float GetScoreRange(int range) const;
    /// The three thresholds of a level record at a difficulty; zeros for an unknown one.
    static std::array<float, 3> StarThresholds(const LevelInfoData& info, int difficulty);
    void UpdateStars();
    /// In a challenge level: ends the play at once, without the Outro.
    void FailChallenge();
    /// The clean-tables and full-stocks bonuses at the end of Gameplay.
    void OnLevelEndHandler();

    // The collectible.

    /// Rising times with gaps of 25 to 59 s, all below the duration.
    static std::deque<float> CollectibleTimes(float duration, Random& random);
    void CollectibleInit();
    void CollectibleSpawn();
    void CollectibleCollect();
    const std::deque<float>& CollectibleSchedule() const { return _collectibleTL; }

    // Actors and orders.

    /// The actor the data names, created from "Prefabs/Actors/" + id when it is a
    /// character or group id and placed at its spawn node; another name gives the
    /// scene object of that name as it is. May rewrite the data's actor. Null when none.
    Object* CreateActorIfNull(ActionData& data);
    void InitActorPosition(Object& actor, const ActionData& data);
    /// A product for an order text (group, category, "a/b" alternatives or "combi"),
    /// avoiding `chosen` when it can; a plain item id passes through.
    std::string RandomGroupItem(std::string_view orderText, const std::vector<std::string>* chosen = nullptr);
    std::string RandomDefinedGroupItem(std::string_view orderText,
                                       const std::vector<std::string>* chosen = nullptr);
    void SetPossibilities(Possibilities possibilities);
    const Possibilities& GetPossibilities() const { return _availableItems; }
    void InsertPossibilityOfCategory(const std::string& category, const std::string& itemId);
    /// True when an item id of a "Tip" product slot starts with `itemId`.
    bool GetTip(std::string_view itemId) const;
    void SetTipBonus(std::vector<std::string> itemIds) { _tipBonus = std::move(itemIds); }

    // The pre-level shop stage.

    /// Shows the product slots for editing and stops the timeline and clock.
    void InitEdit();
    /// Ends the product edition and hides the shop's Play buttons; in shop mode also
    /// tells the menus the stage is done.
    void EndEdit();
    /// The shop's Play: ends the product edition, closes the product menu, then EndEdit.
    void PlayBtnHandler();
    /// Switches the shop to its upgrade pane; nothing while the upgrade window is open.
    /// The switch sound plays unless `noSound` or `ignoreEditToggleSounds`.
    void ShopBtnHandler(bool noSound);
    /// Switches the shop back to its product pane; nothing when it is shown already.
    void MenuBtnHandler(bool noSound);
    /// The upgrade pane opens: OnUpgradeMode, upgradables for sale, money panel in.
    void ActivateUpgradeMode();
    /// The upgrade pane closes: upgradables out of sale, products panel in.
    void DeactivateUpgradeMode();
    /// Hands every bought upgrade to its station, hides the shop objects and gives the
    /// product slots their play look.
    void ApplyUpgrades();
    /// Points a hint arrow at every registered upgradable, keeping the arrows shown.
    void ShowUpgrades();
    /// Registers an upgradable once.
    void AddUpgradable(Component* upgradable);

    /// The running timeline, or null.
    TMTimeline* Timeline() const { return _timeline.get(); }

    static void Describe(Schema<TMLevel>& schema);

protected:
    void OnStart() override;
    void OnFixedStep() override;
    void OnDestroy() override;
    void OnFocusChanged(bool focused) override;
    void OnPauseChanged(bool paused) override;

private:
    void FindSideObjectiveAction();
    void DisableObjects();
    void AfterReading();
    void OnTimelineEndHandler();
    void SkipToTutorial();
    void EndCutsceneActions();
    /// Ends the story beats left on objects that stay, closing their bubbles; no completion.
    void EndStoryBeats();
    void PlayFinalPoses(const std::map<std::string, std::string, std::less<>>& poses);
    void InitHud();
    void RebuildTipBonus();
    void StartMusic();
    void OpenPauseMenu();
    const Sheet* SettingsRow() const;
    Random& Rng();

    LevelInfoData _levelInfoData;
    bool _initialized = false;
    bool _isOn = false;
    float _timelapse = 0;
    float _timelapseSec = 1;
    bool _isTimerOn = false;
    Sheet _disabledSheet;
    Sheet _sideObjectiveSheet;
    Sheet _settingsSheet;
    Sheet _movieSetSheet;
    std::vector<std::string> _tipBonus;
    Sheet _currentTimelineSheet;
    Possibilities _availableItems;
    bool _isSheetReading = false;
    std::unique_ptr<TMTimeline> _timeline;
    std::unique_ptr<TMTimeline> _retiredTimeline;
    bool _showCredits = false;
    int _score = 0;
    int _starsAcquired = 0;
    float _time = 0;
    std::optional<float> _duration;
    std::string _fileName;
    std::deque<float> _collectibleTL;
    std::string _collectibleNode;
    Ref<Object> _collectibleSpawn;
    bool _skippedCutscene = false;
    /// An Intro skip waits for its fade to end.
    bool _skipPending = false;
    bool _startDeferred = false;
};

/// The root component of each location scene of a level. On creation it registers with
/// the level controller under its object's name and switches its object off unless it is
/// the active location; without a start-up manager it does neither.
class Location : public Component {
public:
    void Activate() { GetObject().SetActive(true); }
    void Deactivate() { GetObject().SetActive(false); }

protected:
    void OnCreate() override;
};

}  // namespace nk
