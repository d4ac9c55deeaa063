/*
 * Writes the play of an ended level into the current profile, then presents the outcome in the
 * result window. Recording comes first and leaves its outcome in _result, which the window
 * compares with _play to tell what was earned before from what is new. A show runs from
 * OnShowStart through SetUp to OnShowComplete, which starts the bar after a wait; the bar's
 * handlers or ForceFinish then bring on the reveal, and _finished lets one of those two endings
 * through. Continue and TryAgain share _buttonTaken and lead into the hide, which restarts game
 * time and may clear the level away.
 */
#include "ui/menus/results/LevelComplete.h"

#include "actors/characters/Character.h"
#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/startup/TMInitManager.h"
#include "framework/startup/TMStatics.h"
#include "framework/utils/Utils.h"
#include "level/core/CEManager.h"
#include "level/core/TMLevel.h"
#include "level/objectives/SideObjective.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/counters/Presenters.h"
#include "ui/counters/ProgressBar.h"
#include "ui/icons/IconManager.h"
#include "ui/maps/MapRules.h"
#include "ui/menus/ScreenLinks.h"
#include "ui/menus/TMUIManager.h"

#include <exception>

namespace nk {
namespace {

constexpr const char* kTotalScore = "achi_total_score";
constexpr const char* kCompleteTitlePicture = "i18n/LevelComplete";
constexpr const char* kFailedTitlePicture = "i18n/LevelFailed";
constexpr const char* kLevelFailedBool = "LevelFailed";
// Layers of the window's animator. The window's entrance and exit share layer 0, so the exit takes
// over from the entrance, while the title moves on its own layer.
constexpr int kWindowLayer = 0;
constexpr int kTitleLayer = 1;

// The reveal after the fill, in real seconds.
constexpr double kFirstReveal = 0.2;
constexpr double kAfterDiamond = 0.5;
constexpr double kAfterMouse = 0.3;
constexpr double kProductsLead = 0.3;
constexpr double kProductStep = 0.7;
constexpr double kCameraPerProduct = 0.3;
constexpr double kCamerasLead = 0.3;
constexpr double kCameraStep = 0.3;

// Accepts an empty reference and does nothing, so callers can pass scene references that were left
// unset.
void SetActive(const Ref<Object>& target, bool active) {
    if (Object* object = target.Get())
        object->SetActive(active);
}

void ShowIcon(ProgressBarIcon* icon, bool shown) {
    if (!icon)
        return;
    if (shown)
        icon->Show();
    else
        icon->Hide();
}

/// Every T in the loaded scenes, inactive objects included.
template <typename T>
std::vector<T*> AllInScenes(World& world) {
    // The matches are gathered in a list before the caller sees them, so OnHideComplete can
    // destroy objects without changing a hierarchy that is still being walked.
    std::vector<T*> found;
    for (Scene* scene : world.Scenes()) {
        for (size_t i = 0; i < scene->RootCount(); ++i) {
            for (T* component : Utils::FindObjectsInchildrenOfTypeIncludingDeactivated<T>(scene->Root(i)))
                found.push_back(component);
        }
    }
    return found;
}

}  // namespace

// The two title images are not registered here because OnMenuStart takes them from the title
// objects.
void LevelComplete::Describe(Schema<LevelComplete>& schema) {
    schema.Field("completeTitle", &LevelComplete::completeTitle)
        .Field("failedTitle", &LevelComplete::failedTitle)
        .Field("tokensAmount", &LevelComplete::tokensAmount)
        .Field("defaultPhoto", &LevelComplete::defaultPhoto)
        .Field("photo1", &LevelComplete::photo1)
        .Field("photo2", &LevelComplete::photo2)
        .Field("photo3", &LevelComplete::photo3)
        .Field("challengeIcon", &LevelComplete::challengeIcon)
        .Field("tokensIcon", &LevelComplete::tokensIcon)
        .Field("mouseIcon", &LevelComplete::mouseIcon)
        .Field("newProductIcon", &LevelComplete::newProductIcon)
        .Field("_ceImages", &LevelComplete::_ceImages)
        .Field("normalButtonSet", &LevelComplete::normalButtonSet)
        .Field("failedButtonSet", &LevelComplete::failedButtonSet)
        .Field("progressBar", &LevelComplete::progressBar)
        .Field("challengeProgressBar", &LevelComplete::challengeProgressBar)
        .Field("_mouseInputBlocker", &LevelComplete::_mouseInputBlocker)
        .Field("starsImages", &LevelComplete::starsImages)
        .Field("starsVariants", &LevelComplete::starsVariants)
        .Field("coinsContainer", &LevelComplete::coinsContainer)
        .Field("newProductContainer", &LevelComplete::newProductContainer)
        .Field("cameraIconsContainer", &LevelComplete::cameraIconsContainer)
        .Field("cameraIcons", &LevelComplete::cameraIcons);
    schema.Handler("Continue", &LevelComplete::Continue)
        .Handler("TryAgain", &LevelComplete::TryAgain)
        .Handler("ForceFinish", &LevelComplete::ForceFinish)
        .Handler("StarAcquiredHandler", &LevelComplete::StarAcquiredHandler)
        .Handler("BarFilledHandler", &LevelComplete::BarFilledHandler);
}

// Recording the play ------------------------------------------------------------

void LevelComplete::RecordLevelEnd() {
    BaseUIManager* manager = BaseUIManager::InstanceIfAny();
    if (!manager)
        return;
    for (MenuSceneLinker* linker : manager->GetWorld().FindAll<MenuSceneLinker>()) {
        for (const Ref<BaseMenu>& menu : linker->menus) {
            if (auto* window = dynamic_cast<LevelComplete*>(menu.Get())) {
                // The order matters: UpdateAchievements works from the _play and _result left by
                // ProcessProfileData, and returns early when nothing was processed.
                window->ProcessProfileData();
                window->UpdateAchievements();
                // Leaves both loops at the first match, so one play is not recorded twice when
                // several linkers list a window.
                return;
            }
        }
    }
}

bool LevelComplete::SideObjectiveCompleted(const TMLevel& level) {
    // The cast gives null for a missing objective as well as for one of another type, and both
    // count as not completed.
    auto* objective = dynamic_cast<const SideObjective*>(level.sideObjective.Get());
    return objective && objective->sideObjectiveInfo.sideObjectiveCompleted;
}

resultrules::Play LevelComplete::ReadPlay(const TMLevel& level, const TMPlayerData* profile) {
    resultrules::Play play;
    play.levelId = level.LevelName();
    play.chapter = level.sceneNo;
    play.level = level.levelNo;
    play.score = level.Score();
    for (int range = 0; range < 3; ++range)
        play.thresholds[size_t(range)] = level.GetScoreRange(range);
    play.challenge = level.isChallenge;
    play.sideCompleted = SideObjectiveCompleted(level);
    play.mouseCollected = level.isMouseCollected;
    play.scenesFilmed = level.scenesPlayed;
    play.scenesToPlay = level.GetLevelInfo().ScenesToPlayCount();
    // Without a profile the difficulty is 0, which later selects the first entry of starsVariants.
    play.difficulty = profile ? profile->difficulty : 0;
    play.inBonusContent = CEManager::inCEContent;
    return play;
}

void LevelComplete::ProcessProfileData() {
    Log::Info("Process Data");
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!level) {
        Log::Warning("LevelComplete: no level to record");
        return;
    }
    // The profile may be null: ReadPlay copes with that, and ProcessPlay is the one to log it and
    // give up. Holding the shared pointer here keeps the profile alive while ReadPlay uses the raw
    // one.
    auto profile = TMPlayerData::Current();
    ProcessPlay(ReadPlay(*level, profile.get()), level->unlockedItems);
}

