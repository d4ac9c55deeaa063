#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/ScreenLinks.h"

#include <string>

namespace nk {

class Button;
class InputField;
class KVToggleGroup;
class Object;
class PlayerProfileMenu;
class Text;

/// The new-player dialog: the player types a name and picks a difficulty, and
/// confirming creates the player, makes it current and moves the menu machine on.
/// Opened for a first player (no player exists) the cancel and back buttons do nothing
/// and are drawn greyed; opened at the end of the intro (`fromIntro`) they are hidden
/// and the exit request is ignored. Choosing expert asks the "hardMode" question; No
/// puts the choice back to normal. A taken name shows the `nameTaken` notice until
/// the player types again. Return confirms.
class PlayerProfileNew : public BaseMenu, public PlayerProfileNewLinks {
public:
    static constexpr const char* kPresetName = "Player Name";
    static constexpr const char* kShownName = "New Player";
    static constexpr const char* kExpertQuestion = "hardMode";
    static constexpr int kEasy = 0;
    static constexpr int kNormal = 1;
    static constexpr int kExpert = 2;
    /// Seconds of the dialog's fades.
    static constexpr float kFadeSeconds = 0.1f;

    Ref<Button> backButton;
    Ref<Button> cancelButton;
    Ref<Button> confirmButton;
    Ref<PlayerProfileMenu> playerMenu;
    /// The name as typed: the label of `inputField`.
    Ref<Text> textField;
    Ref<InputField> inputField;
    /// Value 0 easy, 1 normal, 2 expert.
    Ref<KVToggleGroup> _difficultyToggles;
    Ref<Text> difficultyDescription;
    /// Hidden unless a creation failed on a taken name.
    Ref<Text> nameTaken;
    Ref<Object> _mouseInputBlocker;

    void OnMenuStart() override;
    void OnShowStart() override;
    /// Empties the name and gives the field the keyboard.
    void OnShowComplete() override;
    /// Turns the blocker off.
    void OnHideComplete() override;
    /// Clears the wait on the expert question; expert stays chosen.
    void OnYesButton() override;
    /// Puts the choice back to normal and clears the wait on the expert question.
    void OnNoButton() override;
    /// CloseButtonHandler, unless a screen is changing or the dialog follows the intro.
    void OnExitButton() override;

    /// Prepares the dialog before it opens: a preset name, normal difficulty, and the
    /// cancel and back buttons usable (black outline) exactly when not `noProfiles`
    /// (grey outline otherwise). The level map and the title call it too.
    void ResetFields(bool noProfiles);
    /// Creates the player named by the text field and moves on: to the first level
    /// after the intro, to the intro when it hasn't been watched, back to the title
    /// for a first player (raising OnNewPlayer), else back to the player list. An
    /// empty name is ignored; a taken one shows the notice, is logged and keeps the
    /// dialog open.
    void ConfirmButtonHandler();
    /// Leaves without creating anyone; nothing for a first player.
    void CloseButtonHandler();
    /// The difficulty group's value.
    int GetDifficulty() const;
    /// The difficulty group's handler: sets the description; expert asks the
    /// "hardMode" question and sends "OnHardSelect".
    void DifficultyChanged(int value);
    /// Creates the player, makes it current with `difficulty` and the intro flag in its
    /// stored document, and one frame later seeds its achievement records and saves.
    /// A taken name shows the notice and throws the store's std::invalid_argument;
    /// nothing else happens then.
    void CreatePlayerProfile(const std::string& name, int difficulty);
    /// What the game prepares when the first player is made right after the intro.
    /// Nothing here.
    virtual void SetUpInitValues() {}

    bool IsFirstProfile() const { return _isFirstProfile; }
    bool IsWaitingOnConfirm() const { return _fromConfirm; }

    /// The text key describing a difficulty; empty for a value outside 0..2.
    static std::string DescriptionKey(int difficulty);

    static void Describe(Schema<PlayerProfileNew>& schema);

protected:
    /// Hooks the field (typing hides the notice) and the difficulty group.
    void OnCreate() override;
    /// Return confirms.
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SetDescription(int difficulty);
    void ShowNameTaken(bool shown);
    std::string TypedName() const;

    bool _isFirstProfile = false;
    bool _fromConfirm = false;
};

}  // namespace nk
