/*
 * Runs the dialog that creates a player: it collects a name and a difficulty, stores the new
 * player on confirming and tells the menu machine where to go next. Return, the buttons and an
 * accepted exit request lead to ConfirmButtonHandler or CloseButtonHandler, which send one menu
 * event and then hide the dialog. Two flags steer both: fromIntro, cleared once used, and
 * _isFirstProfile, set by ResetFields before the dialog opens. _fromConfirm is set while the
 * expert question is up; it holds back Return and keeps OnMenuStart from showing the dialog again.
 */
#include "profile/menus/PlayerProfileNew.h"

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/utils/Utils.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfile.h"
#include "profile/menus/PlayerProfileMenu.h"
#include "ui/menus/TMUIManager.h"
#include "ui/menus/dialogs/ConfirmationMenu.h"
#include "ui/menus/dialogs/KVToggle.h"

#include <exception>
#include <stdexcept>

namespace nk {
namespace {

constexpr const char* kJapanese = "ja-JP";
constexpr const char* kMenuScene = "GUI";
constexpr Color kUsableOutline = Color::Black();
// 0.196 is about 50 on a 0 to 255 scale, a dark grey next to the pure black of a usable button.
constexpr Color kGreyedOutline{0.196f, 0.196f, 0.196f, 1};

void SetShown(const Ref<Object>& object, bool shown) {
    if (Object* live = object.Get())
        live->SetActive(shown);
}

/// Makes the button usable or not, and colours the first outlined text under it
/// (hidden ones included) to tell which.
void SetUsable(Button* button, bool usable) {
    if (!button)
        return;
    button->SetInteractable(usable);
    for (Text* text : button->GetObject().GetComponentsInChildren<Text>(true)) {
        // Texts with an outline width of 0 are stepped over, so a plain label is never given an
        // outline; the width found is passed back unchanged and only the colour differs.
        if (text->OutlineWidth() > 0) {
            text->SetOutline(usable ? kUsableOutline : kGreyedOutline, text->OutlineWidth());
            break;
        }
    }
}

void SetButtonShown(Button* button, bool shown) {
    if (button)
        button->GetObject().SetActive(shown);
}

}  // namespace

void PlayerProfileNew::Describe(Schema<PlayerProfileNew>& schema) {
    schema.Field("backButton", &PlayerProfileNew::backButton)
        .Field("cancelButton", &PlayerProfileNew::cancelButton)
        .Field("confirmButton", &PlayerProfileNew::confirmButton)
        .Field("playerMenu", &PlayerProfileNew::playerMenu)
        .Field("textField", &PlayerProfileNew::textField)
        .Field("inputField", &PlayerProfileNew::inputField)
        .Field("_difficultyToggles", &PlayerProfileNew::_difficultyToggles)
        .Field("difficultyDescription", &PlayerProfileNew::difficultyDescription)
        .Field("nameTaken", &PlayerProfileNew::nameTaken)
        .Field("_mouseInputBlocker", &PlayerProfileNew::_mouseInputBlocker);
    schema.Handler("ConfirmButtonHandler", &PlayerProfileNew::ConfirmButtonHandler)
        .Handler("CloseButtonHandler", &PlayerProfileNew::CloseButtonHandler)
        .Handler("DifficultyChanged", &PlayerProfileNew::DifficultyChanged)
        .Handler("ResetFields", &PlayerProfileNew::ResetFields);
}

std::string PlayerProfileNew::DescriptionKey(int difficulty) {
    switch (difficulty) {
        case kEasy:
            return "gui_difficultyDescription_easy";
        case kNormal:
            return "gui_difficultyDescription_normal";
        case kExpert:
            return "gui_difficultyDescription_expert";
        default:
            // The empty key makes SetDescription leave the text as it is, so a value such as 3
            // never reaches the language lookup.
            return {};
    }
}

void PlayerProfileNew::OnCreate() {
    BaseMenu::OnCreate();
    // The lambdas hold a raw pointer to this dialog. Subscribing with this as the owner lets
    // OnDestroy remove them by UnsubscribeAll, so neither event can call a destroyed dialog.
    if (InputField* field = inputField.Get())
        field->changed.Subscribe(this, [this](const std::string&) { ShowNameTaken(false); });
    if (KVToggleGroup* group = _difficultyToggles.Get())
        group->OnValueChanged.Subscribe(this, [this](int value) { DifficultyChanged(value); });
}

void PlayerProfileNew::OnDestroy() {
    if (InputField* field = inputField.Get())
        field->changed.UnsubscribeAll(this);
    if (KVToggleGroup* group = _difficultyToggles.Get())
        group->OnValueChanged.UnsubscribeAll(this);
    BaseMenu::OnDestroy();
}

void PlayerProfileNew::OnMenuStart() {
    BaseMenu::OnMenuStart();
    // The expert question is closing: the dialog under it stays as it is.
    if (_fromConfirm)
        return;
    // The blocker goes up before the fade begins and comes down in OnHideComplete, or earlier when
    // a first player is confirmed.
    SetShown(_mouseInputBlocker, true);
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects(&GetObject());
    Show(kFadeSeconds);
}

void PlayerProfileNew::OnShowStart() {
    BaseMenu::OnShowStart();
    ShowNameTaken(false);
    SetButtonShown(cancelButton.Get(), !fromIntro);
    SetButtonShown(backButton.Get(), !fromIntro);
    if (KVToggleGroup* group = _difficultyToggles.Get())
        group->SetValue(kNormal);
    // Set directly as well, so the normal description appears without depending on the group to
    // report a change, or to exist at all.
    SetDescription(kNormal);
    if (Text* description = difficultyDescription.Get()) {
        LangManager* language = LangManager::InstanceIfAny();
        // Both alignments are written on each showing, because the language may have changed since
        // the last one. Without a language manager the text is centred.
        const bool japanese = language && language->CurrentLanguage() == kJapanese;
        description->SetAlignment(japanese ? Alignment::MiddleLeft : Alignment::MiddleCenter);
    }
}

void PlayerProfileNew::OnShowComplete() {
    BaseMenu::OnShowComplete();
    if (Text* label = textField.Get())
        label->SetText(kShownName);
    if (InputField* field = inputField.Get()) {
        field->SetText({});
        field->Focus();
    }
}

void PlayerProfileNew::OnHideComplete() {
    BaseMenu::OnHideComplete();
    Log::Info("OnHideComplete profile new");
    OnComplete();
    SetShown(_mouseInputBlocker, false);
}

void PlayerProfileNew::OnUpdate() {
    BaseMenu::OnUpdate();
    // A question over the dialog, or the dialog coming or going, keeps Return from
    // confirming twice.
    if (_fromConfirm || _changingState)
        return;
    InputSystem* input = InputSystem::Find(GetWorld());
    if (input && input->KeyDown(Key::Return))
        ConfirmButtonHandler();
}

void PlayerProfileNew::OnExitButton() {
    // A first player needs no test here, since CloseButtonHandler refuses that case itself.
    if (_changingState || fromIntro)
        return;
    CloseButtonHandler();
}

void PlayerProfileNew::ResetFields(bool noProfiles) {
    if (Text* label = textField.Get())
        label->SetText(kPresetName);
    if (KVToggleGroup* group = _difficultyToggles.Get())
        group->SetValue(kNormal);
    // The flag outlives this call: it makes CloseButtonHandler do nothing and selects the OnClose
    // branch in ConfirmButtonHandler. It has to agree with the button states set below.
    _isFirstProfile = noProfiles;
    SetUsable(cancelButton.Get(), !noProfiles);
    SetUsable(backButton.Get(), !noProfiles);
}

int PlayerProfileNew::GetDifficulty() const {
    const KVToggleGroup* group = _difficultyToggles.Get();
    return group ? group->Value() : kNormal;
}

void PlayerProfileNew::SetDescription(int difficulty) {
    Text* description = difficultyDescription.Get();
    LangManager* language = LangManager::InstanceIfAny();
    const std::string key = DescriptionKey(difficulty);
    if (description && language && !key.empty())
        description->SetText((*language)[key]);
}

void PlayerProfileNew::ShowNameTaken(bool shown) {
    if (Text* notice = nameTaken.Get())
        notice->GetObject().SetActive(shown);
}

void PlayerProfileNew::DifficultyChanged(int value) {
    // Values such as -1 or 3 are dropped before they can touch the description or raise the
    // question.
    if (value < kEasy || value > kExpert)
        return;
    SetDescription(value);
    if (value != kExpert)
        return;
    TMUIManager* manager = TMUIManager::Instance();
    if (ConfirmationMenu* confirm = manager ? manager->GetMenu<ConfirmationMenu>() : nullptr)
        confirm->Confirm(kExpertQuestion, this, {});
    SendMenuEvent("OnHardSelect");
    // From here Return is ignored and OnMenuStart stops early, until OnYesButton or OnNoButton
    // clears the flag.
    _fromConfirm = true;
}

void PlayerProfileNew::OnYesButton() {
    _fromConfirm = false;
    BaseMenu::OnYesButton();
}

void PlayerProfileNew::OnNoButton() {
    if (KVToggleGroup* group = _difficultyToggles.Get())
        group->SetValue(kNormal);
    _fromConfirm = false;
    BaseMenu::OnNoButton();
}

// The label wins whenever it exists, even if its text is empty; the input field is read only when
// there is no label.
std::string PlayerProfileNew::TypedName() const {
    if (const Text* label = textField.Get())
        return label->GetText();
    const InputField* field = inputField.Get();
    return field ? field->GetText() : std::string();
}

// The outcomes are tested in order and the first match wins. For example, a first player made
// right after the intro takes the fromIntro branch, so OnNewPlayer is not raised even though
// _isFirstProfile may be set.
void PlayerProfileNew::ConfirmButtonHandler() {
    const std::string name = TypedName();
    if (name.empty())
        return;
    try {
        CreatePlayerProfile(name, GetDifficulty());
    } catch (const std::exception& error) {
        // Returning here skips every event and the Hide, so the flags keep their values and the
        // player can try another name.
        Log::Error("{}", error.what());
        return;
    }
    if (fromIntro) {
        fromIntro = false;
        SetUpInitValues();
        SendMenuEvent("OnFirstProfile");
    } else if (!IntroLinks::WasIntroWatched) {
        IntroLinks::overlayAtStart = false;
        SendMenuEvent("OnSkipToIntro");
        if (BaseSceneManager* scenes = BaseSceneManager::Instance())
            scenes->UnloadLevel(kMenuScene);
    } else if (_isFirstProfile) {
        // Taken down now instead of waiting for OnHideComplete, so the blocker is already off when
        // the OnNewPlayer listeners run.
        SetShown(_mouseInputBlocker, false);
        SendMenuEvent("OnClose");
        OnNewPlayer.Raise();
    } else {
        SendMenuEvent("OnComplete");
    }
    Hide(kFadeSeconds);
}

void PlayerProfileNew::CloseButtonHandler() {
    if (_isFirstProfile)
        return;
    const char* eventName = "OnComplete";
    // Closing after the intro still prepares the starting values and sends OnFirstProfile,
    // although no player was created.
    if (fromIntro) {
        fromIntro = false;
        SetUpInitValues();
        eventName = "OnFirstProfile";
    }
    SendMenuEvent(eventName);
    Hide(kFadeSeconds);
}

void PlayerProfileNew::CreatePlayerProfile(const std::string& name, int difficulty) {
    PlayerProfile* store = PlayerProfile::Instance();
    if (!store)
        throw std::logic_error("no profile store");
    // Only std::invalid_argument brings up the notice; other exceptions go straight to
    // ConfirmButtonHandler, which logs them. Throwing again keeps the selection below from running
    // with a name that was refused.
    try {
        store->CreateProfile(name);
    } catch (const std::invalid_argument&) {
        ShowNameTaken(true);
        throw;
    }
    // The new player has to be current before the difficulty and intro flag are written, because
    // PlayerProfile::Data() is asked for without a name.
    store->SelectProfile(name);
    if (std::shared_ptr<PlayerProfileData> data = PlayerProfile::Data()) {
        data->difficulty = difficulty;
        data->introWatched = IntroLinks::WasIntroWatched;
    }
    // Selecting the current profile again writes the changes and reads them back.
    store->SelectProfile(name);
    // The achievement manager lives for the whole run, so the wait survives this
    // dialog's hiding.
    AchievementManager* achievements = AchievementManager::Instance();
    // The callback captures nothing and looks up both managers again when it runs, so it holds no
    // pointer to this dialog or to anything from a frame earlier.
    Utils::WaitFrame(achievements, [] {
        if (AchievementManager* manager = AchievementManager::Instance())
            manager->UpdateProfileAchievementData(PlayerProfile::Data());
        if (PlayerProfile* current = PlayerProfile::Instance()) {
            // ConfirmButtonHandler's try block has long been left when this runs, so a failed save
            // has to be caught and logged here.
            try {
                current->SaveProfile();
            } catch (const std::exception& error) {
                Log::Error("{}", error.what());
            }
        }
    });
}

}  // namespace nk
