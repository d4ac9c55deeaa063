/*
 * Covers the screen in black, does the work that should stay out of sight, and uncovers it again.
 * Show fades in and ends in OnComplete, where each overlay kind sends the state machine its event
 * and does its own work; Hide fades out and ends in OnHideComplete, which switches the object off
 * and raises HideCompleted. _isHidden turns a repeated Show or Hide into nothing, and both fades
 * share one tween id.
 */
#include "ui/menus/overlays/Overlay.h"

#include "engine/app/Platform.h"
#include "engine/base/Log.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/startup/TMInitManager.h"
#include "level/core/TMLevel.h"
#include "level/products/MenuMenuManager.h"
#include "ui/hud/HUD.h"
#include "ui/menus/TMUIManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <typeinfo>

namespace nk {
namespace {

// Fades run from 0 to 255 and Apply divides by this, so a value of 51 gives an alpha of 0.2.
constexpr float kOpaque = 255;
constexpr const char* kTextChild = "Text";
constexpr const char* kLoadingKey = "gui_loading";

void AllowScreenSaver(World& world, bool allowed) {
    if (Window* window = world.GetService<Window>())
        window->SetScreenSaverAllowed(allowed);
}

/// Sends the machine an event; an error is logged so a black screen still moves on.
void SendGuarded(TMUIManager& manager, const char* event) {
    // Only errors derived from std::exception are caught; anything else passes on to the caller.
    try {
        manager.ChangeFSMState(event);
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

}  // namespace

void Overlay::Describe(Schema<Overlay>& schema) {
    schema.Field("_image", &Overlay::_image).Field("_text", &Overlay::_text).Field("_dog", &Overlay::_dog);
}

void Overlay::OnCreate() {
    BaseMenu::OnCreate();
    // The level's screens hide the loading overlay by this, so only it is recorded.
    if (typeid(*this) == typeid(Overlay))
        _instance = Ref<Overlay>(this);
}

bool Overlay::StaysUpFor(const std::string& state) {
    std::string lower = state;
    // The comparison ignores case, so "StateInGame" matches "stateingame". The unsigned char
    // parameter matters: std::tolower is undefined for negative char values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "stateingame" || lower == "stateinleveledit" || lower == "levelmenu";
}

void Overlay::OnMenuStart() {
    BaseMenu::OnMenuStart();
    Show(0);
}

void Overlay::TakeParts() {
    _image = Ref<UiImage>(GetComponent<UiImage>());
    if (Object* child = GetObject().FindChild(kTextChild))
        _text = Ref<Text>(child->GetComponent<Text>());
}

void Overlay::Apply(float value) {
    const float alpha = value / kOpaque;
    if (UiImage* image = _image.Get())
        image->SetColor({0, 0, 0, alpha});
    if (Text* text = _text.Get())
        text->SetColor({1, 1, 1, alpha});
    if (UiImage* dog = _dog.Get())
        dog->SetColor({1, 1, 1, alpha});
}

void Overlay::FadeTo(float from, float to, void (Overlay::*done)()) {
    // Ends a fade still running, so that two tweens do not write the colours in turn.
    Tween::Stop(_fadeTween);
    Ref<Overlay> self(this);
    _fadeTween = Tween::Value(GetObject(), from, to,
                              [self](float value) {
                                  if (Overlay* overlay = self.Get())
                                      overlay->Apply(value);
                              },
                              {.duration = kFadeSeconds,
                               .ease = Ease::InOutCubic,
                               .time = TimeKind::Real,
                               .onComplete = [self, done] {
                                   if (Overlay* overlay = self.Get()) {
                                       // Cleared before the call, because done may start the next
                                       // fade (OnComplete can lead to Hide) and store its id;
                                       // clearing afterwards would lose that id.
                                       overlay->_fadeTween = 0;
                                       (overlay->*done)();
                                   }
                               }});
}

void Overlay::Show(float /*time*/) {
    if (!_isHidden)
        return;
    _isHidden = false;
    _changingState = true;
    AllowScreenSaver(GetWorld(), false);
    GetObject().SetActive(true);
    // The manager's start left the group transparent; the image does the fading.
    if (CanvasGroup* group = GetComponent<CanvasGroup>())
        group->alpha = 1;
    TakeParts();
    if (UiImage* image = _image.Get())
        image->SetEnabled(true);
    if (Text* text = _text.Get()) {
        LangManager* language = LangManager::Instance();
        text->SetText(language ? (*language)[kLoadingKey] : std::string("!") + kLoadingKey);
    }
    // The text was just refilled and the image switched on; this makes them clear before the
    // tween's first step.
    Apply(0);
    FadeTo(0, kOpaque, &Overlay::OnComplete);
}

void Overlay::Hide(float /*time*/) {
    if (_isHidden)
        return;
    _isHidden = true;
    _changingState = true;
    AllowScreenSaver(GetWorld(), true);
    TakeParts();
    FadeTo(kOpaque, 0, &Overlay::OnHideComplete);
}

void Overlay::OnHideComplete() {
    if (UiImage* image = _image.Get())
        image->SetEnabled(false);
    // Whatever other screens still block, the screen is usable again.
    _changingState = false;
    // Switched off before the event, so listeners find the object already inactive.
    GetObject().SetActive(false);
    HideCompleted.Raise();
}

void Overlay::HideOtherMenus() {
    if (BaseUIManager* manager = BaseUIManager::InstanceIfAny())
        manager->DisableMenusInChildren(&GetObject());
}

// Runs at full black: clears away the other menus and the current level, starts the level again
// when a retry is flagged, moves the state machine on, and then hides at once, after loading, or
// not at all.
void Overlay::OnComplete() {
    HideOtherMenus();
    if (TMInitManager* init = TMInitManager::InstanceIfAny())
        init->RemoveCurrentLevel();
    TMUIManager* manager = TMUIManager::Instance();
    if (!manager)
        return;
    if (manager->isTryAgainNoShop) {
        TMInitManager::ActivatePlayMode();
        if (TMInitManager* init = TMInitManager::InstanceIfAny())
            init->InitLevel();
        // Used up here, so the next overlay does not start the level again.
        manager->isTryAgainNoShop = false;
    }
    manager->OnOverlayShowExecute();
    SendGuarded(*manager, "OnComplete");
    // Read after the event, since the event may have changed the state. In the states StaysUpFor
    // lists, hiding is left to other code.
    StateMachine* machine = manager->fsm.Get();
    if (machine && StaysUpFor(machine->ActiveStateName()))
        return;
    // The wait for loading may outlast the overlay, hence the handle in the callback.
    Ref<Overlay> self(this);
    auto hide = [self] {
        if (Overlay* overlay = self.Get()) {
            Log::Info("OVERLAY HIDE");
            overlay->Hide(0);
        }
    };
    if (BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny())
        scenes->DoWhenAllLoaded(hide);
    else
        hide();
}

void MidLevelOverlay::OnComplete() {
    // Set before UpdateState, so the flag is already down when the HUD updates.
    TMInitManager::showShopHUD = false;
    if (HUD* hud = HUD::Instance())
        hud->UpdateState();
    HideOtherMenus();
    if (TMUIManager* manager = TMUIManager::Instance())
        SendGuarded(*manager, "OnComplete");
    if (TMLevel* level = TMLevel::InstanceIfAny()) {
        level->SetTimeline(TMInitManager::choosenTimeline);
        if (MenuMenuManager* slots = level->menuMenuManager.Get())
            slots->SwitchSlotItemsToGameplayMode();
        if (Component* upgrades = level->upgradeMenu.Get(); upgrades && upgrades->GetObject().IsActive())
            upgrades->GetObject().SetActive(false);
        level->ApplyUpgrades();
    }
    Hide(0);
}

// The plain variant: it sends the event and uncovers the screen without waiting for scenes to
// load.
void Fade::OnComplete() {
    if (TMUIManager* manager = TMUIManager::Instance())
        SendGuarded(*manager, "OnComplete");
    Hide(0);
}

}  // namespace nk