void LevelComplete::ProcessPlay(const resultrules::Play& play, std::vector<std::string> unlockedItems) {
    _profileData = TMPlayerData::Current();
    if (!_profileData) {
        Log::Warning("LevelComplete: no profile to record the play of level '{}' in", play.levelId);
        return;
    }
    _play = play;
    _unlockedItems = std::move(unlockedItems);
    // The outcome must be kept from this moment. Once the play is in the profile, reading the
    // record again could no longer tell this play's gains from earlier ones.
    _result = resultrules::RecordPlay(*_profileData, _play);
    isStar = _play.IsStar();
    isSide = _play.sideCompleted;
    isChallenge = _play.challenge;
    // Opens the way for UpdateAchievements and tells SetUp to keep this outcome instead of reading
    // the record.
    _processed = true;
    // A gain of zero or less makes no achievement call, so replaying a level without improving on
    // it leaves the total score alone.
    if (_result.bestScoreGain > 0) {
        if (AchievementManager* achievements = AchievementManager::InstanceIfAny())
            achievements->UpdateAchievementProgress(kTotalScore, _result.bestScoreGain, true);
    }
    SaveProfile();
}

void LevelComplete::UpdateAchievements() {
    Log::Info("UPDATE ACHIEVEMENTS CALLED");
    if (!_processed)
        return;
    if (AchievementManager* achievements = AchievementManager::InstanceIfAny()) {
        // The rules pick the achievements that move. Each step advances its achievement by 1 and
        // carries its own choice of whether to save.
        for (const resultrules::AchievementStep& step : resultrules::LevelEndAchievements(_play, _result))
            achievements->UpdateAchievementProgress(step.id, 1, step.save);
    }
    SaveProfile();
}

