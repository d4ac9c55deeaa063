/*
 * Carries the window from the picked level to the choice made in it. OnMenuStart fixes the level
 * id and its balance row; OnShowStart then rereads the profile into the score, ranges and scene
 * counts and draws them. A button only stores a mode and an out animation and asks for the hide,
 * and OnHideComplete turns the stored mode into state machine events. The level buttons are
 * blocked through a static flag at show, and their unlocking is requested at the end of the hide.
 * The derived window wraps this flow with stopping and restarting of particle effects.
 */
#include "ui/menus/results/LevelInfo.h"

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/motion/StateMachine.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/startup/TMInitManager.h"
#include "framework/utils/Utils.h"
#include "level/core/CEManager.h"
#include "level/core/TMLevel.h"
#include "profile/TMPlayerData.h"
#include "ui/counters/ProgressBar.h"
#include "ui/effects/AnimationComponents.h"
#include "ui/maps/LevelButton.h"
#include "ui/maps/MapRules.h"
#include "ui/menus/ScreenLinks.h"
#include "ui/menus/TMUIManager.h"
#include "ui/menus/results/ResultRules.h"

namespace nk {
namespace {

constexpr const char* kStateName = "LevelInfo";
constexpr int kDifficulties = 3;

std::string Translate(std::string_view key) {
    return LangManager::Translated(key);
}

// A reference that resolves to null is skipped, so a scene without this text can still show the
// window.
void SetText(const Ref<Text>& target, std::string text) {
    if (Text* shown = target.Get())
        shown->SetText(std::move(text));
}

void SetActive(const Ref<Object>& target, bool active) {
    if (Object* object = target.Get())
        object->SetActive(active);
}

}  // namespace

void LevelInfo::Describe(Schema<LevelInfo>& schema) {
    schema.Field("scoreBar", &LevelInfo::scoreBar)
        .Field("challengeBar", &LevelInfo::challengeBar)
        .Field("mouseIcon", &LevelInfo::mouseIcon)
        .Field("mouseBackground", &LevelInfo::mouseBackground)
        .Field("diamondIcon", &LevelInfo::diamondIcon)
        .Field("header", &LevelInfo::header)
        .Field("sideObjectiveTitle", &LevelInfo::sideObjectiveTitle)
        .Field("sideObjectiveDescription", &LevelInfo::sideObjectiveDescription)
        .Field("_label", &LevelInfo::_label)
        .Field("_mouseInputBlocker", &LevelInfo::_mouseInputBlocker)
        .Field("_achiButton", &LevelInfo::_achiButton)
        .Field("_trophyButton", &LevelInfo::_trophyButton)
        .Field("_menuButton", &LevelInfo::_menuButton)
        .Field("_ceButton", &LevelInfo::_ceButton)
        .Field("starsImages", &LevelInfo::starsImages)
        .Field("starsVariants", &LevelInfo::starsVariants)
        .Field("cameraIconsContainer", &LevelInfo::cameraIconsContainer)
        .Field("cameraIcons", &LevelInfo::cameraIcons);
    schema.Handler("PlayButtonEvent", &LevelInfo::PlayButtonEvent)
        .Handler("ShopButtonEvent", &LevelInfo::ShopButtonEvent)
        .Handler("CloseButtonEvent", &LevelInfo::CloseButtonEvent);
}

// Reads _sceneNo and _levelNo, so both must have been derived from _currentLevel before the first
// call.
bool LevelInfo::IsChallenge() const {
    return TMLevel::IsChallengeLevel(_sceneNo, _levelNo, CEManager::inCEContent);
}

void LevelInfo::OnMenuStart() {
    TMBaseMenu::OnMenuStart();
    _currentLevel = TMInitManager::currentLevel;
    // Both numbers are needed before the label is set, because IsChallenge() reads them.
    _sceneNo = maprules::ChapterOf(_currentLevel);
    _levelNo = maprules::LevelNumberOf(_currentLevel);
    SetText(_label, IsChallenge() ? Translate("levelInfo_Challenge")
                                  : std::to_string(Utils::GenerateLevelNumber(_currentLevel)));
    InitButtons();
    const LevelInfoData* record = nullptr;
    if (BalanceSheet* balance = BalanceSheet::InstanceIfAny())
        record = balance->LevelInfo(_currentLevel);
    if (!record)
        Log::Warning("LevelInfo: the Scene table has no row for level '{}'", _currentLevel);
    // Assigned even when there is no row, so that figures from an earlier level never linger in
    // the window.
    _data = record ? *record : LevelInfoData();
    // Stays on for as long as the window is open; OnHideComplete switches it off.
    SetActive(_mouseInputBlocker, true);
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects(&GetObject());
    // Comes last, because the show draws from _currentLevel and _data.
    Show(0);
}

void LevelInfo::InitButtons() {
    _isInit = true;
}

void LevelInfo::OnShowStart() {
    LevelButtonLinks::isLevelButtonBlocked = true;
    TMBaseMenu::OnShowStart();
    ShowMapButtons(false);
    // Has to precede ApplyProfileData, which displays the scene counts stored here, and the
    // SetRanges calls below, which use the new _scoreRanges.
    ReadProfileData();
    ApplyProfileData();
    if (ProgressBar* bar = scoreBar.Get())
        bar->Reset();
    if (ProgressBar* bar = challengeBar.Get())
        bar->Reset();
    bool challenge = IsChallenge();
    if (challenge) {
        if (ProgressBar* bar = challengeBar.Get())
            bar->SetRanges(resultrules::InfoChallengeRanges(_scoreRanges));
        SetActive(mouseBackground, false);
    } else {
        if (ProgressBar* bar = scoreBar.Get())
            bar->SetRanges({_scoreRanges.begin(), _scoreRanges.end()});
        SetActive(mouseBackground, true);
    }
    // The callback holds a reference instead of a bare pointer: if the window is gone by the next
    // frame, Get() gives null and nothing happens.
    Ref<LevelInfo> self(this);
    Utils::WaitFrame(this, [self] {
        if (LevelInfo* window = self.Get())
            window->SetBarValue();
    });
    SetText(sideObjectiveTitle, Translate(challenge ? "levelInfo_Challenge" : "levelInfo_SideObjective"));
    // The key ends with the level id, so level "1_3" looks up sideObjective_description_1_3.
    SetText(sideObjectiveDescription, Translate("sideObjective_description_" + _currentLevel));
}

// Runs a frame after the ranges are set. With thresholds 300, 600 and 900 and a score of 950, the
// three equal assignments complete the first, second and third point in turn.
void LevelInfo::SetBarValue() {
    // One assignment completes at most one point: a regular bar needs three for its stars.
    if (IsChallenge()) {
        if (ProgressBar* bar = challengeBar.Get())
            bar->SetValue(float(_score));
        return;
    }
    if (ProgressBar* bar = scoreBar.Get()) {
        for (int i = 0; i < 3; ++i)
            bar->SetValue(float(_score));
    }
}

void LevelInfo::ReadProfileData() {
    _profileData = TMPlayerData::Current();
    _sceneNo = maprules::ChapterOf(_currentLevel);
    _levelNo = maprules::LevelNumberOf(_currentLevel);
    // Takes the place of the level's record when there is no profile, so the reads below need no
    // further null checks.
    PlayerProfileNS::Level empty;
    PlayerProfileNS::Level& record = _profileData ? (*_profileData)[_sceneNo][_levelNo] : empty;
    int difficulty = _profileData ? _profileData->difficulty : 0;
    // The difficulty selects a column of the balance data, so only 0 to 2 may reach
    // WholeScoreRange. For another value the score is still read, while _scoreRanges keeps its
    // earlier contents.
    if (difficulty >= 0 && difficulty < kDifficulties) {
        std::array<int, 3> thresholds{};
        for (int range = 0; range < 3; ++range)
            thresholds[size_t(range)] = _data.WholeScoreRange(difficulty, range);
        _score = record.score;
        _scoreRanges = resultrules::InfoBarRanges(thresholds, _score);
    } else {
        _score = record.score;
    }
    SetStarPicture(0, record.star1dif);
    SetStarPicture(1, record.star2dif);
    SetStarPicture(2, record.star3dif);
    SetStarPicture(3, record.star1dif);
    _scenesPlayed = record.scenesPlayed;
    _scenesToPlay = _data.ScenesToPlayCount();
}

// An index outside either list leaves the star's current picture alone, so a scene may wire fewer
// images than the four set by ReadProfileData. With three variants, marks 0 to 2 select a picture.
void LevelInfo::SetStarPicture(size_t image, int difficulty) {
    if (image >= starsImages.size() || difficulty < 0 || size_t(difficulty) >= starsVariants.size())
        return;
    if (UiImage* target = starsImages[image].Get())
        target->SetSprite(starsVariants[size_t(difficulty)]);
}

// Shows what ReadProfileData stored and must follow it. One of the two bars is switched on and the
// other off, depending on the kind of level.
void LevelInfo::ApplyProfileData() {
    bool challenge = IsChallenge();
    int number = Utils::GenerateLevelNumber(_currentLevel);
    SetText(header, Translate(challenge ? "gui_challenge" : "gui_level") + " " + std::to_string(number));
    if (ProgressBar* bar = scoreBar.Get())
        bar->GetObject().SetActive(!challenge);
    if (ProgressBar* bar = challengeBar.Get())
        bar->GetObject().SetActive(challenge);
    PlayerProfileNS::Level empty;
    const PlayerProfileNS::Level& record = _profileData ? (*_profileData)[_sceneNo][_levelNo] : empty;
    SetActive(mouseIcon, record.mouse);
    SetActive(diamondIcon, record.diamond);
    // A level without scenes to film hides the whole strip, and its icons need no update.
    if (_scenesToPlay <= 0) {
        SetActive(cameraIconsContainer, false);
        return;
    }
    SetActive(cameraIconsContainer, true);
    for (size_t i = 0; i < cameraIcons.size(); ++i) {
        Object* icon = cameraIcons[i].Get();
        if (!icon)
            continue;
        // The slot tells that a scene exists, the icon inside it that the scene was filmed. With
        // six icons, three scenes to play and one played, slots 0 to 2 appear and only icon 0 is
        // on.
        if (Object* slot = icon->Parent())
            slot->SetActive(int(i) < _scenesToPlay);
        icon->SetActive(int(i) < _scenesPlayed);
    }
}

void LevelInfo::ShowMapButtons(bool shown) {
    for (const Ref<Object>* button : {&_achiButton, &_trophyButton, &_menuButton, &_ceButton})
        SetActive(*button, shown);
}

// Without a profile the hint counts as unseen.
bool LevelInfo::ShopHintSeen() const {
    return _profileData && _profileData->WasHintSeen(resultrules::kShopHint);
}

// Mode and animation are stored before Hide, because OnHideStart plays _outAnim and OnHideComplete
// switches on _playMode.
void LevelInfo::Choose(PlayMode mode, const char* outAnimation) {
    _playMode = mode;
    _outAnim = outAnimation;
    Hide(0);
}

void LevelInfo::PlayButtonEvent() {
    // Presses during a screen change are dropped, so a second press cannot replace a choice
    // already being carried out.
    if (_changingState)
        return;
    TMInitManager::isShopInMenuMode = true;
    bool shop = resultrules::PlayOpensShop(_sceneNo, _levelNo, ShopHintSeen());
    Choose(shop ? PlayMode::shop : PlayMode::normal, kSpecialWindowOut);
}

void LevelInfo::ShopButtonEvent() {
    if (_changingState)
        return;
    // Menu mode is on here only if the profile has unlocked products in this chapter, whereas Play
    // turns it on regardless.
    TMInitManager::isShopInMenuMode = _profileData && !(*_profileData)[_sceneNo].UnlockedProducts.empty();
    Choose(PlayMode::shop, kSpecialWindowOut);
}

void LevelInfo::CloseButtonEvent() {
    if (_changingState)
        return;
    Choose(PlayMode::none, kWindowOut);
}

void LevelInfo::OnExitButton() {
    if (_changingState)
        return;
    // The call is virtual, so a derived window's own closing steps run for the exit request too.
    CloseButtonEvent();
}

void LevelInfo::OnUpdate() {
    TMBaseMenu::OnUpdate();
    // Escape takes the exit path and so shares its guard and its closing steps.
    if (EscapeFor(kStateName))
        OnExitButton();
}

void LevelInfo::OnHideStart() {
    TMBaseMenu::OnHideStart();
    if (Animator* animator = windowAnimationController.Get())
        animator->Play(_outAnim);
}

void LevelInfo::OnHideComplete() {
    TMBaseMenu::OnHideComplete();
    SetActive(_mouseInputBlocker, false);
    switch (_playMode) {
        case PlayMode::none:
            // Inside CE content the close sends another event and leaves the corner buttons
            // hidden; only the other branch shows them again.
            if (CEManager::inCEContent) {
                SendMenuEvent("OnCEBtn");
            } else {
                SendMenuEvent("OnComplete");
                ShowMapButtons(true);
            }
            break;
        case PlayMode::shop:
            SendMenuEvent("OnShopBtn");
            TMInitManager::ActivateShopMode();
            break;
        case PlayMode::normal:
            SendMenuEvent("OnPlayBtn");
            TMInitManager::ActivatePlayMode();
            break;
    }
    // Timed on the menu manager, so the release comes even when the map goes first.
    LevelButton::UnlockLevelButtons(kButtonsRelease);
}

// NelkaLevelInfo ---------------------------------------------------------------

void NelkaLevelInfo::Describe(Schema<NelkaLevelInfo>&) {}

void NelkaLevelInfo::OnMenuStart() {
    LevelInfo::OnMenuStart();
    // Clears what an earlier opening left behind. Choosing Play or Shop does not restart the
    // effects, so without this call the old entries would stay in _ape beside the new ones.
    RestartEffects();
    for (AnimParticleEvent* effect : GetWorld().FindAll<AnimParticleEvent>()) {
        // Effects that have not fired are passed over, so closing the window does not start
        // something that was not running.
        if (!effect->isFired || effect->particles.empty())
            continue;
        if (ParticleSystem* system = effect->particles.front().Get()) {
            system->Stop();
            // Only effects whose emitter was really stopped are remembered, which makes the
            // restart match the stop.
            _ape.emplace_back(effect);
        }
    }
}

void NelkaLevelInfo::CloseButtonEvent() {
    // The guard is repeated here because the base method's early return would not keep
    // RestartEffects from running.
    if (_changingState)
        return;
    LevelInfo::CloseButtonEvent();
    RestartEffects();
}

void NelkaLevelInfo::RestartEffects() {
    for (const Ref<AnimParticleEvent>& stopped : _ape) {
        AnimParticleEvent* effect = stopped.Get();
        // An effect may have been destroyed, or have lost its particles, while the window was
        // open.
        if (!effect || effect->particles.empty())
            continue;
        if (ParticleSystem* system = effect->particles.front().Get())
            system->Play();
    }
    // Emptied so that a further call does not start the same emitters twice.
    _ape.clear();
}

}  // namespace nk
