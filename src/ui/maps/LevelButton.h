#pragma once

#include "engine/render/RenderAssets.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "ui/maps/MapRules.h"
#include "ui/menus/ScreenLinks.h"

#include <memory>
#include <string>
#include <vector>

namespace nk {

class Animator;
class Button;
class LevelMenu;
class Text;
class TMPlayerData;
class UiImage;
class World;
struct LevelInfoData;

namespace PlayerProfileNS {
struct Level;
}

/// One level's button on a map; its object is named by the level id ("1_4"). It shows
/// whether the level is open, its stars (by the difficulty each was earned on), the
/// studio mouse and the diamond tick, and the map decorations the level brings; it
/// animates those when the level was just finished, pops in when it was just opened,
/// and hands a press to its map. It reacts when pressed down, not on release.
///
/// Its animator has six layers: 0 the button ("LevelIdle", "LevelPopIn"), 1 to 3 the
/// stars ("S1Active", "S1Inactive", "S1PopIn", ...), 4 the mouse ("MouseActive",
/// "MouseInactive", "MousePopIn"), 5 the tick ("TickActive", "TickInactive",
/// "TickPopIn"). Decorations play "MapObjectIdle", "MapObjectHidden" and "MapObjectPop".
class LevelButton final : public Component, public LevelButtonLinks {
public:
    static constexpr int kStarLayers = 3;
    static constexpr int kMouseLayer = 4;
    static constexpr int kTickLayer = 5;
    /// Real seconds before the first reward of a just finished level appears, and between rewards.
    static constexpr double kRewardStart = 1.0;
    static constexpr double kRewardStep = 0.5;

    /// The level is open even when its unlocking level is not done.
    bool _defaultState = false;
    /// A lock drawn over the button; optional.
    Ref<Object> Locked_anim;
    /// The level id, the same text as the object's name.
    std::string _levelName;
    bool _isUnlocked = false;
    Ref<Animator> _animator;
    Ref<Button> _button;
    /// The level's running number; optional.
    Ref<Text> _levelNoumber;
    /// Star pictures by the difficulty a star was earned on: easy, normal, expert.
    std::vector<SpriteRef> starsVariants;
    /// The button's first, second and third star.
    std::vector<Ref<UiImage>> starsImages;
    /// Map decorations that show once the level has a star; each carries an animator.
    std::vector<Ref<Object>> objectsToUnlock;
    /// The map that owns the button; taken from the menu manager by Init.
    Ref<LevelMenu> levelMenu;

    /// Takes the level's record from the current profile (adding an empty one when it has
    /// none), makes the button react to a press, and picks its look from the map's eight
    /// looks. A failure while picking the look is logged and the look stays as it was.
    void Init();
    /// Stores the state and shows it.
    void SetIsUnlocked(bool unlocked);
    bool IsUnlocked() const { return _isUnlocked; }
    /// Shows the stored state, only while the object is active: interactable exactly
    /// when open; the rewards as they stand, or animated when this is the level the
    /// profile finished last and its rewards were not yet shown.
    void ChangeState();
    /// The level was just opened: plays "LevelPopIn", and halfway through it plays the
    /// sound "LevelUnlocked" and makes the button pressable. The first level of a chapter
    /// then scrolls the map there.
    void PopIn();
    /// Plays "unlock_anim" on the lock and switches the lock off 1.4 s of game time later.
    void AnimateLock();
    /// Shows the stars, mouse, tick and decorations of a just finished level one after
    /// another on real time; nothing for a locked button.
    void AnimateIcons();
    /// Draws the button with the slow blink when on, plainly when off.
    void EnableHighlight(bool state);
    /// Shows ("MapObjectIdle") or hides ("MapObjectHidden") a decoration.
    static void ToggleGameObject(Object* decoration, bool state);
    /// Shows a decoration with "MapObjectPop".
    static void UnlockGameObject(Object* decoration);
    /// The press: ignored while buttons are blocked; handed to the open bonus map while
    /// the bonus content is open, else to this button's map.
    void OnButtonClicked();

    /// Lets level buttons take presses again `time` real seconds from now. The wait runs
    /// on the menu manager, so it ends even when the map goes away first; without a
    /// manager the buttons are released at once. A later call replaces an earlier one.
    static void UnlockLevelButtons(float time);

    /// Authoring help: sets the level id, animator, number text and button; shows the
    /// level's running number on the text; with `resetLists` empties the star images
    /// and decorations.
    void ToolInitialization(std::string levelName, Animator* animator, Text* number, Button* button,
                            bool resetLists);

    bool DefaultState() const { return _defaultState; }
    const std::string& LevelName() const { return _levelName; }
    /// This level's record in the profile Init found; null before Init or without a profile.
    PlayerProfileNS::Level* LevelData() const { return _levelData; }
    bool IsCompleted() const;
    bool IsChallenge() const;
    Animator* animator() const;
    Button* button() const;

    static void Describe(Schema<LevelButton>& schema);

private:
    void ShowRewards();
    void ShowStar(int index, bool earned);
    void PickLook();
    void Play(std::string_view state, int layer);
    /// Runs `action` after `delay` real seconds while this button lives.
    void Later(double delay, std::function<void()> action);

    /// Keeps the profile that `_levelData` points into alive.
    std::shared_ptr<TMPlayerData> _profile;
    PlayerProfileNS::Level* _levelData = nullptr;
};

/// The unlock rule's facts about `button` on a map: the rule of its Scene row `info`
/// ("locked" without a row), its default state and whether `player` (optional) has seen
/// what its last level brought. The unlocking level's facts are left to AddUnlocker.
maprules::UnlockFacts OwnUnlockFacts(const LevelButton& button, const LevelInfoData* info,
                                     const TMPlayerData* player);
/// The button in `world` of the level that `info`'s rule names; null when the rule names
/// no level or that level has no button.
LevelButton* UnlockerOf(World& world, const LevelInfoData* info);
/// Adds what the rule needs of the unlocking level's button `unlocker` to `facts`.
void AddUnlocker(maprules::UnlockFacts& facts, const LevelButton& unlocker, const TMPlayerData* player);

}  // namespace nk
