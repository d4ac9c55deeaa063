#pragma once

#include "engine/motion/Tween.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "ui/maps/MapRules.h"
#include "ui/menus/ScreenLinks.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Button;
class LevelButton;
class LevelMenu;
class ParticleSystem;
class Text;
class TMPlayerData;

/// The bonus map: Aunt Hilde's tavern across the road, with a button per bonus level,
/// a line about the level opened last, the concept art, the wallpapers, the achievement
/// and trophy rooms, and two ways out, to the title and to the main map. It lives in the
/// scene "CEUI" beside the menu scene "GUI", whose level map stays loaded behind it.
///
/// While it is open `CEManager::inCEContent` is set: level buttons hand their presses
/// here, and a bonus level, its information window and the rooms lead back here. It is
/// left only through its two exits.
///
/// Window animator states: "WindowIn", "WindowOut", "WindowHidden" and "WindowShown",
/// the window standing shown, played when the player comes back from a level or a room.
class NelkaCEMenu final : public CEMenu {
public:
    /// Real seconds from the set-up of the buttons to the pop-in of the newly opened ones.
    static constexpr double kPopInDelay = 3;
    /// Real seconds the particles take to fade in or out.
    static constexpr double kParticleFade = 1;
    /// The particles' full strength, in steps of 1/255 of their alpha.
    static constexpr float kParticleFull = 100;
    /// Real seconds before the bonus scene goes after leaving for the title, for the map.
    static constexpr double kUnloadAfterTitle = 1;
    static constexpr double kUnloadAfterMap = 0.7;
    /// Bonus levels numbered from this on start without their story.
    static constexpr int kFirstGameplayLevel = 13;
    static constexpr const char* kStateName = "CEMenu";
    static constexpr const char* kSceneName = "CEUI";
    static constexpr const char* kMenuScene = "GUI";
    static constexpr const char* kTextPrefix = "gui_levelText";

    /// The bonus levels' buttons, each after the level its rule names.
    std::vector<Ref<LevelButton>> _levelButtons;
    Ref<Button> _backButton;
    /// Shown while unseen achievements exist, with their number; optional.
    Ref<Object> _achievementNotification;
    Ref<Text> _achievementCount;
    /// Shown while a trophy can be bought; optional.
    Ref<Object> _trophyNotification;
    /// Decorative particles that fade in when the map opens.
    Ref<ParticleSystem> _particles;
    /// The description of the level opened last.
    Ref<Text> LevelUnlockTextField;
    /// Each entry works only while its button is interactable; the wallpapers always do.
    Ref<Button> conceptButton, achiButton, trophyButton, menuButton, seButton;

    /// The last description shown, kept between openings.
    static inline std::string _lastLevelUnlockedText;

    /// Fades the particles in, marks the bonus content open, and once "GUI" is loaded
    /// shows the window (standing, after a level or a room) and sets up the buttons;
    /// then the badges.
    void OnMenuStart() override;
    /// Shows the window unless the level information is being closed over it, lets
    /// the level map behind re-read its buttons, and sets up the bonus buttons.
    void OnGUILoaded();
    /// The unlock rule over the bonus buttons; the newly opened ones pop in 3 s later.
    void InitButtons() override;
    /// Leaves for the title: the bonus content closes and "CEUI" goes a second later.
    void OnComplete() override;
    void OnHideStart() override;
    /// The same as the title exit.
    void OnExitButton() override;

    /// A bonus level chosen: its information window opens over the map.
    void OnLevelBtn(Object& levelButton) override;

    void OnConceptBtn();
    void OnWallpaperBtn();
    void OnAchiBtn();
    void OnTrophyBtn();
    /// To the title.
    void OnCloseBtn();
    /// To the main game's map.
    void OnSEButton();

    /// The particles' material "_TintColor": white with alpha `value` / 255.
    void ParticleFade(float value);
    /// Fades the particles out over a second.
    void StopParticles();
    /// Plays the lock's "unlock_anim" and removes the lock 1.4 s later.
    void ButtonAnimate(LevelButton* button);
    void ButtonAnimateObject(Object* button);

    /// Whether a level press's information window is over the map.
    bool FromLevelInfo() const { return _fromLevelInfo; }
    /// The profile the buttons were last set up for.
    TMPlayerData* PlayerData() const { return _playerData.get(); }
    /// The buttons waiting for their pop-in.
    const std::vector<Ref<LevelButton>>& ButtonsToAnimate() const { return _levelsToAnimate; }

    /// Bonus levels below 13 start with their story, the others straight into play.
    static TimelineType TimelineFor(std::string_view levelName);

    static void Describe(Schema<NelkaCEMenu>& schema);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    /// Sends "OnLevelBtn" for an interactable button; whether it did.
    static bool StartLevel(Object& levelButton);
    /// Shows the text "gui_levelText" + `level` when the language has one.
    void ShowUnlockDescription(std::string_view level);
    /// One bonus button's decision.
    void DecideButton(LevelButton& button);
    void ShowBadges();
    /// Unloads the named scenes `delay` real seconds from now, timed by the menu manager.
    static void UnloadLater(double delay, std::vector<std::string> scenes);
    /// The room entries: the scene `room` replaces "GUI" and "CEUI" once it has loaded.
    void EnterRoom(const Ref<Button>& button, const char* event, const char* room);
    static bool Interactable(const Ref<Button>& button);
    static LevelMenu* LevelMap();

    std::shared_ptr<TMPlayerData> _playerData;
    bool _fromLevelInfo = false;
    std::vector<Ref<LevelButton>> _levelsToAnimate;
    TweenId _particleTween = 0;
    TimerId _popIn = 0;
};

}  // namespace nk
