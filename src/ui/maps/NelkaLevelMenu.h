#pragma once

#include "ui/maps/LevelMenu.h"

#include <functional>
#include <string>
#include <vector>

namespace nk {

class RectTransform;
class UiImage;

/// The game's title and map screen: a level map of six chapter pages side by side.
/// Dragging the map snaps it to the nearest chapter; a chapter's decorations are
/// active only while it shows; the first visit after the first play of level "1_1"
/// pans over the whole map once the loading overlay has gone; a line of text chosen by
/// the level opened last is shown; and a new player goes straight into level "1_1".
///
/// Adds the animator states "MM_Exit" and "LM_Exit".
class NelkaLevelMenu final : public LevelMenu {
public:
    /// The objects of one chapter that are active only while it shows.
    struct Chapters {
        int ChapterIndex = 0;
        std::vector<Ref<Object>> ChapterContent;

        static void Describe(Schema<Chapters>& schema);
    };

    /// Distance between the resting point and a chapter's marker (map units) past which a
    /// slow drag settles back.
    static constexpr float kSettleDistance = 20;
    /// Seconds a slow drag must last before the map settles back.
    static constexpr float kSettleAfter = 0.05f;
    /// Real seconds before a chapter left behind is hidden.
    static constexpr double kDelayedHide = 1;
    /// Seconds of game time the overview pan lasts.
    static constexpr double kShowOffSeconds = 4;

    /// Its length is the highest chapter the map can rest on.
    std::vector<float> _positions;
    /// Bounds of the snapping speed, map units per second.
    float _minVelocity = 3000, _maxVelocity = 3000;
    /// Pictures with a variant per language, each named as its picture.
    std::vector<Ref<UiImage>> _imagesToTranslate;
    /// The entry points of the bonus content.
    std::vector<Ref<Object>> _CEContent;
    /// The UI input object, switched off and on when the screen opens; optional.
    Ref<Object> _eventSystem;
    Ref<Text> LevelUnlockTextField;
    static inline std::string _lastLevelUnlockedText;
    Ref<Object> _FBLogInButton, _FBLogOutButton;
    std::vector<Chapters> ChapterViewer;
    /// The resting point of the snapping, fixed on the screen.
    Ref<Object> _mainMarker;
    /// One per chapter, moving with the map: chapter c's is element c - 1.
    std::vector<Ref<Object>> _markers;

    int CurrentState() const { return _currentState; }
    /// Held within 1 and the length of `_positions`.
    void SetCurrentState(int chapter);
    bool AcceptsUserInput() const { return _acceptUserInput; }
    bool IsScrolling() const { return _scrolling; }
    bool IsShowingOff() const { return _isShowOff; }

    /// Translates the pictures, shows the bonus entries, hides the sign-in buttons and
    /// gives the level load back the map's scene name; then the map's opening.
    void OnMenuStart() override;
    /// Logs, then scrolls at the highest snapping speed.
    void ScrollTo(int chapter, bool animate) override;
    /// Shows the chapter (1 to 6 change what shows), rests on it, and moves there at once
    /// or at `velocity` (held within the bounds); an animated request while a snap
    /// scroll runs only changes the resting chapter and what shows.
    void ScrollTo(int chapter, bool animate, float velocity);
    void SetScrollPosition(float value) override;
    /// Jumps to chapter 6 and pans back to chapter 1 over 4 s once the overlay has gone.
    void ShowOff() override;
    /// Opens the studio's page on the social network through the game's links.
    void OnFBButton() override;
    void OnPlayButton() override;
    /// Starts level "1_1" with its story, in play mode.
    void OnNewProfile() override;

    /// Shows the language's text for the level, when it has one.
    void ChangeLevelText(const std::string& levelName);
    /// To the bonus content, when the button is interactable.
    void OnCEButton(Object* ceBtn);
    /// Activates chapter `chapterToShow`'s objects and deactivates `chapterToHide`'s, at
    /// once or a real second later; nothing during the overview pan.
    void ShowChapters(int chapterToShow, int chapterToHide, bool delayed);
    /// Deactivates every chapter's objects but those of `exception`; nothing during the pan.
    void HideChaptersWithException(int exception);
    void OnScrollFinished();

    static void Describe(Schema<NelkaLevelMenu>& schema);

protected:
    void OnDestroy() override;
    /// Escape, and the drag watch.
    void OnUpdate() override;
    /// Inactive buttons are passed over.
    bool SkipsButton(const LevelButton* button) const override;
    /// Chooses the level-unlock text.
    void OnButtonDecided(LevelButton& button, maprules::Unlock decision, std::string_view rule) override;
    /// Rests on the last level's chapter, lifts the overlay in every case, lets the drag
    /// in, and after the pop-ins keeps only the resting chapter's objects.
    void FinishBuild(LevelButton* lastActivated) override;
    /// The level-unlock text follows the language too.
    void OnLanguageChanged() override;

private:
    void SetChapterActive(int chapter, bool active);
    void ShowOffScroll();
    void Overlay_HideCompleted();
    float MarkerX(int chapter) const;
    /// Distance from the resting point to chapter `chapter`'s marker; nothing when it has none.
    std::optional<float> MarkerDistance(int chapter) const;
    int ChapterCount() const;
    RectTransform* Content() const;
    void SetInertia(bool on);

    bool _acceptUserInput = false;
    bool _scrolling = false;
    int _currentState = 1;
    float _prevX = 0;
    bool _isShowOff = false;
    float _timer = 0;
    RoutineId delayedHide = 0;
    bool _waitingForOverlay = false;
    /// The key of the level-unlock text shown, so that a change of language can show it anew.
    std::string _levelTextKey;
};

/// The tavern's own small level menu, in a menu scene of its own: its first evening is
/// played straight away, the others open in the pre-level shop, and its way back leads
/// to the map (the menu machine's "OnBack"). While it is up, a level load unloads its
/// scene in place of the map's.
///
/// Its scene opened on its own (no menu manager loaded, as with `--scene`) restarts
/// the game through the developer's start-up scene, whose menu machine then begins at
/// this menu.
class TavernLevelMenu final : public TMBaseMenu {
public:
    static constexpr const char* kSceneName = "GUI_Tavern";
    static constexpr const char* kTavernScene = "07_tavern";
    /// The menu machine's state that leads straight to this menu.
    static constexpr const char* kBootState = "BootTavern";
    /// Real seconds the menu takes to fade in or out.
    static constexpr float kFadeSeconds = 0.5f;

    void OnMenuStart() override;
    /// Fades the menu out and goes back to the map; the scene is unloaded once the
    /// loading overlay covers the screen.
    void OnExitButton() override;
    /// Chooses the tavern's level `index` ("7_" and the index): the first is played at
    /// once, any other opens in the shop. The chosen timeline is left as it is.
    void OnLevelButton(int index);

    static void Describe(Schema<TavernLevelMenu>& schema);

protected:
    /// Restarts the game through its start-up when there is no menu manager.
    void OnCreate() override;
    /// Names its scene for the level load and loads the shared windows beside it.
    void OnStart() override;

private:
    bool Standalone() const;
};

}  // namespace nk
