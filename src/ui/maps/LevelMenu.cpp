/*
 * Runs a menu screen that opens on its title or its scrolling map and decides, level by level,
 * what the current profile may play. Opening leads to a build coroutine that handles one button a
 * frame and gathers the levels to pop in and the last ones found open. FinishBuild turns these
 * results into a scroll, a highlight and delayed pop-ins, so it has to run after the last button.
 * Several handlers first set static state that other screens share and then send a named event to
 * the menu machine. The loading overlay is lifted when a build ends or proves unnecessary, except
 * on a first play.
 */
#include "ui/maps/LevelMenu.h"

#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Waits.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMInitManager.h"
#include "framework/utils/Utils.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "profile/menus/PlayerProfileMenu.h"
#include "ui/maps/LevelButton.h"
#include "ui/maps/MapRules.h"
#include "ui/maps/OtherScreens.h"
#include "ui/menus/TMUIManager.h"
#include "ui/menus/dialogs/ConfirmationMenu.h"
#include "ui/menus/overlays/Overlay.h"

#include <cmath>

namespace nk {
namespace {

constexpr const char* kPersistentScene = "PersistentUI";
constexpr const char* kMenuScene = "GUI";
constexpr const char* kMenuState = "LevelMenu";

// Falls back to the key itself when there is no language manager, so the caller shows the raw key
// and not an empty text.
std::string Translated(std::string_view key) {
    LangManager* language = LangManager::InstanceIfAny();
    return language ? language->GetText(key) : std::string(key);
}

}  // namespace

// Only the first {0} is replaced, and 3 is the length of that mark. With the text "Hi, {0}!" and
// the name "Ann" the mark is found at 4 and the result is "Hi, Ann!". A translation without the
// mark comes back unchanged, without the name.
std::string LevelMenu::WelcomeLine(const std::string& profileName) {
    if (profileName.empty())
        return Translated("gui_noProfile");
    std::string line = Translated("gui_welcomePlayer");
    if (size_t at = line.find("{0}"); at != std::string::npos)
        line.replace(at, 3, profileName);
    return line;
}

void LevelMenu::Describe(Schema<LevelMenu>& schema) {
    schema.Field("mapRect", &LevelMenu::mapRect)
        .Field("achiButton", &LevelMenu::achiButton)
        .Field("trophyButton", &LevelMenu::trophyButton)
        .Field("menuButton", &LevelMenu::menuButton)
        .Field("levelButtons", &LevelMenu::levelButtons)
        .Field("unlockedSprite", &LevelMenu::unlockedSprite)
        .Field("unlockedSelectedSprite", &LevelMenu::unlockedSelectedSprite)
        .Field("completedSprite", &LevelMenu::completedSprite)
        .Field("completedSelectedSprite", &LevelMenu::completedSelectedSprite)
        .Field("challengeUnlockedSprite", &LevelMenu::challengeUnlockedSprite)
        .Field("challengeUnlockedSelectedSprite", &LevelMenu::challengeUnlockedSelectedSprite)
        .Field("challengeCompletedSprite", &LevelMenu::challengeCompletedSprite)
        .Field("challengeCompletedSelectedSprite", &LevelMenu::challengeCompletedSelectedSprite)
        .Field("unlockedParticles", &LevelMenu::unlockedParticles)
        .Field("playBtn", &LevelMenu::playBtn)
        .Field("creditsBtn", &LevelMenu::creditsBtn)
        .Field("exitBtn", &LevelMenu::exitBtn)
        .Field("settingsButton", &LevelMenu::settingsButton)
        .Field("profileButton", &LevelMenu::profileButton)
        .Field("whoIsWhoButton", &LevelMenu::whoIsWhoButton)
        .Field("howToPlayButton", &LevelMenu::howToPlayButton)
        .Field("welcomeText", &LevelMenu::welcomeText)
        .Field("playerMenu", &LevelMenu::playerMenu)
        .Field("confirmationMenu", &LevelMenu::confirmationMenu)
        .Field("menuAnimator", &LevelMenu::menuAnimator)
        .Field("scrollRect", &LevelMenu::scrollRect)
        .Field("_trophyNotification", &LevelMenu::_trophyNotification)
        .Field("_achievementNotification", &LevelMenu::_achievementNotification)
        .Field("_achievementCount", &LevelMenu::_achievementCount);
    // The name "ButtonAnimate" leads to ButtonAnimateObject, the variant that takes an Object,
    // since ButtonAnimate itself wants a LevelButton. The other handlers carry the name of their
    // method.
    schema.Handler("OnPlayButton", &LevelMenu::OnPlayButton)
        .Handler("OnAchiButton", &LevelMenu::OnAchiButton)
        .Handler("OnTrophyButton", &LevelMenu::OnTrophyButton)
        .Handler("OnMenuButton", &LevelMenu::OnMenuButton)
        .Handler("OnProfileButton", &LevelMenu::OnProfileButton)
        .Handler("OnSettingsButton", &LevelMenu::OnSettingsButton)
        .Handler("OnPauseButton", &LevelMenu::OnPauseButton)
        .Handler("OnHowToPlayButton", &LevelMenu::OnHowToPlayButton)
        .Handler("OnLangButton", &LevelMenu::OnLangButton)
        .Handler("OnFBButton", &LevelMenu::OnFBButton)
        .Handler("OnLevelBtn", &LevelMenu::OnLevelBtn)
        .Handler("ButtonAnimate", &LevelMenu::ButtonAnimateObject)
        .Handler("UpdateWelcomeText", &LevelMenu::UpdateWelcomeText)
        .Handler("ForcePlayButton", &LevelMenu::ForcePlayButton)
        .Handler("ShowButtons", &LevelMenu::ShowButtons)
        .Handler("PlayEntry", &LevelMenu::PlayEntry);
}

// Each subscription made here has its counterpart in OnDestroy. A new one needs both sides, or the
// event would keep a destroyed screen among its subscribers.
void LevelMenu::OnCreate() {
    TMBaseMenu::OnCreate();
    if (Animator* animator = menuAnimator.Get())
        animator->SetRealTime(true);
    PlayerProfileMenuLinks::OnPlayerNameSelectEv.Subscribe(this, &LevelMenu::UpdateWelcomeText);
    PlayerProfileNewLinks::OnNewPlayer.Subscribe(this, &LevelMenu::ForcePlayButton);
    LangManager::OnChangeLanguageEv.Subscribe(this, &LevelMenu::OnLanguageChanged);
}

// Rebuilds the welcome line from the new language's text. The data and the current profile are
// both tested, and if either is missing the empty name selects the no-profile text.
void LevelMenu::OnLanguageChanged() {
    std::shared_ptr<PlayerProfileData> profile = PlayerProfile::Data();
    UpdateWelcomeText(profile && PlayerProfile::Instance()->HasCurrentProfile() ? profile->ProfileName
                                                                                : std::string());
}

void LevelMenu::OnDestroy() {
    PlayerProfileMenuLinks::OnPlayerNameSelectEv.Unsubscribe(this, &LevelMenu::UpdateWelcomeText);
    PlayerProfileNewLinks::OnNewPlayer.Unsubscribe(this, &LevelMenu::ForcePlayButton);
    LangManager::OnChangeLanguageEv.Unsubscribe(this, &LevelMenu::OnLanguageChanged);
    UnsubscribePlayEntry();
    TMBaseMenu::OnDestroy();
}

// Opening ---------------------------------------------------------------------

void LevelMenu::OnMenuStart() {
    TMBaseMenu::OnMenuStart();
    TMUIManager* manager = TMUIManager::Instance();
    CEMenu* bonus = CEMenu::Instance();
    // There are three openings: an active CEMenu object leads to the map by way of "LM_Enter";
    // otherwise a missing manager or the state "MM" gives the title; any other state gives the map
    // at once. Dragging follows the face, off for the title and on for the map.
    if (bonus && bonus->GetObject().IsActive()) {
        if (Animator* animator = menuAnimator.Get())
            animator->Play("LM_Enter");
        SetDragging(true);
    } else if (!manager || manager->currentLMState == kTitleFace) {
        SetDragging(false);
        // The title's entry waits for the loading overlay to go; with none up, the
        // title simply stands.
        if (ShownOverlay())
            SubscribePlayEntry();
    } else {
        // A wait for the overlay left from an earlier opening on the title must end here, or
        // "Splash" would play over the map when the overlay goes.
        UnsubscribePlayEntry();
        if (Animator* animator = menuAnimator.Get())
            animator->Play(kMapFace);
        SetDragging(true);
    }

    if (PlayerProfile::Instance()->HasCurrentProfile() && PlayerProfile::Data()) {
        // The greeting and the collectibles are done before the select event is raised, so its
        // subscribers run after both.
        UpdateWelcomeText(PlayerProfile::Data()->ProfileName);
        otherscreens::InitializeCollectibles(playerMenu.Get());
        PlayerProfileMenuLinks::OnPlayerSelectEv.Raise();
    } else {
        UpdateWelcomeText({});
    }

    // The scene may finish loading after this screen is gone, so the callback holds a Ref and
    // looks the screen up again instead of keeping a raw pointer.
    Ref<LevelMenu> self(this);
    BaseSceneManager::Instance()->DoWhenSceneLoaded(
        kPersistentScene,
        [self] {
            if (LevelMenu* menu = self.Get())
                otherscreens::TakeConfirmation(menu->confirmationMenu);
        },
        true);

    if (AchievementManager* achievements = AchievementManager::InstanceIfAny()) {
        if (Object* mark = _trophyNotification.Get())
            mark->SetActive(achievements->GetTrohpyNotification());
        // The counter text is written even at 0; only the mark's visibility depends on the count.
        // With 3 unseen achievements the mark is on and the text reads "3".
        int unseen = achievements->GetUnseenAchievementsCount();
        if (Object* mark = _achievementNotification.Get())
            mark->SetActive(unseen > 0);
        if (Text* count = _achievementCount.Get())
            count->SetText(std::to_string(unseen));
    }
    Show(0);
}

void LevelMenu::OnShowStart() {
    TMBaseMenu::OnShowStart();
    // The queue of new levels is emptied before InitButtons, because a build started there fills
    // it again. If the profile is unchanged no build follows and the queue stays empty, so levels
    // already popped in are not repeated.
    _levelsToAnimate.clear();
    if (!PlayerProfile::Instance()->HasCurrentProfile())
        AskForProfile();
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects(&GetObject());
    InitButtons();
}

// Comparing the pointers is what limits the build to one per profile: the same data object means
// the buttons are already decided. Without a profile both sides can be null, which counts as equal
// too.
void LevelMenu::InitButtons() {
    std::shared_ptr<TMPlayerData> current = TMPlayerData::Current();
    if (_playerData == current) {
        // Nothing to build: the overlay that waited for the build goes now.
        HideOverlay();
        return;
    }
    _playerData = std::move(current);
    CheckUnlockedChapters();
    // A build for the previous profile may still be part-way through its frames. It has to stop
    // first, or two coroutines would write _lastLevel and _levelsToAnimate in turns.
    StopRoutine(_initRoutine);
    _initRoutine = StartRoutine(InitCoroutine());
}

// A std::exception from the save is logged and goes no further, so ShowButtons still runs and the
// screen stays usable. With TMStatics::debug set, neither the save nor ShowButtons happens.
void LevelMenu::OnShowComplete() {
    if (TMStatics::debug)
        return;
    try {
        PlayerProfile::Instance()->SaveProfile();
    } catch (const std::exception& error) {
        Log::Warning("LevelMenu: the profile could not be saved: {}", error.what());
    }
    ShowButtons();
}

// The base class's OnShowStart is called by name: this class's own version would empty the pop-in
// queue and start the profile check again. Clearing _changingState lets the handlers that test it
// react once more.
void LevelMenu::ShowButtons() {
    for (const Ref<Button>& button : {achiButton, trophyButton, menuButton}) {
        if (Button* live = button.Get())
            live->GetObject().SetActive(true);
    }
    TMBaseMenu::OnShowStart();
    _changingState = false;
}

// The unlock rule -------------------------------------------------------------

void LevelMenu::DecideButton(LevelButton& button, LevelButton*& lastActivated) {
    button.Init();
    const std::string& name = button.GetObject().Name();
    const LevelInfoData* info = BalanceSheet::Instance()->LevelInfo(name);
    if (!info)
        Log::Warning("LevelMenu: the Scene table has no row '{}'; the level stays locked", name);
    // The facts are gathered in two steps, first for the button itself, then from the level that
    // unlocks it when UnlockerOf finds one. Decide judges them together.
    maprules::UnlockFacts facts = OwnUnlockFacts(button, info, _playerData.get());
    if (const LevelButton* unlocker = UnlockerOf(GetWorld(), info))
        AddUnlocker(facts, *unlocker, _playerData.get());
    switch (maprules::Decide(facts)) {
        case maprules::Unlock::New:
            // A new level is marked locked for now and only queued; its turn comes in
            // PopInNewLevels, after the whole build.
            _levelsToAnimate.emplace_back(&button);
            button.SetIsUnlocked(false);
            OnButtonDecided(button, maprules::Unlock::New, facts.rule);
            break;
        case maprules::Unlock::Open:
            button.SetIsUnlocked(true);
            // Only a level opened through a rule counts here, and later ones replace earlier ones.
            // A challenge may become _lastLevel, the fallback for the scroll, but not
            // lastActivated, the candidate for the highlight. If 1_1, 1_2 and then a challenge
            // open by rule, _lastLevel is the challenge and lastActivated is 1_2.
            if (!facts.rule.empty()) {
                _lastLevel = Ref<LevelButton>(&button);
                if (!button.IsChallenge())
                    lastActivated = &button;
            }
            OnButtonDecided(button, maprules::Unlock::Open, facts.rule);
            break;
        case maprules::Unlock::Locked:
            button.SetIsUnlocked(false);
            break;
    }
}

Routine LevelMenu::InitCoroutine() {
    Ref<LevelButton> lastActivated;
    _lastLevel.Reset();
    // The loop walks a copy, since levelButtons could change during the frames the build waits. A
    // skipped entry costs no frame: of 30 entries with 2 null ones, 28 take a frame each.
    std::vector<Ref<LevelButton>> buttons = levelButtons;
    for (const Ref<LevelButton>& entry : buttons) {
        if (SkipsButton(entry.Get()))
            continue;
        NextFrame frame;
        co_await frame;
        // The button is looked up again after the wait, as it may have gone in the meantime. For
        // the same reason lastActivated is kept as a Ref between frames and is a raw pointer only
        // around the DecideButton call.
        if (LevelButton* button = entry.Get()) {
            LevelButton* last = lastActivated.Get();
            DecideButton(*button, last);
            lastActivated = Ref<LevelButton>(last);
        }
    }
    FinishBuild(lastActivated.Get());
}

void LevelMenu::FinishBuild(LevelButton* lastActivated) {
    // When the build found no level open by a rule, the map keeps its position.
    if (_lastLevel)
        ScrollTo(ChapterToShow(), false);
    // With new levels queued, the highlight is left to the pop-ins, so an older level does not
    // light up just before a new one takes over.
    if (_levelsToAnimate.empty() && lastActivated) {
        lastActivated->EnableHighlight(true);
        _highlightedIcon = Ref<LevelButton>(lastActivated);
    }
    if (_playerData)
        _playerData->wasLastLevelAnimated = true;
    // ForcePlayButton sets this flag a frame before it calls OnNewProfile, so a build that ends in
    // between leaves the overlay up.
    if (!_firstTimePlay)
        HideOverlay();
    After(
        kPopInDelay, [this] { PopInNewLevels(); }, TimeKind::Real);
}

// Levels come in list order and each regular one replaces _highlightedIcon, so the last regular
// one stays. Challenges pop in without touching the highlight and without particles.
void LevelMenu::PopInNewLevels() {
    std::vector<Ref<LevelButton>> fresh = _levelsToAnimate;
    for (const Ref<LevelButton>& entry : fresh) {
        LevelButton* button = entry.Get();
        if (!button)
            continue;
        button->PopIn();
        if (!button->IsChallenge()) {
            _highlightedIcon = entry;
            ShowUnlockParticles(button);
        }
    }
}

// The level stored in the profile comes first, then the last one the build found open by a rule,
// then chapter 1.
int LevelMenu::ChapterToShow() const {
    if (_playerData && !_playerData->lastLevel.empty())
        return maprules::ChapterOf(_playerData->lastLevel);
    LevelButton* last = _lastLevel.Get();
    return last ? maprules::ChapterOf(last->GetObject().Name()) : 1;
}

void LevelMenu::CheckUnlockedChapters() {
    for (const Ref<LevelButton>& entry : levelButtons) {
        if (LevelButton* button = entry.Get())
            if (Object* lock = button->Locked_anim.Get())
                lock->SetActive(false);
    }
}

LevelButton* LevelMenu::HighlightedIcon() const {
    return _highlightedIcon.Get();
}

// The old icon is switched off before the new one is switched on, so passing the icon that is
// already highlighted leaves it lit. Null only clears the highlight.
void LevelMenu::SetHighlightedIcon(LevelButton* icon) {
    if (LevelButton* previous = _highlightedIcon.Get())
        previous->EnableHighlight(false);
    _highlightedIcon = Ref<LevelButton>(icon);
    if (icon)
        icon->EnableHighlight(true);
}

// Starting a level ------------------------------------------------------------

void LevelMenu::OnLevelBtn(Object* level) {
    Button* button = level ? level->GetComponent<Button>() : nullptr;
    if (!button || !button->IsInteractable())
        return;
    SetHighlightedIcon(level->GetComponent<LevelButton>());
    // The level and its timeline are static and are set before the event goes out, so whatever
    // reacts to "OnLevelBtn" finds them in place.
    TMInitManager::currentLevel = level->Name();
    TMInitManager::choosenTimeline = maprules::TimelineFor(level->Name());
    SendMenuEvent("OnLevelBtn");
}

// Scrolling -------------------------------------------------------------------

void LevelMenu::ScrollTo(int chapter, bool animate) {
    // Chapter 1 sits at 0 and each later one a page further left: chapter 3 gives (1 - 3) * 2048 =
    // -4096.
    float target = float(1 - chapter) * kChapterWidth;
    RectTransform* content = scrollRect ? scrollRect->Content() : nullptr;
    if (!content)
        return;
    // A scroll still running would keep writing its own values over the new position, so it is
    // stopped before either branch.
    Tween::Stop(_scrollTween);
    if (!animate) {
        SetScrollPosition(target);
        return;
    }
    Ref<LevelMenu> self(this);
    // The tween starts from the content's present left offset, so a scroll that interrupts another
    // goes on from where the map stands.
    _scrollTween = Tween::Value(GetObject(), content->OffsetMin().x, target,
                                [self](float value) {
                                    if (LevelMenu* menu = self.Get())
                                        menu->SetScrollPosition(value);
                                },
                                {.duration = kScrollSeconds, .ease = Ease::InOutCubic});
}

// The content's own width is passed back in, so the map moves without being resized. A negative
// value shifts it left past the parent's edge.
void LevelMenu::SetScrollPosition(float value) {
    RectTransform* content = scrollRect ? scrollRect->Content() : nullptr;
    if (content)
        content->SetInsetAndSizeFromParentEdge(RectEdge::Left, value, content->Size().x);
}

void LevelMenu::SetDragging(bool on) {
    if (ScrollArea* area = scrollRect.Get())
        area->SetHorizontal(on);
}

// The title -------------------------------------------------------------------

void LevelMenu::OnPlayButton() {
    if (_changingState)
        return;
    std::shared_ptr<TMPlayerData> profile = TMPlayerData::Current();
    if (!PlayerProfile::Instance()->HasCurrentProfile() || !profile) {
        AskForProfile();
        return;
    }
    // No star on level 1 of chapter 1 means the map is passed over: neither the stored face nor
    // the animation changes. A single star is enough to reach the map.
    if ((*profile)[1][1].stars == 0) {
        ForcePlayButton();
        return;
    }
    UnsubscribePlayEntry();
    // The stored face changes even when there is no animator, so the next opening of the screen
    // starts on the map.
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->currentLMState = kMapFace;
    if (Animator* animator = menuAnimator.Get()) {
        animator->Play("MM_LM");
        UserInputBlocker(float(animator->ClipLength("MM_LM")), false);
    }
    OnLevelMenuEnter.Raise();
}

// The wait needs an active component to run on, so the UI manager takes over when this screen is
// inactive. The Ref covers the case that the screen goes away within the frame.
void LevelMenu::ForcePlayButton() {
    _firstTimePlay = true;
    Ref<LevelMenu> self(this);
    Component* host = IsActiveAndEnabled() ? static_cast<Component*>(this) : BaseUIManager::InstanceIfAny();
    Utils::WaitFrame(host, [self] {
        if (LevelMenu* menu = self.Get())
            menu->OnNewProfile();
    });
}

void LevelMenu::UpdateWelcomeText(const std::string& profileName) {
    if (Text* text = welcomeText.Get())
        text->SetText(WelcomeLine(profileName));
}

void LevelMenu::AskForProfile() {
    otherscreens::PrepareNewProfile(playerMenu.Get());
    // The overlay that brought the machine to the map would wait for a map that is not
    // built without a player, and cover the question.
    HideOverlay();
    SendMenuEvent("OnNoProfile");
}

// Buttons ---------------------------------------------------------------------

void LevelMenu::OnAchiButton() {
    if (!achiButton || !achiButton->IsInteractable())
        return;
    // The unload is registered before the event is sent, so it is in place when the overlay
    // appears. The lambda captures nothing and so does not depend on this screen still existing.
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->OnOverlayShow([] { BaseSceneManager::Instance()->UnloadLevel(kMenuScene); });
    SendMenuEvent(EventOf(achiButton));
}

void LevelMenu::OnTrophyButton() {
    if (!trophyButton || !trophyButton->IsInteractable())
        return;
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->OnOverlayShow([] { BaseSceneManager::Instance()->UnloadLevel(kMenuScene); });
    SendMenuEvent(EventOf(trophyButton));
}

// The reverse of OnPlayButton: it stores the title as the current face, plays the way back and
// passes the clip's own length to the input block, so a retimed animation needs no change here.
void LevelMenu::OnMenuButton() {
    if (!menuButton || !menuButton->IsInteractable() || _changingState)
        return;
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->currentLMState = kTitleFace;
    if (Animator* animator = menuAnimator.Get()) {
        animator->Play("LM_MM");
        UserInputBlocker(float(animator->ClipLength("LM_MM")), false);
    }
    SetDragging(false);
    OnMainMenuEnter.Raise();
}

void LevelMenu::OnProfileButton() {
    if (!_changingState)
        SendMenuEvent(EventOf(profileButton));
}

void LevelMenu::OnSettingsButton() {
    if (_changingState)
        return;
    // The flag is static and keeps its value between screens, so it is written on each press,
    // before the event.
    SettingsMenuLinks::fromLevel = false;
    SendMenuEvent(EventOf(settingsButton));
}

void LevelMenu::OnPauseButton() {
    if (_changingState)
        return;
    PauseMenuLinks::fromLevelMenu = true;
    SendMenuEvent("OnPauseBtn");
}

void LevelMenu::OnHowToPlayButton() {
    if (_changingState)
        return;
    ScrollingMenuLinks::fromLevel = false;
    HowToPlayLinks::fromLevel = false;
    SendMenuEvent("OnHowToPlayBtn");
}

void LevelMenu::OnLangButton() {
    if (!_changingState)
        SendMenuEvent("OnLangBtn");
}

void LevelMenu::OnExitButton() {
    otherscreens::Exit(confirmationMenu, *this, exitBtn);
}

// Second half of the exit that OnExitButton starts. Yes completes it with the same exitBtn, while
// OnNoButton clears the manager's exitState.
void LevelMenu::OnYesButton() {
    TMBaseMenu::OnYesButton();
    otherscreens::ExitConfirmed(*this, exitBtn);
}

void LevelMenu::OnNoButton() {
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->exitState = false;
    TMBaseMenu::OnNoButton();
}

void LevelMenu::ButtonAnimate(LevelButton* button) {
    if (button)
        button->AnimateLock();
}

void LevelMenu::ButtonAnimateObject(Object* button) {
    ButtonAnimate(button ? button->GetComponent<LevelButton>() : nullptr);
}

// An empty template, a missing loader or a failed instantiation ends quietly with no effect shown.
// The effect becomes a child of the icon's object, so its offset of 75 downwards is relative to
// the button.
void LevelMenu::ShowUnlockParticles(LevelButton* icon) {
    if (!icon || unlockedParticles.empty())
        return;
    auto* loader = GetWorld().GetService<SceneLoader>();
    Object* effect = loader ? loader->Instantiate(unlockedParticles, &icon->GetObject()) : nullptr;
    if (!effect)
        return;
    if (auto* rect = effect->GetComponent<RectTransform>())
        rect->SetAnchoredPosition({0, -kParticlesBelow});
    else
        effect->SetLocalPosition(Vec2(0, -kParticlesBelow));
    effect->SetLocalScale(Vec2(1));
    if (auto* particles = effect->GetComponentInChildren<ParticleSystem>())
        particles->Play();
}

// The loading overlay and the title's entry -----------------------------------

BaseMenu* LevelMenu::ShownOverlay() {
    Overlay* overlay = Overlay::Instance();
    // An overlay that is active but already hidden counts as absent; otherwise OnMenuStart could
    // wait for a hide that is already over.
    return overlay && overlay->IsActiveAndEnabled() && !overlay->IsHidden() ? overlay : nullptr;
}

void LevelMenu::HideOverlay() {
    // Only the overlay that brought the menu machine here waits for the map; one that
    // covers the way into a level (Play pressed during the build) is left alone.
    TMUIManager* manager = TMUIManager::Instance();
    StateMachine* machine = manager ? manager->fsm.Get() : nullptr;
    // Without a manager or a machine there is no state to compare, and the overlay is hidden all
    // the same.
    if (machine && machine->ActiveStateName() != kMenuState)
        return;
    if (BaseMenu* overlay = ShownOverlay())
        overlay->Hide(0);
}

void LevelMenu::PlayEntry() {
    UnsubscribePlayEntry();
    if (Animator* animator = menuAnimator.Get())
        animator->Play("Splash");
}

// The flag allows one subscription at a time, so OnMenuStart may run again while an entry is still
// pending without PlayEntry being registered twice.
void LevelMenu::SubscribePlayEntry() {
    if (_playEntrySubscribed)
        return;
    OverlayLinks::HideCompleted.Subscribe(this, &LevelMenu::PlayEntry);
    _playEntrySubscribed = true;
}

// May be called at any time: OnMenuStart, OnPlayButton, PlayEntry and OnDestroy do so without
// knowing whether a subscription exists.
void LevelMenu::UnsubscribePlayEntry() {
    if (!_playEntrySubscribed)
        return;
    OverlayLinks::HideCompleted.Unsubscribe(this, &LevelMenu::PlayEntry);
    _playEntrySubscribed = false;
}

}  // namespace nk