void LevelComplete::SaveProfile() {
    PlayerProfile* profiles = PlayerProfile::InstanceIfAny();
    if (!profiles)
        return;
    // A failed save is logged and goes no further, so the end of the level and the window carry
    // on. The changes stay in the profile in memory, and a later SaveProfile tries again.
    try {
        profiles->SaveProfile();
    } catch (const std::exception& error) {
        Log::Warning("LevelComplete: the profile could not be saved: {}", error.what());
    }
}

// Showing -------------------------------------------------------------------------

ProgressBar* LevelComplete::ActiveProgressBar() const {
    return activeProgressBar.Get();
}

// An ordinary level needs the star alone, while a challenge needs the star and the side objective:
// a challenge with isStar true and isSide false is failed. The flags must be current, so during a
// show SetUp has to run before this is asked.
bool LevelComplete::IsFailed() const {
    return isLevelLost || !isStar || (isChallenge && !isSide);
}

void LevelComplete::OnMenuStart() {
    TMBaseMenu::OnMenuStart();
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects(&GetObject());
    if (Object* title = completeTitle.Get())
        _completeTitleImage = Ref<UiImage>(title->GetComponent<UiImage>());
    if (Object* title = failedTitle.Get())
        _failedTitleImage = Ref<UiImage>(title->GetComponent<UiImage>());
    if (IconManager* icons = IconManager::Instance()) {
        icons->LoadSprite(_completeTitleImage.Get(), kCompleteTitlePicture);
        icons->LoadSprite(_failedTitleImage.Get(), kFailedTitlePicture);
    }
    // No fade time is asked for, since the visible entrance is played by the animator in
    // OnShowComplete.
    Show(0);
}

void LevelComplete::OnShowStart() {
    TMBaseMenu::OnShowStart();
    // Game time stands still from here until OnHideStart sets the scale back to 1, which is why
    // the waits of the show count real seconds.
    GetWorld().SetTimeScale(0);
    SetActive(_mouseInputBlocker, true);
    // These flags belong to a single show; left over from an earlier one they would block the
    // reveal or swallow the first button press.
    _finished = false;
    _buttonTaken = false;
    _shallItryAgainOnceMoreTime = false;
    // Has to come before the IsFailed call below, because it refreshes the flags that choose the
    // sound.
    SetUp();
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->PlayMusic("Silence");
    PlaySound(IsFailed() ? "LevelFailed" : "LevelComplete");
}

