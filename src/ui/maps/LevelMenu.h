#pragma once

#include "engine/motion/Tween.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "ui/maps/MapRules.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/ScreenLinks.h"

#include <memory>
#include <string>
#include <vector>

namespace nk {

class Animator;
class Button;
class ConfirmationMenu;
class LevelButton;
class PlayerProfileMenu;
class RectTransform;
class ScrollArea;
class Text;
class TMPlayerData;

/// The screen between levels, with two faces that its animator shows: the title ("MM":
/// a welcome line, Play, profile, settings, language and exit) and the level map ("LM":
/// a picture of the chapters that scrolls sideways, a button per level, and the way
/// back to the title). The menu manager's `currentLMState` says which face is current,
/// so the choice survives the unloading of the menu scene around every level.
///
/// The map decides from the balance workbook's "Scene" table and the current profile
/// which levels are open, shows their rewards, animates what the level finished last
/// has brought, and starts a level when its button is pressed. The buttons are built
/// once per profile for the life of the screen object, one button a frame.
///
/// Animator states: "MM", "LM", "LM_Enter", "MM_LM", "LM_MM", "Splash".
class LevelMenu : public TMBaseMenu, public LevelMenuLinks {
public:
    /// A chapter page of the map, in map units.
    static constexpr float kChapterWidth = 2048;
    /// Seconds of game time an animated scroll of the plain map takes.
    static constexpr double kScrollSeconds = 2;
    /// Real seconds between the end of the unlock routine and the pop-ins.
    static constexpr double kPopInDelay = 1;
    /// Map units below a newly opened button's centre where its particles start.
    static constexpr float kParticlesBelow = 75;
    static constexpr const char* kTitleFace = "MM";
    static constexpr const char* kMapFace = "LM";
    static constexpr const char* kFirstLevel = "1_1";

    /// A rectangle of the map that only the stand-alone development layout moves.
    Ref<RectTransform> mapRect;
    Ref<Button> achiButton, trophyButton, menuButton;
    /// Every level button of the map, each listed after the level its rule names.
    std::vector<Ref<LevelButton>> levelButtons;
    SpriteRef unlockedSprite, unlockedSelectedSprite, completedSprite, completedSelectedSprite;
    SpriteRef challengeUnlockedSprite, challengeUnlockedSelectedSprite, challengeCompletedSprite,
        challengeCompletedSelectedSprite;
    /// Template of the effect shown under a newly opened level.
    std::string unlockedParticles;
    Ref<Button> playBtn, creditsBtn, exitBtn, settingsButton, profileButton, whoIsWhoButton, howToPlayButton;
    Ref<Text> welcomeText;
    /// The profile list; its new-profile dialog is asked for when there is no profile.
    Ref<PlayerProfileMenu> playerMenu;
    /// Taken from the menu manager once the scene "PersistentUI" is loaded.
    Ref<ConfirmationMenu> confirmationMenu;
    Ref<Animator> menuAnimator;
    /// Its content is the map; dragging sideways is on only on the map face.
    Ref<ScrollArea> scrollRect;
    Ref<Object> _trophyNotification, _achievementNotification;
    Ref<Text> _achievementCount;

    // The menu framework's steps.

    /// Picks the face to open on, greets the player, takes the confirmation window,
    /// shows the achievement marks and shows the screen at once.
    void OnMenuStart() override;
    /// Asks for a profile when there is none, translates the texts, builds the buttons.
    void OnShowStart() override;
    /// Builds the buttons when the current profile is not the one they were built for;
    /// otherwise (and without a profile) only lifts the loading overlay.
    void InitButtons() override;
    /// Saves the profile and lets input in again. The plain base step does not run.
    void OnShowComplete() override;
    void OnYesButton() override;
    void OnNoButton() override;
    /// Asks whether to leave the game.
    void OnExitButton() override;

    // The map.

