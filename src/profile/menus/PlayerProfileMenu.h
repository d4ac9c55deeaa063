#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/ScreenLinks.h"

#include <string>
#include <vector>

namespace nk {

class Button;
class ConfirmationMenu;
class Object;
class PlayerProfileMenu;
class PlayerProfileNew;
class Text;

/// One name plate of the player list. A tap focuses the plate's player, or, on an
/// empty plate, opens the new-player dialog. The selected frame shows while it has focus.
class PlayerProfilePlate final : public Component {
public:
    /// The plate's caption: the player's name, empty on an empty plate.
    Ref<Text> profileName;
    /// Shown while the plate has focus.
    Ref<Object> selectedFrame;
    Ref<PlayerProfileMenu> playerMenu;
    bool isFilled = false;
    bool hasFocus = false;

    /// The plate's name; empty without a caption.
    std::string Name() const;
    /// Empties the caption and drops the focus flag (the frame is left to SwitchActive).
    void ClearPlate();
    /// Puts the name on the plate and marks it filled.
    void AddProfileToPlate(const std::string& name);
    void AddProfileToPlate(const PlayerProfilePlate& other) { AddProfileToPlate(other.Name()); }
    /// Shows or hides the selected frame and sets `hasFocus`.
    void SwitchActive(bool state);
    /// The plate's tap: the menu focuses the plate's name.
    void PlateButtonHandler();

    static void Describe(Schema<PlayerProfilePlate>& schema);
};

/// The player list: five name plates and the buttons to pick, add and delete players.
/// The focused plate follows the current player when the screen shows. Selecting
/// makes the focused player current, refreshes the achievement manager and announces
/// the player through OnPlayerNameSelectEv and OnPlayerSelectEv. Deleting asks the
/// "deleteProfile" question first. With no player at all the screen opens the
/// new-player dialog as for a first player.
///
/// Deleting the current player while others remain makes the player that then has
/// the focus (the last listed) current at once, so no screen after this one finds
/// the store without current data.
class PlayerProfileMenu final : public BaseMenu, public PlayerProfileMenuLinks {
public:
    static constexpr const char* kTooManyProfiles =
        "To many profiles. Please delete one of the existing profiles.";
    static constexpr const char* kDeleteQuestion = "deleteProfile";

    Ref<Button> backButton;
    Ref<Button> newNameButton;
    Ref<Button> deleteButton;
    Ref<Button> selectButton;
    /// The new-player dialog; looked up through the menu manager when unset.
    Ref<PlayerProfileNew> enterNameMenu;
    /// The plates in list order.
    std::vector<Ref<PlayerProfilePlate>> profilePlates;
    /// The yes/no window; looked up through the menu manager when unset.
    Ref<ConfirmationMenu> confirmationMenu;
    /// Full-screen blocker shown while the screen is up.
    Ref<Object> _mouseInputBlocker;
    /// The achievement data has been loaded for this screen.
    bool collectiblesDataInitialized = false;

    /// The name waiting for the delete confirmation.
    static inline std::string _profileToDelete;

    void OnMenuStart() override;
    /// Turns the blocker off.
    void OnComplete() override;
    /// Opens the dialog as for a first player when the store has no current player.
    void OnShowComplete() override;
    void OnHideComplete() override;
    /// Fills the plates.
    void OnShowStart() override;
    /// Deletes the player named by the last delete question and moves the focus.
    void OnYesButton() override;
    /// Same as CloseButtonhandler.
    void OnExitButton() override;

    /// Puts the store's names on the plates in list order (names past the last plate
    /// are not shown) and focuses the current player's plate; when no plate carries
    /// the current name, the last filled plate. Without a current player no plate has
    /// focus.
    void LoadProfileList();
    /// Focuses every plate carrying `name` and takes it as the selected name; an empty
    /// name (an empty plate's tap) opens the dialog instead.
    void SwitchFocusedPlate(const std::string& name);
    /// Opens the new-player dialog, for a first player when `noProfiles`. With every
    /// plate filled it logs kTooManyProfiles and does nothing else.
    void NewNameButtonHandler(bool noProfiles);
    /// Makes the focused player current and leaves the screen. A name the store does
    /// not list (or no focus at all) is logged and nothing else happens.
    void SelectProfile();
    /// Asks whether to delete the focused player.
    void DeletaButtonHandler();
    /// Sends "OnComplete", hides the screen at once and turns the blocker off.
    void CloseButtonhandler();
    /// Loads the achievement definitions for the current player, once for this screen,
    /// when `foundProfile`.
    void InitializeCollectiblesDate(bool foundProfile);
    /// Takes a non-negative index as the number of filled plates.
    void CheckCapacity(int emptyIndex);

    int FilledPlates() const { return _currentEmptyPlate; }
    const std::string& SelectedProfile() const { return _selectedProfile; }
    int MaxProfiles() const { return _maxProfiles; }

    static void Describe(Schema<PlayerProfileMenu>& schema);

protected:
    /// Once the shared windows' scene is loaded, looks up the dialog and the yes/no
    /// window that the scene did not set.
    void OnStart() override;

private:
    PlayerProfileNew* Dialog();
    ConfirmationMenu* Confirmation();
    /// Focuses exactly the plates carrying `name`.
    void FocusPlates(const std::string& name);
    /// Makes the focused player current, refreshes the achievement manager and raises
    /// the two selection events; false, logged, when the store refuses the name.
    bool MakeSelectedCurrent();

    int _currentEmptyPlate = 0;
    int _maxProfiles = 5;
    std::string _selectedProfile;
};

}  // namespace nk
