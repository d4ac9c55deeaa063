/*
 * Runs the player list and its name plates on top of the profile store. When the screen shows,
 * LoadProfileList copies the store's names onto the plates and picks the focused one; plate taps
 * and buttons then work on _selectedProfile, which is only a choice until MakeSelectedCurrent
 * hands it to the store. Deletion takes two steps: DeletaButtonHandler remembers the name and
 * asks, and OnYesButton acts on the answer. The plates hold no player data beyond the caption, so
 * focus and taps are matched by name, and the list has to be loaded again after the store changes.
 */
#include "profile/menus/PlayerProfileMenu.h"

#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfile.h"
#include "profile/menus/PlayerProfileNew.h"
#include "ui/menus/TMUIManager.h"
#include "ui/menus/dialogs/ConfirmationMenu.h"

#include <exception>
#include <string_view>

namespace nk {
namespace {

constexpr const char* kSharedWindowsScene = "PersistentUI";

// Takes unset references and objects that are gone, doing nothing for them, so callers need no
// test of their own.
void SetShown(const Ref<Object>& object, bool shown) {
    if (Object* live = object.Get())
        live->SetActive(shown);
}

}  // namespace

// Plates ---------------------------------------------------------------------

void PlayerProfilePlate::Describe(Schema<PlayerProfilePlate>& schema) {
    schema.Field("profileName", &PlayerProfilePlate::profileName)
        .Field("selectedFrame", &PlayerProfilePlate::selectedFrame)
        .Field("playerMenu", &PlayerProfilePlate::playerMenu)
        .Field("isFilled", &PlayerProfilePlate::isFilled)
        .Field("hasFocus", &PlayerProfilePlate::hasFocus);
    schema.Handler("PlateButtonHandler", &PlayerProfilePlate::PlateButtonHandler);
}

// A plate without a caption yields the same empty name as an unfilled one, so the list skips both
// and a tap on either opens the new-player dialog.
std::string PlayerProfilePlate::Name() const {
    const Text* caption = profileName.Get();
    return caption ? caption->GetText() : std::string();
}

void PlayerProfilePlate::ClearPlate() {
    if (Text* caption = profileName.Get())
        caption->SetText({});
    isFilled = false;
    hasFocus = false;
}

void PlayerProfilePlate::AddProfileToPlate(const std::string& name) {
    if (Text* caption = profileName.Get())
        caption->SetText(name);
    isFilled = true;
}

void PlayerProfilePlate::SwitchActive(bool state) {
    SetShown(selectedFrame, state);
    hasFocus = state;
}

// Passes the caption, not a plate index; the empty name of an unfilled plate is what makes
// SwitchFocusedPlate open the dialog.
void PlayerProfilePlate::PlateButtonHandler() {
    if (PlayerProfileMenu* menu = playerMenu.Get())
        menu->SwitchFocusedPlate(Name());
}

// The list -------------------------------------------------------------------

void PlayerProfileMenu::Describe(Schema<PlayerProfileMenu>& schema) {
    schema.Field("backButton", &PlayerProfileMenu::backButton)
        .Field("newNameButton", &PlayerProfileMenu::newNameButton)
        .Field("deleteButton", &PlayerProfileMenu::deleteButton)
        .Field("selectButton", &PlayerProfileMenu::selectButton)
        .Field("enterNameMenu", &PlayerProfileMenu::enterNameMenu)
        .Field("profilePlates", &PlayerProfileMenu::profilePlates)
        .Field("confirmationMenu", &PlayerProfileMenu::confirmationMenu)
        .Field("_mouseInputBlocker", &PlayerProfileMenu::_mouseInputBlocker);
    // The keys are plain strings: renaming a method leaves its key as it was.
    schema.Handler("SelectProfile", &PlayerProfileMenu::SelectProfile)
        .Handler("DeletaButtonHandler", &PlayerProfileMenu::DeletaButtonHandler)
        .Handler("CloseButtonhandler", &PlayerProfileMenu::CloseButtonhandler)
        .Handler("NewNameButtonHandler", &PlayerProfileMenu::NewNameButtonHandler)
        .Handler("SwitchFocusedPlate", &PlayerProfileMenu::SwitchFocusedPlate);
}

void PlayerProfileMenu::OnStart() {
    BaseMenu::OnStart();
    if (enterNameMenu && confirmationMenu)
        return;
    // The callback may run after this menu is gone, so it holds a Ref and tests it rather than
    // capturing `this`.
    Ref<PlayerProfileMenu> self(this);
    auto lookUp = [self] {
        if (PlayerProfileMenu* menu = self.Get()) {
            menu->Dialog();
            menu->Confirmation();
        }
    };
    BaseSceneManager* scenes = BaseSceneManager::Instance();
    // A scene that is there without the loader having loaded it is never loaded again.
    if (!scenes || (!scenes->IsSceneLoaded(kSharedWindowsScene) && GetWorld().FindScene(kSharedWindowsScene)))
        lookUp();
    else
        scenes->DoWhenSceneLoaded(kSharedWindowsScene, lookUp, true);
}

// Looks the dialog up on first need and keeps it. If there is no menu manager yet the result is
// null and the next call tries again, so callers must test it.
PlayerProfileNew* PlayerProfileMenu::Dialog() {
    if (!enterNameMenu) {
        if (TMUIManager* manager = TMUIManager::Instance())
            enterNameMenu = Ref<PlayerProfileNew>(manager->GetMenu<PlayerProfileNew>());
    }
    return enterNameMenu.Get();
}

ConfirmationMenu* PlayerProfileMenu::Confirmation() {
    if (!confirmationMenu) {
        if (TMUIManager* manager = TMUIManager::Instance())
            confirmationMenu = Ref<ConfirmationMenu>(manager->GetMenu<ConfirmationMenu>());
    }
    return confirmationMenu.Get();
}

void PlayerProfileMenu::OnMenuStart() {
    BaseMenu::OnMenuStart();
    SetShown(_mouseInputBlocker, true);
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects(&GetObject());
    Show(0);
}

void PlayerProfileMenu::OnShowStart() {
    BaseMenu::OnShowStart();
    LoadProfileList();
}

void PlayerProfileMenu::OnShowComplete() {
    BaseMenu::OnShowComplete();
    PlayerProfile* store = PlayerProfile::Instance();
    if (store && !store->HasCurrentProfile())
        NewNameButtonHandler(true);
}

void PlayerProfileMenu::OnHideComplete() {
    BaseMenu::OnHideComplete();
    // An exception from OnComplete ends here as a log entry and does not reach the code that
    // reported the hide.
    try {
        OnComplete();
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

void PlayerProfileMenu::OnComplete() {
    BaseMenu::OnComplete();
    SetShown(_mouseInputBlocker, false);
}

void PlayerProfileMenu::OnExitButton() {
    CloseButtonhandler();
}

// Clears every plate first, so after a deletion no old name stays on a plate beyond the shorter
// list.
void PlayerProfileMenu::LoadProfileList() {
    for (const Ref<PlayerProfilePlate>& plate : profilePlates) {
        if (PlayerProfilePlate* live = plate.Get())
            live->ClearPlate();
    }
    PlayerProfile* store = PlayerProfile::Instance();
    if (!store)
        return;
    const std::vector<std::string> names = store->ProfileArray();
    for (size_t i = 0; i < names.size() && i < profilePlates.size(); ++i) {
        if (PlayerProfilePlate* live = profilePlates[i].Get())
            live->AddProfileToPlate(names[i]);
    }
    // Counts the store's names, not the plates filled: 7 names on 5 plates give 7, which still
    // stops NewNameButtonHandler at its limit of 5.
    _currentEmptyPlate = int(names.size());

    if (!store->HasCurrentProfile()) {
        FocusPlates({});
        return;
    }
    const std::string current = store->CurrentProfileName();
    // With plates A, B, C and current player B, the focus is B. If the current name is on no
    // plate, the focus stays empty through the loop and falls back to C, the last filled.
    std::string focus;
    std::string lastFilled;
    for (const Ref<PlayerProfilePlate>& plate : profilePlates) {
        const PlayerProfilePlate* live = plate.Get();
        if (!live || live->Name().empty())
            continue;
        lastFilled = live->Name();
        if (live->Name() == current)
            focus = current;
    }
    if (focus.empty())
        focus = lastFilled;
    if (focus.empty())
        return;
    FocusPlates(focus);
    _selectedProfile = focus;
    InitializeCollectiblesDate(true);
}

// The test for an empty name matters: unfilled plates have an empty name too and would otherwise
// all match. Passing an empty name therefore clears the focus everywhere.
void PlayerProfileMenu::FocusPlates(const std::string& name) {
    for (const Ref<PlayerProfilePlate>& plate : profilePlates) {
        if (PlayerProfilePlate* live = plate.Get())
            live->SwitchActive(!name.empty() && live->Name() == name);
    }
}

void PlayerProfileMenu::SwitchFocusedPlate(const std::string& name) {
    if (name.empty()) {
        NewNameButtonHandler(false);
        return;
    }
    FocusPlates(name);
    // The selection changes only if a plate carries the name. For an unknown name the frames go
    // off but _selectedProfile keeps its previous value.
    for (const Ref<PlayerProfilePlate>& plate : profilePlates) {
        if (const PlayerProfilePlate* live = plate.Get(); live && live->Name() == name)
            _selectedProfile = name;
    }
}

void PlayerProfileMenu::NewNameButtonHandler(bool noProfiles) {
    // With a limit of 5, a count of 4 still opens the dialog and 5 is refused before any event is
    // sent or the screen hides.
    if (_currentEmptyPlate >= _maxProfiles) {
        Log::Error("{}", kTooManyProfiles);
        return;
    }
    if (PlayerProfileNew* dialog = Dialog())
        dialog->ResetFields(noProfiles);
    SendMenuEvent("OnNewName");
    Hide(0);
}

bool PlayerProfileMenu::MakeSelectedCurrent() {
    PlayerProfile* store = PlayerProfile::Instance();
    if (!store)
        return false;
    // The store goes first: if it throws, the achievement data stays untouched and no event is
    // raised.
    try {
        store->SelectProfile(_selectedProfile);
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        return false;
    }
    if (AchievementManager* achievements = AchievementManager::Instance()) {
        achievements->UpdateProfileData();
        achievements->UpdateProfileAchievementData(PlayerProfile::Data());
    }
    // Raised after the achievement update, so listeners run with the manager already refreshed for
    // the new player.
    OnPlayerNameSelectEv.Raise(_selectedProfile);
    OnPlayerSelectEv.Raise();
    return true;
}

// On failure the screen stays open, leaving the user free to pick another plate.
void PlayerProfileMenu::SelectProfile() {
    if (MakeSelectedCurrent())
        CloseButtonhandler();
}

void PlayerProfileMenu::DeletaButtonHandler() {
    SendMenuEvent("OnDeleteBtn");
    // Keeps a copy of the name, so a later change of focus cannot alter which player the answer
    // deletes. It is static, hence shared by all instances of this menu.
    _profileToDelete = _selectedProfile;
    if (ConfirmationMenu* confirm = Confirmation())
        confirm->Confirm(kDeleteQuestion, this, {_profileToDelete});
}

void PlayerProfileMenu::OnYesButton() {
    BaseMenu::OnYesButton();
    PlayerProfile* store = PlayerProfile::Instance();
    if (!store)
        return;
    // A failed deletion leaves the list, the focus and the selection as they were.
    try {
        store->DeleteProfile(_profileToDelete);
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        return;
    }
    // Read after the deletion, so the first name taken here is one that remains.
    const std::vector<std::string> names = store->ProfileArray();
    if (!names.empty())
        SwitchFocusedPlate(names.front());
    if (!store->HasCurrentProfile()) {
        OnPlayerNameSelectEv.Raise(std::string());
        NewNameButtonHandler(true);
    }
    // Must come before the test below: it can move _selectedProfile to the plate it focuses, and
    // MakeSelectedCurrent passes that name to the store.
    LoadProfileList();
    // The current player is gone but others remain: the one the list now focuses
    // becomes current, so that the screens after this one find a player.
    if (!PlayerProfile::Data() && !names.empty())
        MakeSelectedCurrent();
}

void PlayerProfileMenu::CloseButtonhandler() {
    SendMenuEvent("OnComplete");
    Hide(0);
    SetShown(_mouseInputBlocker, false);
}

// The flag is set only after Initialize succeeds, so a missing manager or an exception leaves it
// false and the next list load tries again. Once set, a change of player does not load again.
void PlayerProfileMenu::InitializeCollectiblesDate(bool foundProfile) {
    if (!foundProfile || collectiblesDataInitialized)
        return;
    AchievementManager* achievements = AchievementManager::Instance();
    if (!achievements)
        return;
    try {
        achievements->Initialize();
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        return;
    }
    collectiblesDataInitialized = true;
}

// Negative values are ignored, while 0 is accepted as an empty list. The next LoadProfileList
// replaces the value with the store's count.
void PlayerProfileMenu::CheckCapacity(int emptyIndex) {
    if (emptyIndex >= 0)
        _currentEmptyPlate = emptyIndex;
}

}  // namespace nk