void LevelComplete::SetUp() {
    // With no level the block is skipped, and the window shows the play and outcome it already
    // holds.
    if (TMLevel* level = TMLevel::InstanceIfAny()) {
        auto profile = TMPlayerData::Current();
        resultrules::Play play = ReadPlay(*level, profile.get());
        if (!_processed) {
            // A failed challenge ends before its results are processed: show the record.
            _profileData = profile;
            _unlockedItems = level->unlockedItems;
            // Stands in for the record when there is no profile, so ReadRecord still has something
            // to read.
            PlayerProfileNS::Level empty;
            const PlayerProfileNS::Level& record = profile ? (*profile)[play.chapter][play.level] : empty;
            _result = resultrules::ReadRecord(record, play.scenesToPlay);
        }
        // The play is read afresh in both cases, whereas _result of a processed play stays as it
        // was at recording.
        _play = play;
    }
    _score = _play.score;
    isStar = _play.IsStar();
    isSide = _play.sideCompleted;
    isChallenge = _play.challenge;
    bool failed = IsFailed();
    SetActive(normalButtonSet, !failed);
    SetActive(completeTitle, !failed);
    SetActive(failedButtonSet, failed);
    SetActive(failedTitle, failed);
    SetUpBar();
    // Requests the product pictures now, ahead of the moment EnumerateProducts puts them into the
    // icon.
    if (IconManager* icons = IconManager::Instance()) {
        for (const std::string& item : _unlockedItems)
            icons->PreloadSprite(item);
    }
}

void LevelComplete::SetUpBar() {
    // Both bars are emptied and switched off first, so whichever one is chosen below ends up as
    // the single visible bar.
    for (ProgressBar* bar : {progressBar.Get(), challengeProgressBar.Get()}) {
        if (bar) {
            bar->Reset();
            bar->GetObject().SetActive(false);
        }
    }
    std::vector<float> ranges;
    if (isChallenge) {
        SetActive(coinsContainer, false);
        if (ProgressBarIcon* mouse = mouseIcon.Get())
            mouse->GetObject().SetActive(false);
        activeProgressBar = challengeProgressBar;
        // These ranges depend on the score and the side objective as well as the thresholds, so
        // SetUp must have set _score and isSide by now.
        ranges = resultrules::CompleteChallengeRanges(_play.thresholds, _score, isSide);
    } else {
        SetActive(coinsContainer, true);
        if (ProgressBarIcon* mouse = mouseIcon.Get())
            mouse->GetObject().SetActive(true);
        activeProgressBar = progressBar;
        ranges = resultrules::CompleteBarRanges(_play.thresholds);
    }
    if (ProgressBar* bar = activeProgressBar.Get()) {
        bar->SetRanges(std::move(ranges));
        bar->GetObject().SetActive(true);
    }
}

void LevelComplete::OnShowComplete() {
    if (Animator* animator = windowAnimationController.Get()) {
        bool failed = IsFailed();
        // Set before the animations start, so the animator's state already matches the title that
        // enters.
        animator->SetBool(kLevelFailedBool, failed);
        animator->Play(failed ? "title_failed_enter" : "title_enter", kTitleLayer);
        animator->Play("window_enter", kWindowLayer);
    }
    // Puts up what was earned earlier while the window enters; new gains wait until the bar has
    // filled.
    LayoutIcons();
    // The wait must be in real time, as game time is stopped. ForceFinish cancels it, so a press
    // during the first 1.5 seconds skips the fill entirely.
    After(
        kFillStart, [this] { StartFill(); }, TimeKind::Real);
}

void LevelComplete::StartFill() {
    // The id falls back to 0 when there is no loop to play, the same value StopFillSound leaves
    // behind.
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        _progressBarSoundId = sound->TryPlayLoopingSound(kProgressBarLoop).value_or(0);
    if (ProgressBar* bar = activeProgressBar.Get())
        bar->SetValue(float(_score), false);
}

