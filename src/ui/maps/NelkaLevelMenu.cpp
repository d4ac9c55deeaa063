/*
 * Runs the map screen's drag, snapping and chapter visibility, and the tavern's small level menu.
 * While the drag is accepted, OnUpdate measures the content's speed and the marker distances,
 * maprules::Swipe decides, and ScrollTo starts a tween towards the chosen chapter.
 * _acceptUserInput and _scrolling pass control between drag and tween: starting a scroll switches
 * the drag watch off, and OnScrollFinished gives it back. _isShowOff holds chapter switching back
 * during the overview pan. Both menus hand a chosen level on through TMInitManager's static fields
 * and then send a menu event, so the fields must be set first.
 */
#include "ui/maps/NelkaLevelMenu.h"

#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/Animator.h"
#include "engine/motion/StateMachine.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/startup/NelkaInitManager.h"
#include "framework/startup/TMInitManager.h"
#include "framework/startup/TMStatics.h"
#include "profile/TMPlayerData.h"
#include "services/links/OVLinkData.h"
#include "ui/icons/IconManager.h"
#include "ui/maps/LevelButton.h"
#include "ui/menus/TMUIManager.h"

#include <cmath>

namespace nk {
namespace {

constexpr int kMapChapters = 6;
constexpr const char* kFirstScene = "01_louisiana_studio";
constexpr const char* kMenuScene = "GUI";
constexpr const char* kMenuState = "LevelMenu";
constexpr const char* kPersistentScene = "PersistentUI";
/// The studio's page on the social network, on the maker's site.
constexpr const char* kStudioPage = "link_facebook_nelka";

}  // namespace

void NelkaLevelMenu::Chapters::Describe(Schema<Chapters>& schema) {
    schema.Field("ChapterIndex", &Chapters::ChapterIndex).Field("ChapterContent", &Chapters::ChapterContent);
}

void NelkaLevelMenu::Describe(Schema<NelkaLevelMenu>& schema) {
    schema.Field("_positions", &NelkaLevelMenu::_positions)
        .Field("_minVelocity", &NelkaLevelMenu::_minVelocity)
        .Field("_maxVelocity", &NelkaLevelMenu::_maxVelocity)
        .Field("_imagesToTranslate", &NelkaLevelMenu::_imagesToTranslate)
        .Field("_CEContent", &NelkaLevelMenu::_CEContent)
        .Field("_eventSystem", &NelkaLevelMenu::_eventSystem)
        .Field("LevelUnlockTextField", &NelkaLevelMenu::LevelUnlockTextField)
        .Field("_FBLogInButton", &NelkaLevelMenu::_FBLogInButton)
        .Field("_FBLogOutButton", &NelkaLevelMenu::_FBLogOutButton)
        .Field("ChapterViewer", &NelkaLevelMenu::ChapterViewer)
        .Field("_mainMarker", &NelkaLevelMenu::_mainMarker)
        .Field("_markers", &NelkaLevelMenu::_markers);
    schema.Handler("OnCEButton", &NelkaLevelMenu::OnCEButton)
        .Handler("ChangeLevelText", &NelkaLevelMenu::ChangeLevelText)
        .Handler("OnScrollFinished", &NelkaLevelMenu::OnScrollFinished);
}

void NelkaLevelMenu::SetCurrentState(int chapter) {
    // The inner max keeps the upper bound at 1 when _positions is empty, since std::clamp needs
    // its bounds in order. With six positions, 0 becomes 1 and 9 becomes 6.
    _currentState = std::clamp(chapter, 1, std::max(1, int(_positions.size())));
}

int NelkaLevelMenu::ChapterCount() const {
    // The shorter list decides, so a drag is not offered a chapter that lacks a position or a
    // marker: six positions and five markers give 5.
    return std::max(1, std::min(int(_positions.size()), int(_markers.size())));
}

// Opening ---------------------------------------------------------------------

void NelkaLevelMenu::OnMenuStart() {
    if (Object* input = _eventSystem.Get()) {
        input->SetActive(false);
        input->SetActive(true);
    }
    if (IconManager* icons = IconManager::Instance()) {
        for (const Ref<UiImage>& image : _imagesToTranslate) {
            if (UiImage* live = image.Get())
                icons->LoadSprite(live, "i18n/" + live->GetObject().Name());
        }
    }
    for (const Ref<Object>& entry : _CEContent) {
        if (Object* live = entry.Get())
            live->SetActive(true);
    }
    for (const Ref<Object>& button : {_FBLogInButton, _FBLogOutButton}) {
        if (Object* live = button.Get())
            live->SetActive(false);
    }
    // The tavern's menu names its own scene for the level load; the map takes it back.
    TMInitManager::GUI_SCENE_NAME = kMenuScene;
    LevelMenu::OnMenuStart();
}

void NelkaLevelMenu::OnDestroy() {
    // The event was given a plain pointer to this menu, so a subscription still open has to end
    // before the menu does.
    if (_waitingForOverlay)
        OverlayLinks::HideCompleted.Unsubscribe(this, &NelkaLevelMenu::Overlay_HideCompleted);
    _waitingForOverlay = false;
    LevelMenu::OnDestroy();
}

// The build -------------------------------------------------------------------

bool NelkaLevelMenu::SkipsButton(const LevelButton* button) const {
    return !button || !button->GetObject().IsActive();
}

void NelkaLevelMenu::OnButtonDecided(LevelButton& button, maprules::Unlock decision, std::string_view rule) {
    // A New button shows the text of the level that unlocked it, named by its rule; an open
    // regular one shows its own. Each text found replaces the one before, so the last decided
    // button that has a text wins.
    if (decision == maprules::Unlock::New)
        ChangeLevelText(std::string(rule));
    else if (decision == maprules::Unlock::Open && !button.IsChallenge())
        ChangeLevelText(button.GetObject().Name());
}

void NelkaLevelMenu::FinishBuild(LevelButton* lastActivated) {
    Log::Info("LEVEL MENU: trying to find last level");
    if (_lastLevel) {
        Log::Info("LEVEL MENU: last level {}", _playerData ? _playerData->lastLevel : std::string());
        // The velocity of 1 plays no part: an unanimated scroll sets the position and returns
        // before a speed is worked out.
        ScrollTo(ChapterToShow(), false, 1);
    }
    if (_levelsToAnimate.empty() && lastActivated) {
        lastActivated->EnableHighlight(true);
        _highlightedIcon = Ref<LevelButton>(lastActivated);
    }
    if (_playerData)
        _playerData->wasLastLevelAnimated = true;
    HideOverlay();
    _acceptUserInput = true;
    // Starts the speed measurement from where the map now rests; otherwise the jump above would be
    // read as a very fast drag in the next OnUpdate.
    if (RectTransform* content = Content())
        _prevX = content->AnchoredPosition().x;
    // CurrentState() is read when the timer fires, not now, so a chapter scrolled to in the
    // meantime is the one kept.
    After(
        kPopInDelay,
        [this] {
            PopInNewLevels();
            HideChaptersWithException(CurrentState());
        },
        TimeKind::Real);
}

void NelkaLevelMenu::ChangeLevelText(const std::string& levelName) {
    LangManager* language = LangManager::InstanceIfAny();
    if (!language)
        return;
    std::string key = "gui_levelText" + levelName;
    std::optional<std::string> text = language->GetTextOrNull(key);
    // A level without a text leaves the earlier text and key in place.
    if (!text)
        return;
    _levelTextKey = std::move(key);
    _lastLevelUnlockedText = *text;
    if (Text* field = LevelUnlockTextField.Get())
        field->SetText(*text);
}

void NelkaLevelMenu::OnLanguageChanged() {
    LevelMenu::OnLanguageChanged();
    // The stored key is cut back to the level name, since ChangeLevelText puts the prefix on
    // again: "gui_levelText1_3" loses 13 characters and gives "1_3".
    if (!_levelTextKey.empty())
        ChangeLevelText(_levelTextKey.substr(std::string_view("gui_levelText").size()));
}

// Scrolling -------------------------------------------------------------------

RectTransform* NelkaLevelMenu::Content() const {
    return scrollRect ? scrollRect->Content() : nullptr;
}

// A chapter without a usable marker gives 0, so a scroll to it moves the content to x = 0.
float NelkaLevelMenu::MarkerX(int chapter) const {
    if (chapter < 1 || size_t(chapter) > _markers.size())
        return 0;
    Object* marker = _markers[size_t(chapter - 1)].Get();
    auto* rect = marker ? marker->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->AnchoredPosition().x : 0;
}

std::optional<float> NelkaLevelMenu::MarkerDistance(int chapter) const {
    if (chapter < 1 || size_t(chapter) > _markers.size() || !_mainMarker)
        return std::nullopt;
    Object* marker = _markers[size_t(chapter - 1)].Get();
    auto* rect = marker ? marker->GetComponent<RectTransform>() : nullptr;
    auto* rest = _mainMarker->GetComponent<RectTransform>();
    if (!rect || !rest)
        return std::nullopt;
    // Both centres are taken in canvas space, because the marker moves with the content and the
    // resting point does not, so their anchored positions cannot be compared directly.
    return glm::length(rect->CanvasRect().Center() - rest->CanvasRect().Center());
}

void NelkaLevelMenu::SetInertia(bool on) {
    if (ScrollArea* area = scrollRect.Get()) {
        area->SetInertia(on);
        if (!on)
            area->StopMovement();
    }
}

void NelkaLevelMenu::ScrollTo(int chapter, bool animate) {
    Log::Info("LEVEL MENU: Scroll to {}", chapter);
    Log::Info("LEVEL MENU: timescale {}", GetWorld().GetTime().timeScale);
    ScrollTo(chapter, animate, _maxVelocity);
}

void NelkaLevelMenu::ScrollTo(int chapter, bool animate, float velocity) {
    // Has to come before SetCurrentState: CurrentState() still names the chapter being left, which
    // is the one to hide.
    if (chapter >= 1 && chapter <= kMapChapters)
        ShowChapters(chapter, CurrentState(), animate);
    SetCurrentState(chapter);
    // The content moves opposite to the chapter: a marker at x = 4000 comes to rest with the
    // content at -4000.
    float target = -MarkerX(CurrentState());
    if (!animate) {
        SetScrollPosition(target);
        return;
    }
    RectTransform* content = Content();
    if (_scrolling || !content)
        return;
    SetInertia(false);
    _acceptUserInput = false;
    _scrolling = true;
    float from = content->AnchoredPosition().x;
    float speed = maprules::SnapSpeed(velocity, _minVelocity, _maxVelocity);
    // At 3000 units per second a way of 1500 units takes 0.5 s. A speed of 0, possible when both
    // bounds are 0, gives a duration of 0 instead of a division by zero.
    double duration = speed > 0 ? std::abs(target - from) / speed : 0;
    Ref<NelkaLevelMenu> self(this);
    _scrollTween = Tween::Value(GetObject(), from, target,
                                [self](float value) {
                                    if (NelkaLevelMenu* menu = self.Get())
                                        menu->SetScrollPosition(value);
                                },
                                {.duration = duration, .ease = Ease::OutCubic, .onComplete = [self] {
                                     if (NelkaLevelMenu* menu = self.Get())
                                         menu->OnScrollFinished();
                                 }});
}

void NelkaLevelMenu::SetScrollPosition(float value) {
    if (RectTransform* content = Content())
        content->SetAnchoredPosition({value, content->AnchoredPosition().y});
}

void NelkaLevelMenu::OnScrollFinished() {
    if (_isShowOff) {
        // Cleared first, because HideChaptersWithException returns at once while it is set.
        _isShowOff = false;
        HideChaptersWithException(1);
        Log::Info("IS SHOW OFF COMPLETE");
    }
    _acceptUserInput = true;
    // The tween has moved the content since _prevX was last taken; taking it anew keeps that way
    // from counting as drag speed.
    if (RectTransform* content = Content())
        _prevX = content->AnchoredPosition().x;
    SetInertia(true);
    _scrolling = false;
}

// Chapter visibility ----------------------------------------------------------

void NelkaLevelMenu::SetChapterActive(int chapter, bool active) {
    // The search goes on after a match, so several entries may share one ChapterIndex and are
    // switched together.
    for (const Chapters& entry : ChapterViewer) {
        if (entry.ChapterIndex != chapter)
            continue;
        for (const Ref<Object>& object : entry.ChapterContent) {
            if (Object* live = object.Get())
                live->SetActive(active);
        }
    }
}

void NelkaLevelMenu::ShowChapters(int chapterToShow, int chapterToHide, bool delayed) {
    if (_isShowOff)
        return;
    // Runs before the comparison below, so settling back on the same chapter still makes sure its
    // objects are active.
    SetChapterActive(chapterToShow, true);
    if (chapterToHide == chapterToShow)
        return;
    if (!delayed) {
        SetChapterActive(chapterToHide, false);
        return;
    }
    // Going from chapter 1 to 2 and back within a second would otherwise let the first timer hide
    // chapter 1 after the return.
    if (delayedHide)
        CancelTimer(delayedHide);
    delayedHide = 0;
    if (!GetObject().IsActive())
        return;
    delayedHide = After(
        kDelayedHide,
        [this, chapterToHide] {
            delayedHide = 0;
            SetChapterActive(chapterToHide, false);
        },
        TimeKind::Real);
}

void NelkaLevelMenu::HideChaptersWithException(int exception) {
    if (_isShowOff)
        return;
    for (const Chapters& entry : ChapterViewer) {
        if (entry.ChapterIndex != exception)
            SetChapterActive(entry.ChapterIndex, false);
    }
}

// The overview pan ------------------------------------------------------------

void NelkaLevelMenu::ShowOff() {
    float start = MarkerX(kMapChapters);
    float end = MarkerX(1);
    Log::Info("SHOWOFF");
    Log::Info("SHOWOFF Start pos {}", start);
    Log::Info("SHOWOFF End pos {}", end);
    // These flags are set before anything moves: _isShowOff makes ShowChapters and
    // HideChaptersWithException return at once, _scrolling lets an animated ScrollTo change the
    // resting chapter without starting a second tween, and _acceptUserInput keeps OnUpdate from
    // snapping.
    _isShowOff = true;
    _scrolling = true;
    _acceptUserInput = false;
    SetInertia(false);
    SetScrollPosition(-start);
    if (ShownOverlay()) {
        if (!_waitingForOverlay)
            OverlayLinks::HideCompleted.Subscribe(this, &NelkaLevelMenu::Overlay_HideCompleted);
        _waitingForOverlay = true;
        return;
    }
    ShowOffScroll();
}

void NelkaLevelMenu::Overlay_HideCompleted() {
    // Ends the subscription first, so that a later overlay does not start the pan again.
    OverlayLinks::HideCompleted.Unsubscribe(this, &NelkaLevelMenu::Overlay_HideCompleted);
    _waitingForOverlay = false;
    ShowOffScroll();
}

void NelkaLevelMenu::ShowOffScroll() {
    Ref<NelkaLevelMenu> self(this);
    // A tween left from an earlier scroll would write the same content position, so it is stopped
    // before the pan takes over.
    Tween::Stop(_scrollTween);
    _scrollTween = Tween::Value(GetObject(), -MarkerX(kMapChapters), -MarkerX(1),
                                [self](float value) {
                                    if (NelkaLevelMenu* menu = self.Get())
                                        menu->SetScrollPosition(value);
                                },
                                {.duration = kShowOffSeconds, .ease = Ease::InOutCubic, .onComplete = [self] {
                                     if (NelkaLevelMenu* menu = self.Get())
                                         menu->OnScrollFinished();
                                 }});
}

// Each frame ------------------------------------------------------------------

void NelkaLevelMenu::OnUpdate() {
    TMBaseMenu::OnUpdate();
    TMUIManager* manager = TMUIManager::Instance();
    // Handled ahead of the input check below, so Escape works during a scroll too. On the map face
    // it acts as the menu button, in any other state as exit.
    if (manager && EscapeFor(kMenuState)) {
        if (manager->currentLMState == kMapFace)
            OnMenuButton();
        else
            OnExitButton();
    }
    if (!_acceptUserInput)
        return;
    RectTransform* content = Content();
    if (!content)
        return;
    float x = content->AnchoredPosition().x;
    float frameTime = float(GetWorld().GetTime().deltaTime);
    // A frame of zero length counts as standing still, which avoids a division by zero. A move of
    // 40 units in 0.02 s is 2000 units per second.
    float speed = frameTime > 0 ? std::abs(x - _prevX) / frameTime : 0;
    _prevX = x;
    maprules::SwipeFacts facts;
    facts.current = CurrentState();
    facts.chapters = ChapterCount();
    // A current marker that cannot be measured counts as distance 0: no neighbour can be nearer
    // and the settling distance is not reached, so the map stays put.
    facts.toCurrent = MarkerDistance(facts.current).value_or(0);
    facts.toPrevious = MarkerDistance(facts.current - 1);
    facts.toNext = MarkerDistance(facts.current + 1);
    facts.speed = speed;
    facts.frameTime = frameTime;
    facts.slowFor = _timer;
    facts.minVelocity = _minVelocity;
    maprules::SwipeStep step = maprules::Swipe(facts);
    _timer = step.slowFor;
    if (step.snapTo)
        ScrollTo(*step.snapTo, true, speed);
}

// The title -------------------------------------------------------------------

void NelkaLevelMenu::OnPlayButton() {
    LevelMenu::OnPlayButton();
    SetDragging(true);
}

void NelkaLevelMenu::OnNewProfile() {
    // The choices are stored before the event goes out, so whatever answers it finds the level,
    // scene and mode in place.
    TMInitManager::choosenTimeline = TimelineType::Intro;
    TMInitManager::currentLevel = kFirstLevel;
    TMInitManager::currentScene = kFirstScene;
    TMInitManager::isShopInMenuMode = false;
    TMInitManager::isShopModeActivated = false;
    UnsubscribePlayEntry();
    SendMenuEvent("OnNewProfile");
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->currentLMState = kMapFace;
}

void NelkaLevelMenu::OnCEButton(Object* ceBtn) {
    Button* button = ceBtn ? ceBtn->GetComponent<Button>() : nullptr;
    if (!button || !button->IsInteractable())
        return;
    TMUIManager* manager = TMUIManager::Instance();
    // Reads the face before it is overwritten below: the title plays "MM_Exit", while the map or a
    // missing manager gives "LM_Exit".
    if (Animator* animator = menuAnimator.Get())
        animator->Play(manager && manager->currentLMState == kTitleFace ? "MM_Exit" : "LM_Exit");
    if (manager)
        manager->currentLMState = kMapFace;
    SendMenuEvent("OnCEBtn");
}

void NelkaLevelMenu::OnFBButton() {
    OVLinkData::FollowSitePage(*this, kStudioPage);
}

// The tavern ------------------------------------------------------------------

void TavernLevelMenu::Describe(Schema<TavernLevelMenu>& schema) {
    schema.Handler("OnLevelButton", &TavernLevelMenu::OnLevelButton);
}

bool TavernLevelMenu::Standalone() const {
    return !BaseUIManager::InstanceIfAny();
}

void TavernLevelMenu::OnCreate() {
    TMBaseMenu::OnCreate();
    if (!Standalone())
        return;
    SceneLoader* loader = GetWorld().GetService<SceneLoader>();
    if (!loader)
        return;
    if (!loader->Exists(NelkaInitManager::kSelectorScene)) {
        Log::Warning("TAVERN MENU: opened on its own, but there is no start-up scene '{}' to restart through",
                     NelkaInitManager::kSelectorScene);
        return;
    }
    // A static outlasts the replacement of this scene, and it is set before the load so that the
    // restarted menu machine finds it.
    TMStatics::menuStart = kBootState;
    loader->LoadAsync(NelkaInitManager::kSelectorScene, LoadMode::Replace);
    GetObject().SetActive(false);
}

void TavernLevelMenu::OnStart() {
    if (Standalone())
        return;
    TMInitManager::GUI_SCENE_NAME = kSceneName;
    BaseSceneManager::Instance()->DoWhenSceneLoaded(
        kPersistentScene, [] {}, true);
}

void TavernLevelMenu::OnMenuStart() {
    TMBaseMenu::OnMenuStart();
    Show(kFadeSeconds);
}

void TavernLevelMenu::OnLevelButton(int index) {
    TMInitManager::codeRev = 2;
    TMInitManager::currentScene = kTavernScene;
    // Index 3 gives "7_3", which goes to the shop with "OnComplete"; index 1 gives "7_1", which is
    // played with "OnLevelBtn".
    TMInitManager::currentLevel = "7_" + std::to_string(index);
    if (index == 1) {
        TMInitManager::ActivatePlayMode();
        SendMenuEvent("OnLevelBtn");
    } else {
        TMInitManager::ActivateShopMode();
        SendMenuEvent("OnComplete");
    }
}

void TavernLevelMenu::OnExitButton() {
    if (_changingState)
        return;
    Hide(kFadeSeconds);
    if (TMUIManager* manager = TMUIManager::Instance()) {
        // Registered before "OnBack" is sent, so that an overlay brought up in answer to it is
        // caught. The callback captures nothing of this menu and looks the scene manager up when
        // it runs, so it does not depend on either still being there.
        manager->OnOverlayShow([] {
            if (BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny())
                scenes->UnloadLevel(kSceneName);
        });
    }
    SendMenuEvent("OnBack");
}

}  // namespace nk
