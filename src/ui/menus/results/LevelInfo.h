#pragma once

#include "engine/render/RenderAssets.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "framework/sheets/BalanceSheet.h"
#include "ui/menus/BaseMenu.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace nk {

class AnimParticleEvent;
class LevelButton;
class Object;
class ProgressBar;
class Text;
class TMPlayerData;
class UiImage;

/// The window that opens over the level map when a level is picked. It shows the
/// level's number (or the word for a challenge), the best score on a score bar with the
/// level's star thresholds, the highest difficulty each star was earned on, the mouse
/// and diamond found, the movie scenes filmed and the side objective. Play starts the
/// level (through the shop, except in the first two levels until the shop's hint has
/// been seen), Shop opens the pre-level shop, Close returns to the map; the choice is
/// carried out once the window has hidden. The map's own corner buttons are hidden
/// while it is open.
///
/// The level id comes from TMInitManager::currentLevel, which the map's level button
/// sets before it opens the window; every show reads the level, its record and the
/// profile again.
class LevelInfo : public TMBaseMenu {
public:
    enum class PlayMode { normal = 0, shop = 1, none = 2 };

    static constexpr const char* kWindowOut = "WindowOut";
    static constexpr const char* kSpecialWindowOut = "SpecialWindowOut";
    /// Real seconds after the hide before the map's level buttons take presses again.
    static constexpr float kButtonsRelease = 0.25f;

    Ref<ProgressBar> scoreBar;
    Ref<ProgressBar> challengeBar;
    Ref<Object> mouseIcon;
    Ref<Object> mouseBackground;
    Ref<Object> diamondIcon;
    /// "Level 3" or "Challenge 2".
    Ref<Text> header;
    Ref<Text> sideObjectiveTitle;
    Ref<Text> sideObjectiveDescription;
    /// The running level number, or the word for a challenge.
    Ref<Text> _label;
    Ref<Object> _mouseInputBlocker;
    /// The map's corner buttons, hidden while the window is open; each may be unset.
    Ref<Object> _achiButton;
    Ref<Object> _trophyButton;
    Ref<Object> _menuButton;
    Ref<Object> _ceButton;
    /// The three stars and a fourth that repeats the first.
    std::vector<Ref<UiImage>> starsImages;
    /// One star picture per difficulty: easy, normal, expert.
    std::vector<SpriteRef> starsVariants;
    Ref<Object> cameraIconsContainer;
    /// One icon per movie scene, each inside a slot object of its own (its parent).
    std::vector<Ref<Object>> cameraIcons;

    /// Reads the level id and its record, blocks the map behind the window and shows it at once.
    void OnMenuStart() override;
    /// Marks the buttons set up; the scene wires them.
    void InitButtons() override;
    /// Blocks the map's level buttons, hides its corner buttons, reads and shows the
    /// profile's record, and fills the bar on the next frame.
    void OnShowStart() override;
    /// The base hide, then the out animation the pressed button chose.
    void OnHideStart() override;
    /// Carries out the choice; the map's level buttons are released a moment later.
    void OnHideComplete() override;
    /// Closes as the Close button does; ignored while a screen is changing.
    void OnExitButton() override;

    virtual void PlayButtonEvent();
    virtual void ShopButtonEvent();
    virtual void CloseButtonEvent();

    /// What the last button chose; acted upon when the hide completes.
    PlayMode ChosenMode() const { return _playMode; }
    const std::array<float, 4>& ScoreRanges() const { return _scoreRanges; }
    bool IsChallenge() const;

    static void Describe(Schema<LevelInfo>& schema);

protected:
    void OnUpdate() override;

    void ReadProfileData();
    void ApplyProfileData();

    std::shared_ptr<TMPlayerData> _profileData;
    std::string _currentLevel;
    int _sceneNo = 0;
    int _levelNo = 0;
    LevelInfoData _data;
    std::array<float, 4> _scoreRanges{};
    int _score = 0;
    int _scenesPlayed = 0;
    int _scenesToPlay = 0;
    PlayMode _playMode = PlayMode::none;
    std::string _outAnim = kWindowOut;

private:
    void ShowMapButtons(bool shown);
    void SetStarPicture(size_t image, int difficulty);
    void SetBarValue();
    bool ShopHintSeen() const;
    void Choose(PlayMode mode, const char* outAnimation);
};

/// The level-information window of the studio's map: while it is open, the particle
/// effects running on the map stand still.
class NelkaLevelInfo final : public LevelInfo {
public:
    /// Also stops the first emitter of every particle effect that is firing.
    void OnMenuStart() override;
    /// Also starts the stopped emitters again (the exit request and Escape close
    /// through here too).
    void CloseButtonEvent() override;

    static void Describe(Schema<NelkaLevelInfo>& schema);

private:
    void RestartEffects();

    std::vector<Ref<AnimParticleEvent>> _ape;
};

}  // namespace nk
