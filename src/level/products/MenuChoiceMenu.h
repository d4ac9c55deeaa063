#pragma once

#include "framework/core/Sheet.h"

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Animator;
class MenuMenuManager;
class Object;
class ParticleSystem;
class SlotItem;
class Text;
class TMPlayerData;
class UiImage;

/// The side menu that opens beside a clicked product slot in the pre-level shop. It
/// lists up to six choices of the slot's category from the chapter's item table, each
/// with its icon, name, bonus icons and lock state, marks the one the slot shows now
/// and hands the choice the player taps to the product menu. A choice stays locked
/// until the profile has served its category often enough ("#requirement"); tapping a
/// locked one opens an info bubble with what is needed instead.
///
/// The product menu makes a fresh one from a template for every opened slot, sets its
/// side, then calls Initialize and CallChoice. Closing plays the hide clips and then
/// destroys the menu's object. Its delays run on real time, so it works in a paused shop.
///
/// Positions are 1 to 6 on screen (the buttons' names end with that digit) and 0 to 5
/// in the per-position lists, which the template fills with six entries each.
class MenuChoiceMenu : public Component {
public:
    static constexpr int kPositions = 6;
    /// The bonus words in legend order; each grid has a child of each name.
    static constexpr std::array<std::string_view, 4> kBonusNames = {"Burn", "Spill", "Tip", "Quick"};
    static constexpr const char* kSparklesTemplate = "Prefabs/Particles/UnlockSparkles";

    /// What the menu reads from the rest of the game. DefaultSources() takes the
    /// chapter's item table, the current profile and chapter, the level's product menu
    /// and the language manager's texts.
    struct Sources {
        Sheet itemTable;
        /// The current profile, or none (then nothing has been served).
        std::shared_ptr<TMPlayerData> profile;
        /// Numbers the profile's location record.
        int chapter = 0;
        /// Receives the tapped choice; none leaves the slots as they are.
        Ref<MenuMenuManager> productMenu;
        /// The localised text of a key.
        std::function<std::string(std::string_view)> text;
    };
    static Sources DefaultSources();

    static void Describe(Schema<MenuChoiceMenu>& schema);

    Ref<Text> headerText;
    std::vector<Ref<Object>> choiceButtons;
    std::vector<Ref<UiImage>> choiceImages;
    /// Marks the choice the slot shows now.
    std::vector<Ref<UiImage>> selectedImages;
    std::vector<Ref<UiImage>> lockedImages;
    /// Marks the next choice to unlock.
    std::vector<Ref<UiImage>> unlockedImages;
    /// Holders of the four bonus icons, children "Burn", "Spill", "Tip", "Quick".
    std::vector<Ref<Object>> grids;
    /// Progress bars whose child "Progress" is scaled along x.
    std::vector<Ref<Object>> bars;
    std::vector<Ref<Text>> nameLabels;
    /// The slot being changed, or none.
    Ref<SlotItem> changable;
    /// The info bubble of locked choices; its animator has the flag "isRightSide" and
    /// the states "BubbleHidden" and "BubbleShow".
    Ref<Object> bubble;
    Ref<Text> bubbleTitle;
    Ref<Text> bubbleDesc;
    /// "MenuShow" and "MenuHide" on layer 0, "InfoShow" and "InfoHide" on layer 1.
    Ref<Animator> animator;
    /// The legend entries for Burn, Spill, Tip and Quick, in that order, each with a text child.
    std::vector<Ref<Object>> bonusList;
    Ref<Text> legendHeader;

    bool IsRightSide() const { return _isRightSide; }
    void SetRightSide(bool value) { _isRightSide = value; }

    /// Uses these sources from now on instead of the game's.
    void SetSources(Sources sources);

    /// Prepares a fresh menu: the bubble hidden on the menu's side, no slot, the
    /// lengths of the show and hide clips read (0 for a missing clip).
    void Initialize();
    /// Lists the choices of the slot's category, their locks and bonuses, marks the
    /// current one and shows the menu. Rows beyond the sixth of a category are not listed.
    void CallChoice(SlotItem& targetChangable);
    /// A tapped choice button, numbered by the last character of its name. An unlocked
    /// choice is applied through the product menu and the menu closes with sparkles on
    /// the slot; a locked one opens the info bubble at the button. Nothing happens
    /// without a slot (the menu is already closing) or for a name without a position.
    void ChoiceHandler(Object* go);
    /// Shows or hides the info layer (bonus legend).
    void SwapInfoState();
    void ShowMenu();
    /// Plays the hide clips, then destroys the menu's object.
    void HideMenu();
    /// Hides the menu with its sound; nothing when its object is inactive.
    void Close();
    /// Close for a tap beside the menu: also ends the product menu's selection.
    void ColliderClose();
    /// Bursts the unlock sparkles on the slot; they go a second later.
    void ShowUnlockParticles(SlotItem& si);
    void LoadLangTranslations();

    /// Per position: the choice is unlocked.
    bool IsItemAvailable(int position) const;
    /// The position of a choice button: the last character of its name as a digit,
    /// minus one; none (-1) when that is not a position.
    static int PositionOf(std::string_view buttonName);
    /// The icon of a row: "#displayicon", else "#items" joined by "_" without "_disabled".
    static std::string IconOf(std::string_view displayIcon, std::string_view items);

protected:
    void OnUpdate() override;

private:
    const Sources& CurrentSources();
    std::string TextOf(std::string_view key);
    void ListChoice(int position, const Sheet::Row& row, SlotItem& slot, bool& firstLocked);
    void MarkCurrent(int position, SlotItem& slot);
    void ShowBubble(int position, Object& button);

    std::vector<std::string> _choices;
    std::vector<std::string> _slots;
    std::vector<std::string> _disable;
    std::vector<std::string> _linkedSlots;
    std::vector<std::string> _linkedItems;
    std::array<bool, kPositions> _isItemAvailable{};
    std::array<int, kPositions> _progress{};
    std::array<int, kPositions> _requirement{};
    Ref<ParticleSystem> _starBurstParticles;
    bool _infoShown = false;
    float _infoHideTime = 0;
    float _frameShowTime = 0;
    bool _isRightSide = false;
    /// Set once hiding has begun: taps and further closes are ignored from then on.
    bool _hiding = false;
    std::unique_ptr<Sources> _sources;
};

}  // namespace nk
