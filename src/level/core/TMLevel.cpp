/*
 * Runs one level from set-up to tear-down. Init loads the level's sheets, and SetTimeline starts
 * one stage at a time, building a timeline from the sheet named after that stage. OnFixedStep
 * waits until that table is read, lets AfterReading prepare the scene, then advances the clocks
 * and steps the timeline. SetNextTimeline picks the following stage from the name of the sheet
 * that ended, and FinishLevel hands over to the results or the credits. The remaining code
 * switches the shop between products and upgrades, registers locations and reads settings.
 */
#include "level/core/TMLevel.h"

#include "actors/actions/ActionManager.h"
#include "actors/characters/Character.h"
#include "engine/app/Engine.h"
#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Guard.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/startup/TMInitManager.h"
#include "framework/utils/Utils.h"
#include "level/core/CEManager.h"
#include "level/hints/TMHintManager.h"
#include "level/movieset/MovieSet.h"
#include "level/objectives/SideObjective.h"
#include "level/patience/DifficultyManager.h"
#include "level/products/MenuChoiceMenu.h"
#include "level/products/MenuMenuManager.h"
#include "level/products/SlotItem.h"
#include "level/timeline/TMTimeline.h"
#include "level/upgrades/Upgradable.h"
#include "level/upgrades/UpgradeMenu.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/hud/HUD.h"
#include "ui/menus/ScreenLinks.h"
#include "ui/menus/TMUIManager.h"
#include "ui/menus/results/LevelComplete.h"

#include <charconv>
#include <exception>

