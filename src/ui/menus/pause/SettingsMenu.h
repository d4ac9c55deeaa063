#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/ScreenLinks.h"

#include <string>

namespace nk {

class Button;
class KVToggle;
class KVToggleGroup;
class Object;
class RectTransform;
class Slider;
class Text;
class Window;
struct DisplayMode;

/// The settings window: music and sound volume sliders, the difficulty choice with its
/// description, the hints switch and the language selector. Opened from a level's pause
/// window (`fromLevel` set) it is the short form, without difficulty and language, so
/// neither can change in the middle of a level.
///
/// The volumes act on the sound manager while the sliders move; everything reaches the
/// preferences and the profile when the window starts to hide, whatever closed it.
/// Choosing expert asks the "hardMode" question; No puts the choice back to normal.
///
/// The class also owns the screen-mode step the menu manager runs whenever the window
/// goes in or out of full screen.
class SettingsMenu final : public BaseMenu, public SettingsMenuLinks {
public:
    /// The hints switch (optional): shows and sets the profile's hints flag.
    Ref<KVToggle> hintsToggle;
    /// A full-screen switch; its object is hidden whenever the window shows.
    Ref<KVToggle> fullscreenToggle;
    /// Value 0 easy, 1 normal, 2 expert.
    Ref<KVToggleGroup> _difficultyToggles;
    Ref<Slider> musicSlider;
    Ref<Slider> soundSlider;
    Ref<Button> crossBtn;
    Ref<Button> acceptBtn;
    /// Full-screen blocker shown while the window is open.
    Ref<Object> _mouseInputBlocker;
    /// Describes the chosen difficulty (optional).
    Ref<Text> difficultyDescription;
    /// Holds the difficulty toggles and their description.
    Ref<Object> _difficultyContainer;
    /// The window whose height follows the form; the menu's own rectangle when unset.
    Ref<RectTransform> _window;
    /// The window's height in canvas units in the long and the short form.
    float _fullHeight = 600;
    float _smallHeight = 360;
    /// The language selector (optional); shown only in the long form when the
    /// configuration key "langselect" is true.
    Ref<Object> _langSelector;

    /// Seconds of game time a moved sound slider must rest before the test sound.
    static constexpr float kTestSoundRest = 0.2f;
    /// Seconds of game time after a test sound before the next one may play.
    static constexpr float kTestSoundGap = 1.0f;

    void OnMenuStart() override;
    void OnShowStart() override;
    void OnShowComplete() override;
    void OnHideStart() override;
    /// Expert stays chosen.
    void OnYesButton() override;
    /// The choice goes back to normal.
    void OnNoButton() override;
    /// Same as BackButtonHandler.
    void OnExitButton() override;

    /// Closes the window at once and sends "OnBackToGame" when opened from a level,
    /// "OnComplete" otherwise.
    void BackButtonHandler();
    /// Applies the music slider to the sound manager.
    void UpdateMusicVolume();
    /// Applies the sound slider to the sound manager, then plays the test sound once
    /// the slider has rested (at most about once a second).
    void UpdateSoundVolume();
    /// The difficulty group's handler: sets the description; expert, outside the
    /// window's own start, asks the "hardMode" question and sends "OnHardSelect".
    void DifficultyChanged(int value);
    /// The full-screen switch's handler.
    void OnChangeFullscreenState(KVToggle& toggle, bool isOn);

    /// Puts the window of the current world into full-screen mode at the largest
    /// mode, or into a window: the stored windowed size, or the current one (which is
    /// then stored), cut to three quarters of the largest mode when bigger than that
    /// or unknown. Any failure (no window, no modes) leaves the screen as it is.
    static void ResolutionAdjust(bool isFullscreen);
    /// The same on a given window.
    static void ResolutionAdjust(Window& window, bool isFullscreen);

    /// The text key describing a difficulty; empty for a value outside 0..2.
    static std::string DifficultyDescriptionKey(int difficulty);

    bool IsStarting() const { return _isStarting; }
    bool IsWaitingOnConfirm() const { return _fromConfirm; }

    static void Describe(Schema<SettingsMenu>& schema);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnLanguageChanged();
    void OnSoundSliderMoved(float value);
    void SetDescription(int difficulty);
    static int ProfileDifficulty();

    bool _isTestSoundPlaying = false;
    bool _fromConfirm = false;
    bool _isStarting = false;
    bool _listensToDifficulty = false;
    bool _started = false;
};

}  // namespace nk