// Stops the loop by name and not by the stored id, so ForceFinish can call it even before the fill
// has begun.
void LevelComplete::StopFillSound() {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->StopLoopingSound(std::string_view(kProgressBarLoop));
    _progressBarSoundId = 0;
}

void LevelComplete::LayoutIcons() {
    // Icons of earlier achievements appear at once with their sound. An icon hidden here is
    // completed later by RevealAfterFill or ForceFinish if this play earned it.
    ShowIcon(mouseIcon.Get(), _result.wasMouseCollected);
    if (_result.wasMouseCollected)
        PlaySound("LevelComplete_MouseShow");
    ShowIcon(challengeIcon.Get(), _result.wasChallengeCompleted);
    if (_result.wasChallengeCompleted)
        PlaySound("LevelComplete_DiamondShow");
    ShowIcon(tokensIcon.Get(), _result.starsAlreadyEarned > 0);
    // Starts from the tokens earned before this play; StarAcquiredHandler raises the figure as the
    // bar passes its points.
    if (Text* amount = tokensAmount.Get())
        amount->SetText(std::to_string(_result.tokensAlreadyEarned));
    std::array<ProgressBarIcon*, 4> photos{defaultPhoto.Get(), photo1.Get(), photo2.Get(), photo3.Get()};
    if (CEManager::inCEContent) {
        // Bounded by both lists: with two pictures, the first two photos change and the other two
        // keep their sprites.
        for (size_t i = 0; i < photos.size() && i < _ceImages.size(); ++i) {
            if (photos[i] && photos[i]->completedImage)
                photos[i]->completedImage->SetSprite(_ceImages[i]);
        }
    }
    // The show opens with the default photo alone; the other three start hidden.
    for (size_t i = 0; i < photos.size(); ++i)
        ShowIcon(photos[i], i == 0);
    SetActive(newProductContainer, !_unlockedItems.empty());
    if (Object* cameras = cameraIconsContainer.Get()) {
        cameras->SetActive(_result.scenesToPlay > 0);
        for (size_t i = 0; i < cameraIcons.size() && _result.scenesToPlay > 0; ++i) {
            if (ProgressBarIcon* icon = cameraIcons[i].Get()) {
                icon->Hide();
                // One icon stays active per scene to play: with 3 scenes and 5 icons, indexes 0 to
                // 2 are on and 3 and 4 are off. More scenes than icons leaves all the icons on.
                icon->GetObject().SetActive(int(i) < _result.scenesToPlay);
            }
        }
    }
    int difficulty = _profileData ? _profileData->difficulty : _play.difficulty;
    // A difficulty outside the list leaves the stars as they are: with three variants, 0 to 2
    // select a picture, while -1 and 3 change nothing.
    if (difficulty >= 0 && size_t(difficulty) < starsVariants.size()) {
        for (const Ref<UiImage>& star : starsImages) {
            if (UiImage* image = star.Get())
                image->SetSprite(starsVariants[size_t(difficulty)]);
        }
    }
}

// The fill and the reveal ------------------------------------------------------------

void LevelComplete::StarAcquiredHandler(int point) {
    PlaySound("LevelCompleteStarAchieved" + std::to_string(point));
    // Keeps the amount from falling below what was already earned. With 3 stars from before,
    // points 1 and 2 are skipped (3 < 2 and 3 < 3 are false), and point 3 passes and writes 3
    // times kTokensPerStar.
    if (_result.starsAlreadyEarned < point + 1) {
        if (Text* amount = tokensAmount.Get())
            amount->SetText(std::to_string(point * resultrules::kTokensPerStar));
        // The icon is completed once: later points find it complete and change just the number.
        if (ProgressBarIcon* tokens = tokensIcon.Get(); tokens && !tokens->CompleteState())
            tokens->ShowComplete(true);
    }
}