namespace nk {
namespace {

constexpr const char* kLevelsFolder = "Levels/";

/// Whether the cell holds a whole number and nothing else.
bool IsWholeNumber(std::string_view text) {
    int value = 0;
    // from_chars takes no leading space or plus sign and stops at the first character that does
    // not fit, so "12" passes while " 12", "+12", "12.5" and "12a" fail. A number too large for an
    // int fails through the error code.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}
constexpr const char* kSettingsRow = "0";
constexpr float kTimelineStepGather = 0.01f;  // seconds of timeline time between two steps
constexpr float kHighThirdStar = 1200;        // above it the HUD's top mark is 100 further
constexpr float kTopMarkHigh = 100;
constexpr float kTopMarkLow = 50;
constexpr float kDefaultScenesDelay = 10;
constexpr float kActorsDelayWithoutSettings = 0.5f;
constexpr int kFirstChallengeLevel = 11;
constexpr int kFirstLateChallengeLevel = 13;
constexpr int kLateChapter = 7;
constexpr int kDefaultTraySize = 5;

/// Whether a float text reads as a number at all (lenient readers give 0 otherwise).
bool IsNumber(std::string_view text) {
    if (text.empty())
        return false;
    // strtof needs a terminating zero, which a string_view does not promise, hence the copy. A
    // number at the start is enough: "12s" counts, "s12" does not.
    std::string trimmed(text);
    char* end = nullptr;
    std::strtof(trimmed.c_str(), &end);
    return end != trimmed.c_str();
}

/// The menu manager when there is one; the level never makes one.
TMUIManager* Menus() {
    return dynamic_cast<TMUIManager*>(BaseUIManager::InstanceIfAny());
}

/// Runs frames that must repeat exactly: the engine's deterministic mode, or no engine (tests).
bool RunsDeterministically(const World& world) {
    const Engine* engine = world.GetService<Engine>();
    return !engine || engine->IsDeterministic();
}

}  // namespace

TMLevel::TMLevel() {
    // The cast leaves this null when the profile data is of another type, which is why it is
    // tested before use elsewhere.
    profileData = std::dynamic_pointer_cast<TMPlayerData>(PlayerProfile::Data());
    SetLevelName(TMInitManager::currentLevel);
}

TMLevel::~TMLevel() = default;

std::string TMLevel::TimelineName(TimelineType type) {
    switch (type) {
        case TimelineType::Edit:
            return "Edit";
        case TimelineType::Intro:
            return "Intro";
        case TimelineType::Gameplay:
            return "Gameplay";
        case TimelineType::Outro:
            return "Outro";
    }
    return "Edit";
}

// Level 12 of chapter 3 is a challenge, but level 12 of chapter 7 or of the bonus content is not,
// since there challenges begin at 13.
bool TMLevel::IsChallengeLevel(int chapter, int level, bool inBonusContent) {
    bool lateRule = inBonusContent || chapter == kLateChapter;
    return level >= (lateRule ? kFirstLateChallengeLevel : kFirstChallengeLevel);
}

// Sizes 3 to 6 are kept; 0 or 7, for example, becomes 5.
int TMLevel::NormalTraySize(int size) {
    return size < 3 || size > 6 ? kDefaultTraySize : size;
}

// A third star at 1200 puts the top mark at 1250, one at 1201 puts it at 1301.
float TMLevel::HudTopMark(float thirdStar) {
    return thirdStar + (thirdStar > kHighThirdStar ? kTopMarkHigh : kTopMarkLow);
}

// "6_10" gives scene 6 and level 10. Without an underscore the level is 0; the test is needed
// because npos + 1 wraps to 0, and "6" would then be read as level 6 too.
void TMLevel::SetLevelName(std::string levelId) {
    _fileName = std::move(levelId);
    size_t split = _fileName.find('_');
    sceneNo = Utils::ToInt(std::string_view(_fileName).substr(0, split));
    levelNo = split == std::string::npos ? 0 : Utils::ToInt(std::string_view(_fileName).substr(split + 1));
}

Random& TMLevel::Rng() {
    return GetWorld().GetRandom();
}

void TMLevel::Describe(Schema<TMLevel>& schema) {
    schema.Field("traySize", &TMLevel::traySize);
    schema.Field("playableCharacter", &TMLevel::playableCharacter);
    // The operations a level button may name.
    schema.Handler("PlayBtnHandler", &TMLevel::PlayBtnHandler)
        .Handler("ShowUpgrades", &TMLevel::ShowUpgrades)
        .Handler("ShopBtnHandler", &TMLevel::ShopBtnHandler)
        .Handler("MenuBtnHandler", &TMLevel::MenuBtnHandler)
        .Handler("SkipCutscene", &TMLevel::SkipCutscene);
}

// Without a TMInitManager the level removes its own object. Otherwise each call moves the object
// under the manager, but the set-up after that runs once.
void TMLevel::Init() {
    TMInitManager* init = TMInitManager::InstanceIfAny();
    if (!init) {
        GetWorld().Destroy(GetObject());
        return;
    }
    GetObject().SetParent(&init->GetObject(), false);
    if (_initialized)
        return;
    _initialized = true;
    unlockedItems.clear();

    if (!TMInitManager::currentLevel.empty())
        SetLevelName(TMInitManager::currentLevel);
    BalanceSheet* balance = BalanceSheet::Instance();
    if (balance) {
        if (const LevelInfoData* info = balance->LevelInfo(_fileName))
            _levelInfoData = *info;
        // The callback looks the level up when it is called instead of capturing this, so it
        // cannot reach a destroyed level; without one the group name comes back unchanged.
        // OnDestroy takes the callback out again.
        balance->pickGroupItem = [](std::string_view group) {
            TMLevel* level = TMLevel::InstanceIfAny();
            return level ? level->RandomGroupItem(group) : std::string(group);
        };
    }
    // Needs the scene and level numbers from SetLevelName, and must come before the sheets are
    // loaded, because FindSideObjectiveAction chooses the default reward by it.
    isChallenge = IsChallengeLevel(sceneNo, levelNo, CEManager::inCEContent);

    fileName = _fileName;
    subFolder = kLevelsFolder;
    Guarded("TMLevel: level workbook", [this] {
        _disabledSheet = LoadSheet("Disabled");
        _settingsSheet = LoadSheet("Settings");
        // Chapters 2, 4 and 6 load no MovieSet sheet here, and movieSet is made below from a
        // loaded sheet alone.
        if (sceneNo != 2 && sceneNo != 4 && sceneNo != 6)
            _movieSetSheet = LoadSheet("MovieSet");
        _sideObjectiveSheet = LoadSheet("SideObjective");
        if (_sideObjectiveSheet)
            FindSideObjectiveAction();
        else
            Log::Warning("No SideObjective sheet detected for level {}", _fileName);
    });
    movieSet = nullptr;
    Guarded("TMLevel: movie set", [this] {
        if (_movieSetSheet)
            movieSet = std::make_shared<MovieSet>(_movieSetSheet);
    });
    // The raw cell value is stored here; OnStart later brings it into range with NormalTraySize.
    if (const Sheet* settings = SettingsRow())
        traySize = Utils::ToInt(settings->Get(kSettingsRow)["#traySize"]);
    // Level data wins over the value set in the scene, but an empty cell leaves that value
    // standing.
    if (!_levelInfoData.playableCharacter.empty())
        playableCharacter = _levelInfoData.playableCharacter;
    if (!_levelInfoData.currency.empty())
        currency = _levelInfoData.currency;
    DisableObjects();

    if (!menuMenuManager)
        menuMenuManager = GetObject().AddComponent<MenuMenuManager>();
    Guarded("TMLevel: product menu", [this] {
        if (ItemSheet* items = ItemSheet::Instance())
            items->LoadCurrentLevelItemSheet();
        menuMenuManager->Init();
    });

    TimelineType first = TimelineType::Edit;
    if (!TMInitManager::isShopModeActivated) {
        // A level that skips the shop still needs the closing steps of the Edit stage: product
        // editing ends and the upgrades reach their objects. They are put off through WaitFrame,
        // so the chosen timeline is started first.
        first = TMInitManager::choosenTimeline;
        Utils::WaitFrame(this, [this] {
            EndEdit();
            ApplyUpgrades();
        });
    }
    SetTimeline(first);
    // Bonus levels are not remembered as the last level played.
    if (!CEManager::inCEContent && profileData)
        profileData->lastLevel = _fileName;
}

const Sheet* TMLevel::SettingsRow() const {
    // Hands out the whole Settings sheet, or null when it was not loaded; callers pick the row
    // themselves.
    return _settingsSheet ? &_settingsSheet : nullptr;
}

// Joins two tables. The first row of the level's sheet names the objective and holds its amounts,
// and the balance row with the same id holds its class, action and event. The class is then added
// to this object by name. An unknown class, or one that is no SideObjective, is logged and
// sideObjective is not set.
void TMLevel::FindSideObjectiveAction() {
    Sheet::Row levelRow;
    for (Sheet::Row row : _sideObjectiveSheet) {
        levelRow = row;
        break;
    }
    if (!levelRow)
        return;
    BalanceSheet* balance = BalanceSheet::Instance();
    if (!balance)
        return;
    std::string objectiveId = levelRow.Id();
    Sheet::Row balanceRow = balance->sideObjectiveSheet.Get(objectiveId);
    std::string className = balanceRow["#objective"];
    if (!Registry::Find(className)) {
        Log::Error("Side objective '{}' of level {} names no known class '{}'; the level plays without one",
                   objectiveId, _fileName, className);
        return;
    }
    std::string actionId = balanceRow["#type"];
    std::string actionClass;
    // "#type" names an action row, or directly the class of the sender that counts
    // (a station state, a hidden object, the bonus manager).
    if (Sheet::Row actionRow = balance->actionSheet.Get(actionId))
        actionClass = actionRow["#type"];
    else if (!Registry::Find(actionId))
        Log::Error("Error picking action '{}' from BalanceSheet for {}", actionId, objectiveId);
    auto* objective = dynamic_cast<SideObjective*>(GetObject().AddComponent(className));
    if (!objective) {
        Log::Error("Side objective '{}' of level {}: '{}' is not a side objective", objectiveId, _fileName,
                   className);
        return;
    }
    sideObjective = Ref<Component>(objective);

    SideObjectiveInfo& info = objective->sideObjectiveInfo;
    info.objective = objectiveId;
    // An action row supplies the class to count. When "#type" names a class directly there is no
    // such row, and the id itself is used.
    info.action = actionClass.empty() ? actionId : actionClass;
    info.sheetParam = balanceRow["#param"];
    info.param = levelRow["#param"];
    info.timesToService = Utils::ToInt(levelRow["#count"]);
    if (LangManager* lang = LangManager::InstanceIfAny())
        info.text = lang->GetText("sideObjective_description_" + _fileName);
    // An untimed objective gets 0, whatever the level's row says under "#time".
    info.time = Utils::ToBool(balanceRow["#istimed"]) ? Utils::ToFloat(levelRow["#time"]) : 0.0f;
    info.iconPath = levelRow["#icon"];
    info.eventName = balanceRow["#event"];
    info.enabledObjects = levelRow["#enable"];
    std::string points = levelRow["#points"];
    // "50" gives a reward of 50 and "0" gives none. An empty or mixed cell such as "50p" falls
    // back to the general bonus for challenges or side objectives.
    if (IsWholeNumber(points))
        info.reward = Utils::ToInt(points);
    else
        info.reward =
            Utils::ToInt(balance->scoreBonusSheet.Get(isChallenge ? "Challenge" : "SideObjective")["#value"]);
}

// Names that match nothing in the scene are passed over.
void TMLevel::DisableObjects() {
    if (!_disabledSheet)
        return;
    for (Sheet::Row row : _disabledSheet) {
        std::string name = row.Id();
        if (Object* object = GetWorld().FindByName(name))
            object->SetActive(false);
    }
}

void TMLevel::OnStart() {
    ActionManager::OnLevelEnd.Subscribe(this, &TMLevel::OnLevelEndHandler);
    traySize = NormalTraySize(traySize);
    if (BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny()) {
        // The HUD may finish loading after this level is gone, so the callback holds a Ref and
        // checks it.
        Ref<TMLevel> self(this);
        scenes->DoWhenHUDLoaded([self] {
            if (TMLevel* level = self.Get())
                level->InitHud();
        });
    }
}

void TMLevel::InitHud() {
    HUD* hud = GetWorld().FindFirst<HUD>();
    if (!hud)
        return;
    float third = GetScoreRange(2);
    // Three star thresholds and the end of the bar, in rising order: with a third star at 1000 the
    // last mark is 1050.
    std::vector<float> marks{GetScoreRange(0), GetScoreRange(1), third, HudTopMark(third)};
    hud->InitLevel(_fileName, marks, Duration(), float(_score), 0, traySize, isChallenge);
}

// Starts a stage: it tells the listeners, resets the timeline clocks and, except for Edit, builds
// a fresh timeline. The table may still be loading on return, so OnFixedStep finishes the start
// through AfterReading.
void TMLevel::SetTimeline(TimelineType type) {
    timeLineFinished = false;
    // The end watch of the timeline before belongs to it alone.
    if (ActionManager* actions = ActionManager::InstanceIfAny())
        actions->CancelLastTLActionWatch();
    EventTable args;
    args.Set("timelineType", TimelineName(type));
    // Raised before currentTimelineType changes, so a listener that reads that field still sees
    // the previous stage; the new one is in the event's arguments.
    OnTimelineStart.Raise(this, args);

    currentTimelineType = type;
    // Every Gameplay runs the level clock from its start, so the day always ends.
    if (type == TimelineType::Gameplay)
        _isTimerOn = true;

    bool cutscene = type == TimelineType::Intro || type == TimelineType::Outro;
    // Decided as the Outro starts and read later by FinishLevel. Level 7_12 qualifies because
    // challenges in chapter 7 begin at 13.
    if (type == TimelineType::Outro)
        _showCredits = !isChallenge && (_fileName == "6_10" || _fileName == "7_12");
    if (!cutscene)
        RebuildTipBonus();
    TMInitManager::isCutsceneActive = cutscene;
    if (cutscene)
        Utils::WaitFrame(this, [this, type] {
            // Not when the cutscene has ended or run out of entries meanwhile.
            if (currentTimelineType == type && !timeLineFinished)
                AttachSkipButtonIfNull(true);
        });
    else
        AttachSkipButtonIfNull(false);
    // _timelapse is the position in the timeline, while _timelapseSec gathers the time since its
    // last step.
    _timelapse = 0;
    _timelapseSec = 0;
    activeLocation = TMInitManager::currentScene;

    if (type == TimelineType::Gameplay) {
        if (profileData) {
            ++profileData->playCount;
            ++(*profileData)[sceneNo][levelNo].levelCount;
        }
        Guarded("TMLevel: slot bonuses", [] { MenuMenuManager::SetBonuses(); });
        OnGameplayStart.Raise();
    } else if (type == TimelineType::Edit) {
        // Edit builds no timeline. InitEdit clears _isOn, which keeps OnFixedStep from advancing
        // any clock during the stage.
        InitEdit();
        return;
    }

    // Emptied first, so that a failed load leaves no table instead of the previous stage's, whose
    // name would mislead SetNextTimeline.
    _currentTimelineSheet = Sheet();
    // A timeline may be replaced by an entry it fires; it lives until its step is over.
    _retiredTimeline = std::move(_timeline);
    Guarded("TMLevel: timeline table", [&] { _currentTimelineSheet = LoadSheet(TimelineName(type)); });
    _timeline = std::make_unique<TMTimeline>();
    // The callbacks and the end subscription are attached before Init, so they are in place for
    // whatever the timeline fires first.
    _timeline->createAction = [](const ActionData& data) {
        if (ActionManager* actions = ActionManager::Instance())
            actions->CreateAction(data);
    };
    _timeline->onLastEntry = [] {
        if (ActionManager* actions = ActionManager::Instance())
            actions->CheckLastTLActionIsCompleted();
    };
    _timeline->OnTimelineEndEvent.Subscribe(this, &TMLevel::OnTimelineEndHandler);
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    _timeline->Init(_currentTimelineSheet, type, balance ? balance->actionSheet : Sheet());
    // Makes OnFixedStep wait for the table and then call AfterReading once.
    _isSheetReading = true;
}

// The timeline has run out of entries. Setting the flag also stops the delayed callback in
// SetTimeline from bringing the skip button back.
void TMLevel::OnTimelineEndHandler() {
    AttachSkipButtonIfNull(false);
    timeLineFinished = true;
}

// Collects the item ids that GetTip compares against. The list is a snapshot and does not follow
// later changes to the slots.
void TMLevel::RebuildTipBonus() {
    _tipBonus.clear();
    for (SlotItem* slot : GetWorld().FindAll<SlotItem>()) {
        if (slot->ContainsBonus("Tip"))
            _tipBonus.push_back(slot->itemId);
    }
}

// Runs once per stage, after its table is read and before its first step. It requests the scenes
// the entries need, sets out collectibles, makes sure the player's character is there, starts the
// music and lets the clocks run.
void TMLevel::AfterReading() {
    _isSheetReading = false;
    BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny();
    if (scenes) {
        for (const std::string& location : _timeline->locationsToLoad) {
            if (!scenes->IsSceneLoaded(location))
                scenes->LoadLevel(location, true);
        }
    }
    _startDeferred = false;
    const std::string& starting = _timeline->StartingLocation();
    // An Intro that names its starting place waits for that scene. ChangeLocation destroys all
    // characters, so an entry fired earlier would lose its actor.
    if (currentTimelineType == TimelineType::Intro && !starting.empty() && scenes) {
        _startDeferred = true;
        Ref<TMLevel> self(this);
        scenes->DoWhenSceneLoaded(
            starting,
            [self, starting] {
                if (TMLevel* level = self.Get()) {
                    level->ChangeLocation(starting);
                    level->_isOn = true;
                }
            },
            false);
    }
    if (currentTimelineType == TimelineType::Gameplay)
        CollectibleInit();
    // Outside the Intro the player's character must be present. When the first entry names it,
    // that entry is left to bring it in, and creating it here as well would make two.
    if (currentTimelineType != TimelineType::Intro && !GetWorld().FindByName(playableCharacter)) {
        std::string firstActor;
        for (Sheet::Row row : _currentTimelineSheet) {
            firstActor = row["#actor"];
            break;
        }
        if (firstActor != playableCharacter) {
            ActionData data;
            data.actor = playableCharacter;
            // InitActorPosition does not use a target for the type "ActionEmpty"; it is the
            // character's playable type that puts it at this node.
            data.target = "CashRegister";
            data.type = "ActionEmpty";
            CreateActorIfNull(data);
        }
    }
    StartMusic();
    if (!_startDeferred)
        _isOn = true;
}

// Cutscenes play the level's own track, or "Story" when none is given. The Edit stage leaves the
// current music alone.
void TMLevel::StartMusic() {
    SoundManager* sound = SoundManager::InstanceIfAny();
    if (!sound)
        return;
    switch (currentTimelineType) {
        case TimelineType::Gameplay:
            sound->PlayMusic("Chapter" + std::to_string(sceneNo));
            break;
        case TimelineType::Intro:
            sound->PlayMusic(_levelInfoData.introMusic.empty() ? "Story" : _levelInfoData.introMusic);
            break;
        case TimelineType::Outro:
            sound->PlayMusic(_levelInfoData.outroMusic.empty() ? "Story" : _levelInfoData.outroMusic);
            break;
        case TimelineType::Edit:
            break;
    }
}

// The order matters: first the old timeline is released, then a table still being read is dealt
// with, and the clocks advance last, once the HUD exists and the stage is switched on.
void TMLevel::OnFixedStep() {
    // SetTimeline may have been called from inside the old timeline's own Step; by now that call
    // has returned and nothing runs in it.
    _retiredTimeline.reset();
    if (!_timeline)
        return;
    if (_isSheetReading) {
        if (!_timeline->FinishedLoading()) {
            // Normally the step is skipped until the table is ready. A deterministic run blocks
            // instead, so loading speed cannot shift the step in which the stage begins.
            if (!RunsDeterministically(GetWorld()))
                return;
            _timeline->WaitUntilRead();
        }
        AfterReading();
    }
    if (!HUD::Instance() || !_isOn)
        return;
    float step = float(GetWorld().GetTime().fixedDeltaTime);
    // The tempo scales the timeline and the day clock alike, so they stay in step: at tempo 2 a
    // step of 0.02 adds 0.04 to both.
    if (currentTimelineType == TimelineType::Gameplay)
        step *= DifficultyManager::Instance()->LevelTempo();
    _timelapse += step;
    _timelapseSec += step;
    if (_isTimerOn) {
        _time += step;
        HUD::Instance()->UpdateTime(_time);
        if (_time > Duration()) {
            // The event is raised once, at the first step past the duration, and stops the clock
            // if anyone listens. Without listeners the clock and its HUD display run on. Listeners
            // still see hasDayEnded as false, because it is set after the call.
            if (OnDayEnd.ListenerCount() > 0 && !hasDayEnded) {
                _isTimerOn = false;
                OnDayEnd.Raise();
            }
            hasDayEnded = true;
        }
    }
    // With fixed steps of 0.004 the timeline is stepped on every third one, at 0.012. Clearing the
    // gathered time loses nothing, as _timelapse keeps the full position.
    if (_timelapseSec > kTimelineStepGather) {
        // An entry fired in Step may call SetTimeline, which installs a new timeline and sets
        // _timelapse to 0. Storing the old result would then start the new stage at the wrong
        // time. The retired timeline is still held, so the two pointers differ.
        TMTimeline* stepped = _timeline.get();
        float next = stepped->Step(_timelapse);
        if (_timeline.get() != stepped)
            return;
        _timelapse = next;
        // At most one collectible is spawned per step, even when several are due.
        if (!_collectibleTL.empty() && _timelapse > _collectibleTL.front())
            CollectibleSpawn();
        _timelapseSec = 0;
    }
}

// Does nothing while the table is loading, and an unknown entry leaves the position as it is.
void TMLevel::JumpTo(std::string_view entryId) {
    if (!_timeline || !_timeline->FinishedLoading())
        return;
    if (std::optional<float> time = _timeline->JumpTo(entryId))
        _timelapse = *time;
}

void TMLevel::SetNextTimeline() {
    OnTimelimeEnd.Raise(currentTimelineType);
    _skippedCutscene = false;
    if (!_currentTimelineSheet) {
        // The shop stage has no table; the overlay that ends it starts the chosen timeline.
        return;
    }
    // This may refer into the current sheet, which SetTimeline replaces, so do not read it after
    // such a call.
    const std::string& ended = _currentTimelineSheet.Name();
    if (ended == "Intro") {
        SetTimeline(TimelineType::Gameplay);
        _isTimerOn = true;
    } else if (ended == "Gameplay") {
        if (SoundManager* sound = SoundManager::InstanceIfAny())
            sound->StopAllLoopingSounds();
        _isTimerOn = false;
        // Recorded before the branch, so the result is kept whether an Outro follows or not.
        LevelComplete::RecordLevelEnd();
        // The score must be above the first threshold: with 500 as the mark, 501 plays the Outro
        // and 500 goes straight to the end. Challenge levels skip it at any score.
        if (float(_score) > GetScoreRange(0) && !isChallenge)
            SetTimeline(TimelineType::Outro);
        else
            FinishLevel();
    } else if (ended == "Outro") {
        FinishLevel();
    }
}

// Removes the locations other than the active one, which stays as the scene behind the next
// screen. Then the menus are told to show the credits or the results.
void TMLevel::FinishLevel() {
    OnGameplayEnd.Raise();
    for (auto& [name, location] : locations) {
        if (name != activeLocation && location)
            GetWorld().Destroy(location->GetObject());
    }
    TMUIManager* menus = Menus();
    if (_showCredits) {
        CEManager::inCEContent = false;
        if (menus) {
            menus->currentLMState = TMUIManager::kTitleFace;
            // The credits come after the story, not after a pause: their back action
            // must lead to the title, whatever an earlier screen left in the flag.
            ScrollingMenuLinks::fromLevel = false;
            menus->ChangeFSMState("OnLastLevelEnd");
        }
    } else if (menus) {
        menus->ChangeFSMState("OnComplete");
    }
}

void TMLevel::InitEdit() {
    if (menuMenuManager)
        menuMenuManager->SwitchSlotItemsState(true);
    _isOn = false;
}

void TMLevel::EndEdit() {
    // The Play buttons go first, so a second press cannot end the stage twice.
    if (HUD* hud = GetWorld().FindFirst<HUD>()) {
        for (HudLayout layout : HUD::kLayouts) {
            if (Button* play = hud->Layout(layout).playButton.Get())
                play->GetObject().SetActive(false);
        }
    }
    if (menuMenuManager)
        menuMenuManager->EndEdition();
    // In shop mode this reports the end of the stage to the menus and starts no timeline itself.
    if (TMInitManager::isShopModeActivated) {
        if (TMUIManager* menus = Menus())
            menus->ChangeFSMState("OnComplete");
    }
}

void TMLevel::PlayBtnHandler() {
    if (menuMenuManager) {
        menuMenuManager->EndEdition();
        menuMenuManager->EndMenu();
    }
    EndEdit();
}

namespace {

constexpr const char* kEditSwitchSound = "InEditSwitch";
constexpr const char* kPanelIsHidden = "isHidden";
constexpr const char* kPanelIn = "MoneyPanelIn";
constexpr const char* kPanelOutState = "MoneyPanelOut";

/// Folds a HUD panel in (shown) or out, when it is not so already.
void SetPanelShown(const Ref<Object>& panel, bool shown) {
    Object* target = panel.Get();
    auto* clips = target ? target->GetComponent<Animator>() : nullptr;
    // Already in the wanted state when the hidden flag is the opposite of shown; returning here
    // keeps the clip from playing again.
    if (!clips || (clips->Parameter(kPanelIsHidden) != 0) == !shown)
        return;
    // The object is switched on before its clip plays, in case it was inactive. Folding out leaves
    // it active.
    if (shown)
        target->SetActive(true);
    clips->SetBool(kPanelIsHidden, !shown);
    clips->Play(shown ? kPanelIn : kPanelOutState);
}

// Drops entries whose object is gone or that are no Upgradable. The result is a separate list, so
// callers can loop over it even if listOfUpgradables changes meanwhile.
std::vector<Upgradable*> LiveUpgradables(const std::vector<Ref<Component>>& list) {
    std::vector<Upgradable*> live;
    for (const Ref<Component>& entry : list) {
        if (auto* upgradable = dynamic_cast<Upgradable*>(entry.Get()))
            live.push_back(upgradable);
    }
    return live;
}

}  // namespace

// Ignores null and repeats, so each upgradable is switched or applied once per pass.
void TMLevel::AddUpgradable(Component* upgradable) {
    if (!upgradable)
        return;
    for (const Ref<Component>& entry : listOfUpgradables) {
        if (entry.Get() == upgradable)
            return;
    }
    listOfUpgradables.emplace_back(upgradable);
}

// Changes from products to upgrades. An open upgrade window means that is done already. Upgrade
// mode starts in any case after that check, but the sound and the closing of the product menu
// follow only if the slots were switched on.
void TMLevel::ShopBtnHandler(bool noSound) {
    if (Component* window = upgradeMenu.Get(); window && window->GetObject().IsActive())
        return;
    ActivateUpgradeMode();
    MenuMenuManager* slots = menuMenuManager.Get();
    if (!slots || !slots->slotItemsState)
        return;
    if (!noSound && !ignoreEditToggleSounds) {
        if (SoundManager* sound = SoundManager::InstanceIfAny())
            sound->TryPlaySound(kEditSwitchSound);
    }
    slots->SwitchSlotItemsState(false);
    slots->EndMenu();
    if (MenuChoiceMenu* choices = slots->menuChoiceMenu.Get())
        choices->Close();
}

// The way back to products. It does nothing when the slots are on already; without a slot manager
// it still closes the window and ends upgrade mode.
void TMLevel::MenuBtnHandler(bool noSound) {
    MenuMenuManager* slots = menuMenuManager.Get();
    if (slots && slots->slotItemsState)
        return;
    if (!noSound && !ignoreEditToggleSounds) {
        if (SoundManager* sound = SoundManager::InstanceIfAny())
            sound->TryPlaySound(kEditSwitchSound);
    }
    if (slots)
        slots->SwitchSlotItemsState(true);
    if (Component* window = upgradeMenu.Get(); window && window->GetObject().IsActive())
        window->GetObject().SetActive(false);
    DeactivateUpgradeMode();
}

void TMLevel::ActivateUpgradeMode() {
    // Listeners hear of the mode before any upgradable has switched to it.
    OnUpgradeMode.Raise();
    for (Upgradable* upgradable : LiveUpgradables(listOfUpgradables))
        upgradable->ActivateUpgradeMode();
    HUD* hud = GetWorld().FindFirst<HUD>();
    // The first level's HUD has no money or products panel.
    if (!hud || _fileName == "1_1")
        return;
    hud->MoneyAmount(profileData ? profileData->money : 0);
    SetPanelShown(hud->moneyPanel, true);
    SetPanelShown(hud->productsPanel, false);
}

void TMLevel::DeactivateUpgradeMode() {
    for (Upgradable* upgradable : LiveUpgradables(listOfUpgradables))
        upgradable->DeactivateUpgradeMode();
    HUD* hud = GetWorld().FindFirst<HUD>();
    if (!hud || _fileName == "1_1")
        return;
    // The text is set before the panel folds in, so it never appears with the old wording.
    if (Object* products = hud->productsPanel.Get()) {
        LangManager* lang = LangManager::InstanceIfAny();
        if (auto* hint = products->GetComponentInChildren<Text>(true); hint && lang)
            hint->SetText(lang->GetText("gui_chooseProducts"));
    }
    SetPanelShown(hud->moneyPanel, false);
    SetPanelShown(hud->productsPanel, true);
}

// In debug mode each upgradable found in the scene joins the list first, registered or not. The
// upgrade reaches the linked object before the upgradable's own object is switched off.
void TMLevel::ApplyUpgrades() {
    if (TMStatics::debug) {
        for (Upgradable* upgradable : GetWorld().FindAll<Upgradable>())
            AddUpgradable(upgradable);
    }
    for (Upgradable* upgradable : LiveUpgradables(listOfUpgradables)) {
        upgradable->UpgradeLinkedObject();
        upgradable->GetObject().SetActive(false);
    }
    if (menuMenuManager)
        menuMenuManager->SwitchSlotItemsToGameplayMode();
}

void TMLevel::ShowUpgrades() {
    TMHintManager* hints = TMHintManager::InstanceIfAny();
    if (!hints)
        return;
    for (Upgradable* upgradable : LiveUpgradables(listOfUpgradables))
        hints->SpawnHintArrow(upgradable->GetObject().Name(), 0, true);
}

// Destroys every character, the player's included, before the places change. CreateActorIfNull
// puts new actors under activeLocation, so the name must change before later entries run.
void TMLevel::ChangeLocation(const std::string& name) {
    for (Character* character : GetWorld().FindAll<Character>())
        GetWorld().Destroy(character->GetObject());
    if (auto found = locations.find(activeLocation); found != locations.end() && found->second)
        found->second->Deactivate();
    activeLocation = name;
    if (auto found = locations.find(name); found != locations.end() && found->second)
        found->second->Activate();
}

void TMLevel::TryAddLocation(const std::string& name, Location* location) {
    // A live location keeps its name against a second one. An entry whose location was destroyed
    // is overwritten, so a scene loaded again can register anew.
    if (auto found = locations.find(name); found != locations.end() && found->second) {
        Log::Warning("Location {} already there", name);
        return;
    }
    locations[name] = Ref<Location>(location);
}

// The first call fixes the value for the life of the level, so call it after Init has loaded the
// Settings sheet; earlier it would stay 0.
float TMLevel::Duration() {
    if (!_duration) {
        float duration = 0;
        if (_settingsSheet) {
            for (Sheet::Row row : _settingsSheet) {
                duration = Utils::ToFloat(row["#time"]);
                break;
            }
        }
        _duration = duration;
    }
    return *_duration;
}

float TMLevel::ScenesDelay() const {
    std::string text = _settingsSheet.Get(kSettingsRow)["#scenesDelay"];
    // A written "0" is respected as no delay; an empty or unreadable cell gives 10 seconds.
    return IsNumber(text) ? Utils::ToFloat(text) : kDefaultScenesDelay;
}

float TMLevel::GetActorsDelay() const {
    // The half second applies when there is no Settings sheet at all, not when the cell is empty.
    if (!_settingsSheet)
        return kActorsDelayWithoutSettings;
    return Utils::ToFloat(_settingsSheet.Get(kSettingsRow)["#setActorsDelay"]);
}

int TMLevel::GetScenesAmount() const {
    // The amount comes from the level info; the Settings sheet just has to exist for it to count.
    if (!_settingsSheet)
        return 0;
    return Utils::ToInt(_levelInfoData.scenesToPlay);
}

float TMLevel::GetMovieDuration() const {
    return Utils::ToFloat(_settingsSheet.Get(kSettingsRow)["#movie"]);
}

void TMLevel::OnFocusChanged(bool focused) {
    if (!focused)
        OpenPauseMenu();
}

void TMLevel::OnPauseChanged(bool paused) {
    // Opens the menu when the application comes back from a pause, so play does not run on at
    // once.
    if (!paused)
        OpenPauseMenu();
}

// Not over the results screen, where the level has ended. The flag is set before the event, so the
// state it leads to can already read it.
void TMLevel::OpenPauseMenu() {
    TMUIManager* menus = Menus();
    if (!menus || !menus->fsm || menus->fsm->ActiveStateName() == "LevelComplete")
        return;
    PauseMenuLinks::fromLevelMenu = false;
    menus->ChangeFSMState("OnPauseBtn");
}

void TMLevel::OnDestroy() {
    OnDestroyEv.Raise();
    // A skip cut short by the level's end must not leave the game frozen.
    if (_skipPending)
        GetWorld().SetTimeScale(1);
    if (SoundManager* sound = SoundManager::InstanceIfAny()) {
        sound->StopAllLoopingSounds();
        Guarded("TMLevel: menu music", [sound] { sound->PlayMusic("Menu"); });
    }
    if (PlayerProfile* profiles = PlayerProfile::InstanceIfAny())
        profiles->SaveProfile();
    // The balance sheet can outlive the level, so the callback from Init is removed here.
    if (BalanceSheet* balance = BalanceSheet::InstanceIfAny())
        balance->pickGroupItem = nullptr;
    ActionManager::OnLevelEnd.Unsubscribe(this, &TMLevel::OnLevelEndHandler);
    BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny();
    if (!scenes)
        return;
    for (const auto& [name, location] : locations) {
        try {
            scenes->UnloadLevel(name);
        } catch (...) {
            // A location that fails to unload is skipped; the others still go.
        }
    }
}

// Registers the location under its object's name and hides it unless it is the active one. Without
// a TMInitManager it does neither and stays as the scene has it.
void Location::OnCreate() {
    if (!TMInitManager::InstanceIfAny())
        return;
    TMLevel* level = TMLevel::Instance();
    if (!level)
        return;
    level->TryAddLocation(GetObject().Name(), this);
    if (GetObject().Name() != level->activeLocation)
        Deactivate();
}

}  // namespace nk
