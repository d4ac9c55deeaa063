/*
 * Fills the widgets from the stored settings when the window shows, applies the volumes while the
 * sliders move and writes everything back when it starts to hide. OnStart wires the widgets once;
 * OnMenuStart then shows the window unless the expert question is still open. Two flags steer that
 * question: `_isStarting` keeps it from being asked while the widgets are filled, and
 * `_fromConfirm` marks the time between asking and the answer. The static ResolutionAdjust stands
 * apart and uses only the window and the stored resolution.
 */
#include "ui/menus/pause/SettingsMenu.h"

#include "engine/app/Platform.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Object.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangComponents.h"
#include "framework/language/LangManager.h"
#include "framework/sheets/ConfigFile.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "profile/PlayerProfile.h"
#include "ui/menus/TMUIManager.h"
#include "ui/menus/dialogs/ConfirmationMenu.h"
#include "ui/menus/dialogs/KVToggle.h"

#include <algorithm>
#include <exception>

namespace nk {
namespace {

constexpr const char* kStateName = "SettingsMenu";
constexpr const char* kTestSound = "settingsTestSound";
constexpr const char* kLangSelectKey = "langselect";
constexpr const char* kJapanese = "ja-JP";
constexpr int kExpert = 2;
constexpr int kNormal = 1;

void SetShown(const Ref<Object>& object, bool shown) {
    if (Object* live = object.Get())
        live->SetActive(shown);
}

// False when there is no configuration, which leaves the selector hidden.
bool LanguageSelectorWanted() {
    ConfigFile* config = ConfigFile::Instance();
    return config && Utils::ToBool((*config)[kLangSelectKey]);
}

}  // namespace

void SettingsMenu::Describe(Schema<SettingsMenu>& schema) {
    schema.Field("hintsToggle", &SettingsMenu::hintsToggle)
        .Field("fullscreenToggle", &SettingsMenu::fullscreenToggle)
        .Field("_difficultyToggles", &SettingsMenu::_difficultyToggles)
        .Field("musicSlider", &SettingsMenu::musicSlider)
        .Field("soundSlider", &SettingsMenu::soundSlider)
        .Field("crossBtn", &SettingsMenu::crossBtn)
        .Field("acceptBtn", &SettingsMenu::acceptBtn)
        .Field("_mouseInputBlocker", &SettingsMenu::_mouseInputBlocker)
        .Field("difficultyDescription", &SettingsMenu::difficultyDescription)
        .Field("_difficultyContainer", &SettingsMenu::_difficultyContainer)
        .Field("_fullHeight", &SettingsMenu::_fullHeight)
        .Field("_smallHeight", &SettingsMenu::_smallHeight)
        .Field("_window", &SettingsMenu::_window)
        .Field("_langSelector", &SettingsMenu::_langSelector);
    schema.Handler("BackButtonHandler", &SettingsMenu::BackButtonHandler)
        .Handler("UpdateMusicVolume", &SettingsMenu::UpdateMusicVolume)
        .Handler("UpdateSoundVolume", &SettingsMenu::UpdateSoundVolume)
        .Handler("DifficultyChanged", &SettingsMenu::DifficultyChanged);
}

std::string SettingsMenu::DifficultyDescriptionKey(int difficulty) {
    switch (difficulty) {
        case 0:
            return "gui_difficultyDescription_easy";
        case 1:
            return "gui_difficultyDescription_normal";
        case 2:
            return "gui_difficultyDescription_expert";
        default:
            return {};
    }
}

// Without a profile this gives 0, so the window shows the easy difficulty.
int SettingsMenu::ProfileDifficulty() {
    std::shared_ptr<PlayerProfileData> profile = PlayerProfile::Data();
    return profile ? profile->difficulty : 0;
}

void SettingsMenu::OnStart() {
    BaseMenu::OnStart();
    // A second pass would subscribe every callback again, and one slider move would then be
    // handled twice.
    if (_started)
        return;
    _started = true;
    if (Slider* music = musicSlider.Get())
        music->changed.Subscribe(this, [this](float) { UpdateMusicVolume(); });
    if (Slider* sound = soundSlider.Get())
        sound->changed.Subscribe(this, [this](float value) { OnSoundSliderMoved(value); });
    LangManager::OnChangeLanguageEv.Subscribe(this, &SettingsMenu::OnLanguageChanged);
    if (KVToggle* toggle = fullscreenToggle.Get()) {
        const Window* window = GetWorld().GetService<Window>();
        // Set before subscribing, so that matching the switch to the window's present mode does
        // not itself run ResolutionAdjust.
        toggle->SetIsOn(window && window->IsFullscreen());
        toggle->OnStateChange.Subscribe(
            this, [this](KVToggle& changed, bool isOn) { OnChangeFullscreenState(changed, isOn); });
    }
}

void SettingsMenu::OnDestroy() {
    // The language event is static and can outlive this menu, so a subscription left behind would
    // call into a destroyed object.
    LangManager::OnChangeLanguageEv.UnsubscribeAll(this);
    BaseMenu::OnDestroy();
}

void SettingsMenu::OnMenuStart() {
    BaseMenu::OnMenuStart();
    // While the expert question is open the window has not been closed, so showing it again would
    // reload the widgets from the profile and lose the choice being asked about.
    if (_fromConfirm)
        return;
    // Has to be set before Show, because OnShowStart fills the difficulty group. With 2 stored,
    // setting the group can raise DifficultyChanged(2), which would ask the expert question
    // although the player chose nothing. OnShowComplete clears the flag.
    _isStarting = true;
    Show(0);
}

void SettingsMenu::OnShowStart() {
    PlayerProfile* store = PlayerProfile::Instance();
    if (store) {
        // Set without notifying: a normal change would run the slider callbacks and could end in a
        // test sound each time the window opens.
        if (Slider* music = musicSlider.Get())
            music->SetValueWithoutNotify(store->VolumeMusic());
        if (Slider* sound = soundSlider.Get())
            sound->SetValueWithoutNotify(store->VolumeSound());
    }
    LangManager* language = LangManager::InstanceIfAny();
    if (Text* description = difficultyDescription.Get()) {
        const bool japanese = language && language->CurrentLanguage() == kJapanese;
        description->SetAlignment(japanese ? Alignment::MiddleLeft : Alignment::MiddleCenter);
    }
    RectTransform* window = _window ? _window.Get() : GetComponent<RectTransform>();
    if (window)
        window->SetHeight(fromLevel ? _smallHeight : _fullHeight);
    SetShown(_difficultyContainer, !fromLevel);
    SetShown(_langSelector, !fromLevel && LanguageSelectorWanted());
    const int difficulty = ProfileDifficulty();
    if (KVToggleGroup* group = _difficultyToggles.Get()) {
        group->SetValue(difficulty);
        // OnShowStart runs on every show, so this flag keeps the group from being subscribed to
        // more than once.
        if (!_listensToDifficulty) {
            _listensToDifficulty = true;
            group->OnValueChanged.Subscribe(this, [this](int value) { DifficultyChanged(value); });
        }
    }
    SetDescription(difficulty);
    if (KVToggle* hints = hintsToggle.Get()) {
        std::shared_ptr<PlayerProfileData> profile = PlayerProfile::Data();
        hints->SetIsOn(profile && profile->tutorial);
    }
    if (KVToggle* toggle = fullscreenToggle.Get())
        toggle->GetObject().SetActive(false);
    SetShown(_mouseInputBlocker, true);
    BaseMenu::OnShowStart();
}

void SettingsMenu::OnShowComplete() {
    _isStarting = false;
    ChangeLangButton::blockedButtons = false;
    BaseMenu::OnShowComplete();
}

// The only place where this window writes to the profile, so until then a changed difficulty or
// hints switch lives in its widget alone. A widget that is unset leaves its stored value
// untouched.
void SettingsMenu::OnHideStart() {
    if (PlayerProfile* store = PlayerProfile::Instance()) {
        if (Slider* music = musicSlider.Get())
            store->SetVolumeMusic(music->Value());
        if (Slider* sound = soundSlider.Get())
            store->SetVolumeSound(sound->Value());
        if (std::shared_ptr<PlayerProfileData> profile = PlayerProfile::Data()) {
            if (KVToggle* hints = hintsToggle.Get())
                profile->tutorial = hints->IsOn();
            if (KVToggleGroup* group = _difficultyToggles.Get())
                profile->difficulty = group->Value();
        }
        // A failed save is logged and goes no further, so the blocker is still taken down and the
        // base class still gets its call.
        try {
            store->SaveProfile();
        } catch (const std::exception& error) {
            Log::Error("Settings not saved: {}", error.what());
        }
    }
    SetShown(_mouseInputBlocker, false);
    BaseMenu::OnHideStart();
}

void SettingsMenu::SetDescription(int difficulty) {
    Text* description = difficultyDescription.Get();
    LangManager* language = LangManager::InstanceIfAny();
    if (!description || !language)
        return;
    // A difficulty outside 0..2 gives an empty key, and the label keeps the text it had.
    const std::string key = DifficultyDescriptionKey(difficulty);
    if (!key.empty())
        description->SetText((*language)[key]);
}

void SettingsMenu::DifficultyChanged(int value) {
    if (value < 0 || value > kExpert)
        return;
    // The description follows the choice even during the start; only the question below is held
    // back then.
    SetDescription(value);
    if (value != kExpert || _isStarting)
        return;
    TMUIManager* manager = TMUIManager::Instance();
    if (ConfirmationMenu* confirm = manager ? manager->GetMenu<ConfirmationMenu>() : nullptr)
        confirm->Confirm("hardMode", this, {});
    SendMenuEvent("OnHardSelect");
    _fromConfirm = true;
}

void SettingsMenu::OnYesButton() {
    _fromConfirm = false;
    BaseMenu::OnYesButton();
}

// Only the toggles change here; the profile gets the value when the window hides. If setting the
// group raises its change event, DifficultyChanged(1) just swaps the description, since 1 asks no
// question.
void SettingsMenu::OnNoButton() {
    if (KVToggleGroup* group = _difficultyToggles.Get())
        group->SetValue(kNormal);
    _fromConfirm = false;
    BaseMenu::OnNoButton();
}

void SettingsMenu::BackButtonHandler() {
    Hide(0);
    SendMenuEvent(fromLevel ? "OnBackToGame" : "OnComplete");
}

void SettingsMenu::OnExitButton() {
    BackButtonHandler();
}

void SettingsMenu::OnUpdate() {
    BaseMenu::OnUpdate();
    if (EscapeFor(kStateName))
        BackButtonHandler();
}

void SettingsMenu::UpdateMusicVolume() {
    SoundManager* sound = SoundManager::InstanceIfAny();
    if (Slider* music = musicSlider.Get(); sound && music)
        sound->SetMusicVolume(music->Value());
}

void SettingsMenu::UpdateSoundVolume() {
    SoundManager* sound = SoundManager::InstanceIfAny();
    if (Slider* slider = soundSlider.Get(); sound && slider)
        sound->SetSoundVolume(slider->Value());
}

// The volume follows each move at once, but the test sound waits for the slider to rest. Moves
// made while `_isTestSoundPlaying` is set start no wait, so they bring no sound of their own.
void SettingsMenu::OnSoundSliderMoved(float value) {
    UpdateSoundVolume();
    if (_isTestSoundPlaying)
        return;
    Ref<SettingsMenu> self(this);
    // Each move starts its own wait and remembers its value. With a move to 0.3 at 0 s and one to
    // 0.5 at 0.1 s, the first check at 0.2 s finds 0.5 instead of 0.3 and gives up; the second, at
    // 0.3 s, finds its own value and plays. The handle, rather than `this`, lets the check notice
    // that the menu is gone.
    After(kTestSoundRest, [self, value] {
        SettingsMenu* menu = self.Get();
        Slider* slider = menu ? menu->soundSlider.Get() : nullptr;
        if (!slider || slider->Value() != value || menu->_isTestSoundPlaying)
            return;
        SoundManager* sound = SoundManager::InstanceIfAny();
        if (sound)
            sound->TryPlaySound(kTestSound);
        menu->_isTestSoundPlaying = true;
        // The sound manager runs the timer when there is one, otherwise the menu does, so the flag
        // is released in both cases.
        Component* host = sound ? static_cast<Component*>(sound) : menu;
        host->After(kTestSoundGap, [self] {
            if (SettingsMenu* live = self.Get())
                live->_isTestSoundPlaying = false;
        });
    });
}

// The description was written in the old language, so it is looked up again; the language buttons
// are unblocked as well.
void SettingsMenu::OnLanguageChanged() {
    SetDescription(ProfileDifficulty());
    ChangeLangButton::blockedButtons = false;
}

void SettingsMenu::OnChangeFullscreenState(KVToggle& /*toggle*/, bool isOn) {
    ResolutionAdjust(isOn);
}

void SettingsMenu::ResolutionAdjust(bool isFullscreen) {
    World* world = World::Current();
    if (Window* window = world ? world->GetService<Window>() : nullptr)
        ResolutionAdjust(*window, isFullscreen);
}

void SettingsMenu::ResolutionAdjust(Window& window, bool isFullscreen) {
    try {
        std::vector<DisplayMode> modes = window.DisplayModes();
        // Height decides and width only breaks ties: 2560x1080 beats 1920x1080, but 1600x1200
        // beats both.
        auto byHeightThenWidth = [](const DisplayMode& a, const DisplayMode& b) {
            return a.height != b.height ? a.height < b.height : a.width < b.width;
        };
        auto largest = std::max_element(modes.begin(), modes.end(), byHeightThenWidth);
        if (isFullscreen) {
            // With an empty mode list `largest` is the end iterator and must not be read; the
            // screen then stays as it is.
            if (largest != modes.end())
                window.SetMode(*largest, true);
            return;
        }
        PlayerProfile* store = PlayerProfile::Instance();
        DisplayMode size;
        // In full screen the window's present size says nothing about the windowed one, so the
        // stored size is used. In a window the present size is the one to keep, and it is stored
        // even if no display mode is found below.
        if (window.IsFullscreen()) {
            if (store) {
                const PlayerProfile::Resolution stored = store->GetResolution(false);
                size = {stored.width, stored.height};
            }
        } else {
            size = window.Size();
            if (store)
                store->SetResolution(size.width, size.height, false);
        }
        if (largest == modes.end())
            return;
        // Whole-number arithmetic, multiplying before dividing: a largest mode of 1920x1080 gives
        // a limit of 1440x810.
        const DisplayMode limit{largest->width * 3 / 4, largest->height * 3 / 4};
        const bool fits =
            size.width > 0 && size.height > 0 && size.width <= limit.width && size.height <= limit.height;
        // Both sides are replaced together. Under a 1440x810 limit, 1600x800 becomes 1440x810
        // although only its width is too big, and a stored 0x0 becomes 1440x810 too. The new size
        // is stored, so the next switch starts from it.
        if (!fits) {
            size = limit;
            if (store)
                store->SetResolution(size.width, size.height, false);
        }
        window.SetMode(size, false);
    } catch (const std::exception& error) {
        Log::Warning("Screen mode unchanged: {}", error.what());
    }
}

}  // namespace nk