void LevelComplete::BarFilledHandler(int) {
    // A report that arrives after ForceFinish is dropped, so the reveal is not run a second time.
    if (_finished)
        return;
    _finished = true;
    StopFillSound();
    RevealAfterFill();
    SaveProfile();
}

void LevelComplete::RevealAfterFill() {
    double delay = kFirstReveal;
    // The diamond is new when the side objective was completed now and not before. On a challenge
    // the star is needed too, so reaching the objective with a score below the first threshold
    // shows none.
    bool newDiamond = !_result.wasChallengeCompleted && isSide && !(isChallenge && !isStar);
    if (newDiamond) {
        After(
            kFirstReveal,
            [this] {
                if (ProgressBarIcon* diamond = challengeIcon.Get())
                    diamond->ShowComplete(true);
                PlaySound("LevelComplete_DiamondShow");
            },
            TimeKind::Real);
        // Replaces the first delay instead of adding to it: the diamond appears at 0.2 seconds and
        // the next item is due at 0.5.
        delay = kAfterDiamond;
    }
    if (!_result.wasMouseCollected && _play.mouseCollected) {
        After(
            delay,
            [this] {
                if (ProgressBarIcon* mouse = mouseIcon.Get())
                    mouse->ShowComplete(true);
                PlaySound("LevelComplete_MouseShow");
            },
            TimeKind::Real);
        delay += kAfterMouse;
    }
    // With a new diamond and a new mouse, they show at 0.2 and 0.5 seconds, the delay grows to 0.8
    // and the first product follows at 1.1. With neither, the first product comes at 0.5.
    StartRoutine(EnumerateProducts(delay + kProductsLead, kProductStep));
    if (_result.scenesToPlay > 0 && _result.scenesPlayed > 0) {
        // Cameras may overlap the products, since each product adds 0.3 seconds here but takes 0.7
        // to show. From a delay of 0.2, three products appear at 0.5, 1.2 and 1.9 seconds, and the
        // cameras start at 1.4.
        double lead = delay + double(_unlockedItems.size()) * kCameraPerProduct + kCamerasLead;
        StartRoutine(EnumerateCameras(lead, kCameraStep));
    }
}

void LevelComplete::ForceFinish() {
    // Also true once the bar has filled by itself, so from then on a press leaves the timed reveal
    // to run its course.
    if (_finished)
        return;
    // Raised before the bar is touched, so a BarFilledHandler call caused by the jump returns at
    // once.
    _finished = true;
    // Drops the pending start of the fill, which would otherwise set the bar going again after it
    // has been forced to its final value.
    StopAllWaits();
    if (ProgressBar* bar = activeProgressBar.Get())
        bar->ForceSet(float(_score));
    StopFillSound();
    // With zero delay and zero step neither routine reaches a co_await, so each goes through its
    // whole list in one run. All products share one icon, which is left with the last of them.
    StartRoutine(EnumerateProducts(0, 0));
    StartRoutine(EnumerateCameras(0, 0));
    // The same test as in RevealAfterFill, except that a diamond earned earlier is completed here
    // as well.
    if (isSide && (!isChallenge || isStar)) {
        if (ProgressBarIcon* diamond = challengeIcon.Get())
            diamond->ShowComplete(true);
    }
    if (_play.mouseCollected) {
        if (ProgressBarIcon* mouse = mouseIcon.Get())
            mouse->ShowComplete(true);
    }
}

Routine LevelComplete::EnumerateProducts(double initialDelay, double step) {
    if (initialDelay > 0)
        co_await RealSeconds{initialDelay};
    for (size_t i = 0; i < _unlockedItems.size(); ++i) {
        PopIcon* icon = newProductIcon.Get();
        IconManager* icons = IconManager::Instance();
        // A missing icon or icon manager skips the picture, but the sound and the pace of the list
        // stay the same.
        if (icon && icons) {
            icons->LoadSprite(icon->GetImage(), _unlockedItems[i]);
            icon->PopIn();
        }
        PlaySound("LevelComplete_ProductShow");
        // Waits between products and not after the last: three products make two waits.
        if (step > 0 && i + 1 < _unlockedItems.size())
            co_await RealSeconds{step};
    }
}

