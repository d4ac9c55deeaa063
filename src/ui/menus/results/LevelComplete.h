#pragma once

#include "engine/render/RenderAssets.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Routine.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/results/ResultRules.h"

#include <memory>
#include <string>
#include <vector>

namespace nk {

class Object;
class PopIcon;
class ProgressBar;
class ProgressBarIcon;
class Text;
class TMLevel;
class TMPlayerData;
class UiImage;

/// The end of a level, in two steps. When the level's Gameplay ends, the level
/// controller has the window record the play: ProcessProfileData writes stars, best
/// score, tokens, diamond, mouse, filmed scenes and the last level into the profile, and
/// UpdateAchievements advances the achievements that depend on them; both save. This
/// happens before the Outro, so the profile is up to date whatever follows.
///
/// Later the menu machine shows the window over the frozen level (time scale 0): the
/// passed or failed title and buttons, then the score bar fills and awards its stars,
/// and the diamond, the mouse, the new products and the filmed scenes appear one after
/// another. A press on the window cuts the show short. Continue returns to the map,
/// Try again replays the level; each acts once per show.
///
/// The window lives in the scene of the level's own screens, made afresh for each level.
class LevelComplete final : public TMBaseMenu {
public:
    static constexpr const char* kProgressBarLoop = "LevelCompleteProgressBar";
    /// Real seconds from the window's entrance to the start of the fill.
    static constexpr double kFillStart = 1.5;
    /// Real seconds the hide takes before it completes.
    static constexpr float kHideDelay = 2.2f;

    Ref<Object> completeTitle;
    Ref<Object> failedTitle;
    Ref<UiImage> _completeTitleImage;
    Ref<UiImage> _failedTitleImage;
    /// The tokens earned on the level so far (stars x 100).
    Ref<Text> tokensAmount;
    Ref<ProgressBarIcon> defaultPhoto;
    Ref<ProgressBarIcon> photo1;
    Ref<ProgressBarIcon> photo2;
    Ref<ProgressBarIcon> photo3;
    /// The diamond of the side objective.
    Ref<ProgressBarIcon> challengeIcon;
    Ref<ProgressBarIcon> tokensIcon;
    Ref<ProgressBarIcon> mouseIcon;
    /// Shows each newly unlocked product in turn.
    Ref<PopIcon> newProductIcon;
    /// Pictures of the four photos while the bonus content is open.
    std::vector<SpriteRef> _ceImages;
    Ref<Object> normalButtonSet;
    Ref<Object> failedButtonSet;
    Ref<ProgressBar> progressBar;
    Ref<ProgressBar> challengeProgressBar;
    Ref<Object> _mouseInputBlocker;
    std::vector<Ref<UiImage>> starsImages;
    /// One star picture per difficulty: easy, normal, expert.
    std::vector<SpriteRef> starsVariants;
    /// The tokens group, hidden on challenges.
    Ref<Object> coinsContainer;
    Ref<Object> newProductContainer;
    /// May be unset.
    Ref<Object> cameraIconsContainer;
    std::vector<Ref<ProgressBarIcon>> cameraIcons;

    /// The score reached the first threshold; the side objective was completed; the
    /// level is a challenge. Set by the processing, and again when the window shows.
    bool isStar = false;
    bool isSide = false;
    bool isChallenge = false;
    /// The level was lost before its Gameplay ended (a lost tavern brawl finishes the
    /// level at once): the window shows the play as failed whatever the score. Set by
    /// what ended the level, cleared by it when it goes.
    static inline bool isLevelLost = false;

    /// Finds the window among the menu scenes' lists without complaint and has it
    /// record the play: ProcessProfileData, then UpdateAchievements. Nothing when there
    /// is no menu manager or no such window (a level started on its own, the automatic
    /// player). The level controller calls it when Gameplay ends.
    static void RecordLevelEnd();

    /// Writes the play of the level being played into the current profile and saves
    /// it. Logs a warning and records nothing without a profile or a level.
    void ProcessProfileData();
    /// Writes the play into the current profile and saves it; `unlockedItems` are the
    /// products the play unlocked, in order. Logs a warning and records nothing without
    /// a profile.
    void ProcessPlay(const resultrules::Play& play, std::vector<std::string> unlockedItems);
    /// Advances the level-end achievements of the recorded play, then saves.
    void UpdateAchievements();

    void Continue();
    void TryAgain();
    /// Ends the fill at once and reveals everything; only once per show.
    void ForceFinish();
    /// The active bar completed its `point`-th point (counted from 1).
    void StarAcquiredHandler(int point);
    void BarFilledHandler(int pointsReached);

    void OnMenuStart() override;
    void OnShowStart() override;
    /// Plays the entrance and lays the icons out; the fill starts 1.5 s later. Blocks no
    /// input: the window's press and buttons work during the show.
    void OnShowComplete() override;
    void OnHideStart() override;
    /// Unless the level is to be replayed, removes its locations and actors.
    void OnHideComplete() override;
    /// The exit request does nothing on this window.
    void OnExitButton() override {}

    bool IsFailed() const;
    const resultrules::Outcome& Result() const { return _result; }
    ProgressBar* ActiveProgressBar() const;
    bool IsFinished() const { return _finished; }

    static void Describe(Schema<LevelComplete>& schema);

private:
    /// The facts of the play from the level controller and the profile.
    static resultrules::Play ReadPlay(const TMLevel& level, const TMPlayerData* profile);
    static bool SideObjectiveCompleted(const TMLevel& level);
    void SetUp();
    void SetUpBar();
    void LayoutIcons();
    void StartFill();
    void StopFillSound();
    void RevealAfterFill();
    void SaveProfile();
    void PlaySound(const std::string& id);
    /// The first press of a button since the window showed; false for later ones.
    bool TakeButton();
    Routine EnumerateProducts(double initialDelay, double step);
    Routine EnumerateCameras(double initialDelay, double step);

    std::shared_ptr<TMPlayerData> _profileData;
    resultrules::Play _play;
    resultrules::Outcome _result;
    /// The processing ran for the level being shown.
    bool _processed = false;
    std::vector<std::string> _unlockedItems;
    int _score = 0;
    Ref<ProgressBar> activeProgressBar;
    int _progressBarSoundId = 0;
    bool _finished = false;
    bool _shallItryAgainOnceMoreTime = false;
    bool _buttonTaken = false;
};

}  // namespace nk
