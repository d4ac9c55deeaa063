/*
 * Runs the bonus map screen: its opening, the choice of which level buttons are open, the start of
 * a level, and the way out to galleries, rooms, title or main map. OnMenuStart does what needs no
 * other scene; OnGUILoaded follows once the menu scene is loaded and ends in InitButtons, where
 * DecideButton judges the buttons and a timer pops in the new ones. Exits and extras refuse
 * presses while the shared flag _changingState is up, and report through menu events. EnterRoom
 * sets the static fromLevel, which makes the next opening show the window standing.
 */
#include "ui/galleries/bonus/NelkaCEMenu.h"

#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMInitManager.h"
#include "level/core/CEManager.h"
#include "profile/AchievementManager.h"
#include "profile/TMPlayerData.h"
#include "ui/maps/LevelButton.h"
#include "ui/maps/LevelMenu.h"
#include "ui/menus/TMUIManager.h"

#include <algorithm>

namespace nk {
namespace {

constexpr const char* kWindowShown = "WindowShown";

}  // namespace

void NelkaCEMenu::Describe(Schema<NelkaCEMenu>& schema) {
    schema.Field("_levelButtons", &NelkaCEMenu::_levelButtons)
        .Field("_backButton", &NelkaCEMenu::_backButton)
        .Field("_achievementNotification", &NelkaCEMenu::_achievementNotification)
        .Field("_achievementCount", &NelkaCEMenu::_achievementCount)
        .Field("_trophyNotification", &NelkaCEMenu::_trophyNotification)
        .Field("_particles", &NelkaCEMenu::_particles)
        .Field("LevelUnlockTextField", &NelkaCEMenu::LevelUnlockTextField)
        .Field("conceptButton", &NelkaCEMenu::conceptButton)
        .Field("achiButton", &NelkaCEMenu::achiButton)
        .Field("trophyButton", &NelkaCEMenu::trophyButton)
        .Field("menuButton", &NelkaCEMenu::menuButton)
        .Field("seButton", &NelkaCEMenu::seButton);
    // The name "ButtonAnimate" leads to ButtonAnimateObject, which takes a plain object and finds
    // the LevelButton on it.
    schema.Handler("OnConceptBtn", &NelkaCEMenu::OnConceptBtn)
        .Handler("OnWallpaperBtn", &NelkaCEMenu::OnWallpaperBtn)
        .Handler("OnAchiBtn", &NelkaCEMenu::OnAchiBtn)
        .Handler("OnTrophyBtn", &NelkaCEMenu::OnTrophyBtn)
        .Handler("OnCloseBtn", &NelkaCEMenu::OnCloseBtn)
        .Handler("OnSEButton", &NelkaCEMenu::OnSEButton)
        .Handler("StopParticles", &NelkaCEMenu::StopParticles)
        .Handler("ParticleFade", &NelkaCEMenu::ParticleFade)
        .Handler("ButtonAnimate", &NelkaCEMenu::ButtonAnimateObject);
}

TimelineType NelkaCEMenu::TimelineFor(std::string_view levelName) {
    // The comparison is strict: level 12 gives Intro, level 13 gives Gameplay.
    return maprules::LevelNumberOf(levelName) < kFirstGameplayLevel ? TimelineType::Intro
                                                                    : TimelineType::Gameplay;
}

void NelkaCEMenu::OnCreate() {
    CEMenu::OnCreate();
    // Makes the particles transparent from creation, so they do not show before OnMenuStart begins
    // their fade.
    ParticleFade(0);
}

void NelkaCEMenu::OnUpdate() {
    CEMenu::OnUpdate();
    // While a level's information is over the map, Escape is that window's.
    if (!_fromLevelInfo && EscapeFor(kStateName))
        OnCloseBtn();
}

// Opening ---------------------------------------------------------------------

void NelkaCEMenu::OnMenuStart() {
    CEMenu::OnMenuStart();
    ParticleFade(0);
    // Ends tweens still running on this object, such as a StopParticles fade-out, which would
    // write the same alpha as the fade-in below.
    Tween::StopAll(GetObject());
    // The callbacks hold this handle and ask it for the menu each time, so one that runs after the
    // menu is gone does nothing.
    Ref<NelkaCEMenu> self(this);
    _particleTween = Tween::Value(GetObject(), 0, kParticleFull,
                                  [self](float value) {
                                      if (NelkaCEMenu* menu = self.Get())
                                          menu->ParticleFade(value);
                                  },
                                  {.duration = kParticleFade, .time = TimeKind::Real});
    // This tint is separate from the material tint that ParticleFade writes, so the fade does not
    // change it.
    if (ParticleSystem* particles = _particles.Get())
        particles->tint = Color::White();

    // The flag and the instance are set before the wait for the menu scene, so both hold by the
    // time OnGUILoaded runs. OnComplete resets both.
    CEManager::inCEContent = true;
    SetInstance(this);

    BaseSceneManager::Instance()->DoWhenSceneLoaded(
        kMenuScene,
        [self] {
            NelkaCEMenu* menu = self.Get();
            if (!menu)
                return;
            // Comes first, so that the state played below replaces the entrance that Show(1) may
            // have begun.
            menu->OnGUILoaded();
            if (fromLevel) {
                // Back from a bonus level or a room: the window stands, without its entrance.
                fromLevel = false;
                if (Animator* animator = menu->windowAnimationController.Get())
                    animator->Play(kWindowShown);
            }
        },
        true);
    // The badges need nothing from the menu scene, so they are filled without waiting for it.
    ShowBadges();
}

void NelkaCEMenu::OnGUILoaded() {
    // The flag skips one show only: it is cleared right after, and the next opening shows the
    // window again.
    if (!_fromLevelInfo)
        Show(1);
    _fromLevelInfo = false;
    if (LevelMenu* map = LevelMap()) {
        // The map behind re-reads its buttons. Its show start raises the shared input
        // flag for a show that never completes here: with no block running it is lowered again.
        map->OnShowStart();
        if (AnimatingMenus.empty())
            _changingState = false;
    }
    // The qualified call runs only the base's start. The override would ask for the menu scene
    // again and lead back here.
    CEMenu::OnMenuStart();
    // Follows the map's refresh because DecideButton may read a button of that map as the unlocker
    // of a bonus level.
    InitButtons();
}

void NelkaCEMenu::ShowBadges() {
    AchievementManager* achievements = AchievementManager::InstanceIfAny();
    // Without an achievement manager the badges keep whatever state they already have.
    if (!achievements)
        return;
    int unseen = achievements->GetUnseenAchievementsCount();
    if (Object* badge = _achievementNotification.Get())
        badge->SetActive(unseen > 0);
    if (Text* count = _achievementCount.Get())
        count->SetText(std::to_string(unseen));
    if (Object* badge = _trophyNotification.Get())
        badge->SetActive(achievements->GetTrohpyNotification());
}

// The unlock rule -------------------------------------------------------------

void NelkaCEMenu::InitButtons() {
    // Fetched anew for each pass, so the buttons are judged against the profile that is current
    // now; the shared pointer keeps it alive between passes.
    _playerData = TMPlayerData::Current();
    _levelsToAnimate.clear();
    // The loop walks a copy, so a change to _levelButtons during a button's set-up cannot
    // invalidate it.
    std::vector<Ref<LevelButton>> buttons = _levelButtons;
    // List order matters: with each button placed after its unlocker, the unlocker has already
    // been set up in this pass when its facts are read.
    for (const Ref<LevelButton>& entry : buttons) {
        if (LevelButton* button = entry.Get())
            DecideButton(*button);
    }
    // A second set-up within the three seconds replaces the pending timer, so there is one pop-in,
    // counted from the later call.
    if (_popIn)
        CancelTimer(_popIn);
    _popIn = After(
        kPopInDelay,
        [this] {
            // The timer has fired, so its id is dropped and the next InitButtons does not try to
            // cancel it.
            _popIn = 0;
            std::vector<Ref<LevelButton>> fresh = _levelsToAnimate;
            for (const Ref<LevelButton>& entry : fresh) {
                if (LevelButton* button = entry.Get())
                    button->PopIn();
            }
        },
        TimeKind::Real);
}

// Collects the facts from the button, its table row and the profile, adds those of the unlocking
// level if there is one, and leaves the verdict to maprules::Decide.
void NelkaCEMenu::DecideButton(LevelButton& button) {
    button.Init();
    if (Object* lock = button.Locked_anim.Get())
        lock->SetActive(false);
    const std::string name = button.GetObject().Name();
    const LevelInfoData* info = BalanceSheet::Instance()->LevelInfo(name);
    // A missing row is logged but does not end the method: the null row goes on into the helpers
    // and a decision is still made.
    if (!info)
        Log::Warning("CEMenu: the Scene table has no row '{}'; the level stays locked", name);
    maprules::UnlockFacts facts = OwnUnlockFacts(button, info, _playerData.get());
    if (LevelButton* unlocker = UnlockerOf(GetWorld(), info)) {
        bool ours = std::any_of(_levelButtons.begin(), _levelButtons.end(),
                                [unlocker](const Ref<LevelButton>& at) { return at.Get() == unlocker; });
        // A button of the map behind may not have been built yet (the map builds one
        // a frame): its record is read now, and a level done counts as open.
        if (!ours && !unlocker->LevelData())
            unlocker->Init();
        // Must precede the next line, which builds on these facts. A completed level of the map
        // behind that is not marked open gives false || (true && true) and counts as open; a bonus
        // level in the same state does not.
        AddUnlocker(facts, *unlocker, _playerData.get());
        facts.unlockerOpen = facts.unlockerOpen || (!ours && facts.unlockerCompleted);
    }
    switch (maprules::Decide(facts)) {
        case maprules::Unlock::New:
            // The button is set locked for now and listed, so that the timer in InitButtons calls
            // PopIn on it.
            _levelsToAnimate.emplace_back(&button);
            button.SetIsUnlocked(false);
            ShowUnlockDescription(facts.rule);
            break;
        case maprules::Unlock::Open:
            button.SetIsUnlocked(true);
            // Each open level with a rule and a text overwrites the line before it, so the last
            // one in list order stays on screen.
            if (!facts.rule.empty())
                ShowUnlockDescription(name);
            break;
        case maprules::Unlock::Locked:
            button.SetIsUnlocked(false);
            break;
    }
}

void NelkaCEMenu::ShowUnlockDescription(std::string_view level) {
    LangManager* language = LangManager::InstanceIfAny();
    if (!language)
        return;
    std::optional<std::string> text = language->GetTextOrNull(std::string(kTextPrefix) + std::string(level));
    // With no text for the key, the field and the remembered line both stay as they were.
    if (!text)
        return;
    // Stored before the field is looked up, so the line is remembered even when there is no field
    // to show it.
    _lastLevelUnlockedText = *text;
    if (Text* field = LevelUnlockTextField.Get())
        field->SetText(*text);
}

// A level ---------------------------------------------------------------------

void NelkaCEMenu::OnLevelBtn(Object& levelButton) {
    // Only a press that opens the level's information puts it over the map: a locked
    // level's press must leave Escape and the next opening's show alone.
    if (StartLevel(levelButton))
        _fromLevelInfo = true;
}

bool NelkaCEMenu::StartLevel(Object& levelButton) {
    Button* button = levelButton.GetComponent<Button>();
    if (!button || !button->IsInteractable())
        return false;
    // Level and timeline are set before the event goes out, so whoever answers "OnLevelBtn" finds
    // both in place.
    TMInitManager::currentLevel = levelButton.Name();
    TMInitManager::choosenTimeline = TimelineFor(levelButton.Name());
    SendMenuEvent("OnLevelBtn");
    return true;
}

// The exits -------------------------------------------------------------------

void NelkaCEMenu::OnExitButton() {
    OnCloseBtn();
}

void NelkaCEMenu::OnCloseBtn() {
    // Escape and OnExitButton come through here too, so they are refused as well while menuButton
    // is missing or not interactable.
    if (!Interactable(menuButton) || _changingState)
        return;
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->currentLMState = LevelMenu::kTitleFace;
    // This exit calls OnComplete straight away instead of waiting for the hide to end; the scene
    // itself stays until the delayed unload.
    OnHideStart();
    OnComplete();
}

void NelkaCEMenu::OnHideStart() {
    CEMenu::OnHideStart();
}

void NelkaCEMenu::OnComplete() {
    CEManager::inCEContent = false;
    SetInstance(nullptr);
    SendMenuEvent("OnComplete");
    if (LevelMenu* map = LevelMap())
        if (Animator* animator = map->menuAnimator.Get())
            animator->Play("Splash");
    UnloadLater(kUnloadAfterTitle, {kSceneName});
}

void NelkaCEMenu::OnSEButton() {
    if (!Interactable(seButton) || _changingState)
        return;
    // The main map is where the player goes on from: a later return lands there too.
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->currentLMState = LevelMenu::kMapFace;
    // Hides and sends the event itself instead of calling OnComplete, which would play "Splash" on
    // the map where "LM_Enter" is wanted.
    Hide(1);
    SendMenuEvent("OnComplete");
    CEManager::inCEContent = false;
    if (LevelMenu* map = LevelMenu::Instance<LevelMenu>())
        if (Animator* animator = map->menuAnimator.Get())
            animator->Play("LM_Enter");
    UnloadLater(kUnloadAfterMap, {kSceneName});
}

void NelkaCEMenu::UnloadLater(double delay, std::vector<std::string> scenes) {
    TMUIManager* manager = TMUIManager::Instance();
    if (!manager)
        return;
    // The timer belongs to the menu manager because this menu lives in the scene being unloaded
    // and its own timer could go with it. The list is moved into the callback so that it outlives
    // this call.
    manager->After(
        delay,
        [scenes = std::move(scenes)] {
            if (BaseSceneManager* loader = BaseSceneManager::InstanceIfAny())
                for (const std::string& scene : scenes)
                    loader->UnloadLevel(scene);
        },
        TimeKind::Real);
}

// The extras ------------------------------------------------------------------

void NelkaCEMenu::OnConceptBtn() {
    if (!Interactable(conceptButton) || _changingState)
        return;
    SendMenuEvent("OnConceptBtn");
    Hide(2);
}

void NelkaCEMenu::OnWallpaperBtn() {
    // There is no button field to test for the wallpapers, so the changing flag is the only guard.
    if (_changingState)
        return;
    SendMenuEvent("OnWallpaperBtn");
    Hide(2);
}

void NelkaCEMenu::OnAchiBtn() {
    EnterRoom(achiButton, "OnAchiBtn", "AchievementRoom");
}

void NelkaCEMenu::OnTrophyBtn() {
    EnterRoom(trophyButton, "OnTrophyBtn", "TrophyRoom");
}

void NelkaCEMenu::EnterRoom(const Ref<Button>& button, const char* event, const char* room) {
    if (!Interactable(button) || _changingState)
        return;
    // Raised before the event and not lowered in this method, so the exits and other extras refuse
    // presses while the room loads.
    _changingState = true;
    SendMenuEvent(event);
    fromLevel = true;
    // The room takes the place of both menu scenes once it stands; leaving it comes back
    // here through the loading overlay, which loads them again.
    BaseSceneManager::Instance()->DoWhenSceneLoaded(
        room,
        [] {
            // The callback captures nothing of this menu, since it unloads the very scene the menu
            // is in.
            if (BaseSceneManager* loader = BaseSceneManager::InstanceIfAny()) {
                loader->UnloadLevel(kMenuScene);
                loader->UnloadLevel(kSceneName);
            }
        },
        false);
}

// The scene's animations ------------------------------------------------------

void NelkaCEMenu::ParticleFade(float value) {
    // At full strength, 100, the alpha is 100 / 255, about 0.39. The tint goes to the material
    // copy these particles hold.
    if (ParticleSystem* particles = _particles.Get())
        particles->GetMaterialCopy().tintColor = Color::White().WithAlpha(value / 255.f);
}

void NelkaCEMenu::StopParticles() {
    // Stops a fade-in that is still running, so that two tweens do not write the alpha in turn.
    // The new fade begins at kParticleFull, not at the current alpha.
    Tween::Stop(_particleTween);
    Ref<NelkaCEMenu> self(this);
    _particleTween = Tween::Value(GetObject(), kParticleFull, 0,
                                  [self](float value) {
                                      if (NelkaCEMenu* menu = self.Get())
                                          menu->ParticleFade(value);
                                  },
                                  {.duration = kParticleFade, .time = TimeKind::Real});
}

void NelkaCEMenu::ButtonAnimate(LevelButton* button) {
    if (button)
        button->AnimateLock();
}

void NelkaCEMenu::ButtonAnimateObject(Object* button) {
    // A null object, or one without a LevelButton, becomes null here, and ButtonAnimate ignores
    // it.
    ButtonAnimate(button ? button->GetComponent<LevelButton>() : nullptr);
}

// Helpers ---------------------------------------------------------------------

bool NelkaCEMenu::Interactable(const Ref<Button>& button) {
    Button* live = button.Get();
    // An unset or destroyed button counts as not interactable, which turns its entry off.
    return live && live->IsInteractable();
}

LevelMenu* NelkaCEMenu::LevelMap() {
    TMUIManager* manager = TMUIManager::Instance();
    // Null without a menu manager or a loaded map, so callers check the result before use.
    return manager ? manager->GetMenu<LevelMenu>(kMenuScene) : nullptr;
}

}  // namespace nk