    /// Starts the level of a pressed button: nothing unless it is interactable.
    void OnLevelBtn(Object* level);
    /// The unlock rule over every button, one a frame; then the scroll to the last
    /// level, the highlight, and the pop-ins a second later.
    virtual Routine InitCoroutine();
    /// Scrolls the map so that `chapter` shows; animated over 2 s or at once.
    virtual void ScrollTo(int chapter, bool animate);
    virtual void SetScrollPosition(float value);
    /// The overview pan of the first visit after the first level; nothing on this map.
    virtual void ShowOff() {}
    virtual void OnFBButton() {}

    // The title.

    /// To the map; a player without a star on the first level goes straight into it.
    virtual void OnPlayButton();
    /// Starts the first level on the next frame.
    void ForcePlayButton();
    /// What a first start does; nothing on this map.
    virtual void OnNewProfile() {}
    void UpdateWelcomeText(const std::string& profileName);
    /// "gui_welcomePlayer" with the name for {0}; "gui_noProfile" for an empty name.
    static std::string WelcomeLine(const std::string& profileName);

    // The buttons' handlers.

    void OnAchiButton();
    void OnTrophyButton();
    /// Back to the title.
    void OnMenuButton();
    void OnProfileButton();
    void OnSettingsButton();
    /// The map's menu window.
    void OnPauseButton();
    void OnHowToPlayButton();
    void OnLangButton();
    /// Plays the lock's "unlock_anim" and removes the lock 1.4 s later.
    void ButtonAnimate(LevelButton* button);
    /// The same for a button given by its object, as the scene binds it.
    void ButtonAnimateObject(Object* button);

    /// The achievement, trophy and back buttons appear and input is let in.
    void ShowButtons();
    /// The effect of a newly opened level, under its button.
    void ShowUnlockParticles(LevelButton* icon);
    /// Hides every button's lock.
    void CheckUnlockedChapters();
    /// The title's entry once the loading overlay has gone; runs at most once a subscription.
    void PlayEntry();

    LevelButton* HighlightedIcon() const;
    void SetHighlightedIcon(LevelButton* icon);
    /// The profile the buttons were last built for.
    TMPlayerData* PlayerData() const { return _playerData.get(); }

    static void Describe(Schema<LevelMenu>& schema);

protected:
    void OnCreate() override;
    void OnDestroy() override;

    /// Turns sideways dragging on or off.
    void SetDragging(bool on);
    /// Lifts the loading overlay at once when it is up and the menu machine is on this screen.
    static void HideOverlay();
    /// The loading overlay when it is up, or null.
    static BaseMenu* ShownOverlay();
    /// The welcome line follows the language.
    virtual void OnLanguageChanged();
    void SubscribePlayEntry();
    void UnsubscribePlayEntry();

    /// The chapter to show after a build.
    int ChapterToShow() const;
    /// Prepares the new-profile dialog, lifts the overlay that led to the map and asks for
    /// a profile.
    void AskForProfile();
    /// The unlock rule for one button; a regular level opened through another level or
    /// its default state becomes `lastActivated`.
    void DecideButton(LevelButton& button, LevelButton*& lastActivated);
    /// Whether the build passes over a button without deciding anything (and without a frame).
    virtual bool SkipsButton(const LevelButton* button) const { return button == nullptr; }
    /// Told of each button found open through a rule or new.
    virtual void OnButtonDecided(LevelButton& /*button*/, maprules::Unlock /*decision*/,
                                 std::string_view /*rule*/) {}
    /// After the last button: scroll, highlight, the profile's flag, the overlay, and
    /// the pop-ins a second later.
    virtual void FinishBuild(LevelButton* lastActivated);
    /// Pops in the new levels.
    void PopInNewLevels();

    std::shared_ptr<TMPlayerData> _playerData;
    std::vector<Ref<LevelButton>> _levelsToAnimate;
    Ref<LevelButton> _lastLevel;
    Ref<LevelButton> _highlightedIcon;
    bool _firstTimePlay = false;
    bool _playEntrySubscribed = false;
    RoutineId _initRoutine = 0;
    TweenId _scrollTween = 0;
};

}  // namespace nk