Routine LevelComplete::EnumerateCameras(double initialDelay, double step) {
    if (initialDelay > 0)
        co_await RealSeconds{initialDelay};
    int revealed = 0;
    // Stops at whichever runs out first, icons or filmed scenes. With no scene filmed the loop
    // does not run, so ForceFinish can start this routine without checking.
    for (size_t i = 0; i < cameraIcons.size() && revealed < _result.scenesPlayed; ++i) {
        PlaySound("LevelComplete_CameraShow");
        if (ProgressBarIcon* icon = cameraIcons[i].Get())
            icon->ShowComplete(true);
        ++revealed;
        if (step > 0)
            co_await RealSeconds{step};
    }
}

// Leaving ---------------------------------------------------------------------------

bool LevelComplete::TakeButton() {
    // Both buttons go through this one flag, so a double press, or one press on each, sends a
    // single menu event. OnShowStart lowers it for the next show.
    if (_buttonTaken)
        return false;
    _buttonTaken = true;
    return true;
}

void LevelComplete::Continue() {
    if (!TakeButton())
        return;
    Hide(0);
    if (CEManager::inCEContent) {
        // Set before the event is sent, so whatever the event opens already finds it raised.
        CEMenu::fromLevel = true;
        SendMenuEvent("OnCEBtn");
    } else {
        SendMenuEvent("OnComplete");
    }
}

void LevelComplete::TryAgain() {
    if (!TakeButton())
        return;
    Hide(0);
    // Read by OnHideComplete, which then leaves the locations and characters in place for the
    // replay.
    _shallItryAgainOnceMoreTime = true;
    bool hintSeen = _profileData && _profileData->WasHintSeen(resultrules::kShopHint);
    std::string_view event = resultrules::TryAgainEvent(TMStatics::debug, hintSeen, isChallenge);
    // The view's data is passed without its length, so TryAgainEvent must return null-terminated
    // text such as a literal.
    SendMenuEvent(event.data());
    if (event == "OnTryAgainNoShop") {
        if (TMUIManager* manager = TMUIManager::Instance())
            manager->isTryAgainNoShop = true;
    }
}

void LevelComplete::OnHideStart() {
    // The buttons call Hide(0), so the length of the exit is set here and leaves the window
    // animation time to play.
    _animDelay = kHideDelay;
    std::string own = "On" + std::string(ClassName()) + "Hide";
    // The window's own sound is tried first, named after the class, as in OnLevelCompleteHide; the
    // general menu sound plays if that one does not.
    if (SoundManager* sound = SoundManager::InstanceIfAny(); sound && !sound->TryPlaySound(own))
        sound->TryPlaySound("OnMenuHide");
    if (Animator* animator = windowAnimationController.Get())
        animator->Play("window_exit", kWindowLayer);
    // Game time resumes when the exit begins, not when it ends, so the world is already moving
    // behind the closing window.
    GetWorld().SetTimeScale(1);
    SetActive(_mouseInputBlocker, false);
    // The shared changing flag has been up since the show: the block of the hide's
    // length lets it down again and switches the window off when the hide is over.
    UserInputBlocker(kHideDelay, true);
}

void LevelComplete::OnHideComplete() {
    TMBaseMenu::OnHideComplete();
    if (_shallItryAgainOnceMoreTime)
        return;
    World& world = GetWorld();
    // The search covers all loaded scenes and inactive objects too, so switched-off locations go
    // as well.
    for (Location* location : AllInScenes<Location>(world))
        world.Destroy(location->GetObject());
    for (Character* character : AllInScenes<Character>(world))
        world.Destroy(character->GetObject());
}

void LevelComplete::PlaySound(const std::string& id) {
    // The result of the attempt is ignored: a sound that cannot be played does not hold up the
    // show.
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(id);
}

}  // namespace nk
