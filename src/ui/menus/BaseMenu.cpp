/*
 * Carries a screen through showing and hiding, and runs the input block that goes with each. Show
 * passes through OnShowStart to a fade, or directly to OnShowComplete, which starts the block.
 * Hide starts its block in OnHideStart, waits `_animDelay` and then fades, while the end of the
 * block switches the object off. AnimatingMenus and `_changingState` are shared by all screens, so
 * one screen's block holds back the others too. Timer and tween callbacks hold a Ref and check it,
 * since the screen may be gone when they run.
 */
#include "ui/menus/BaseMenu.h"

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/Animator.h"
#include "engine/motion/StateMachine.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/sound/SoundManager.h"
#include "ui/menus/TMUIManager.h"

#include <algorithm>
#include <string>

namespace nk {
namespace {

constexpr const char* kWindowIn = "WindowIn";
constexpr const char* kWindowOut = "WindowOut";
constexpr const char* kWindowHidden = "WindowHidden";

}  // namespace

void BaseMenu::Describe(Schema<BaseMenu>& schema) {
    schema.Field("windowAnimationController", &BaseMenu::windowAnimationController)
        .Field("canvasGroup", &BaseMenu::canvasGroup)
        .Field("outlines", &BaseMenu::_outlines)
        .Field("animDelay", &BaseMenu::_animDelay)
        .Field("closeButton", &BaseMenu::_closeButton)
        .Field("hideOnStart", &BaseMenu::hideOnStart);
    schema.Handler("OnExitButton", &BaseMenu::OnExitButton)
        .Handler("OnYesButton", &BaseMenu::OnYesButton)
        .Handler("OnNoButton", &BaseMenu::OnNoButton);
}

void BaseMenu::OnCreate() {
    Object& object = GetObject();
    if (!object.Parent() && !object.GetWorld().IsTearingDown())
        object.GetWorld().KeepAcrossLoads(object);
    // The block's length is taken from the window clips and counted in real time, so the clips
    // have to run on real time too, or the two would drift apart at any other time scale.
    if (Animator* animator = windowAnimationController.Get())
        animator->SetRealTime(true);
}

void BaseMenu::OnMenuStart() {
    if (!canvasGroup)
        canvasGroup = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects();
}

void BaseMenu::Show(float time) {
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (!group)
        return;
    // Has to come before the show starts: a hide timer left running would switch the object off
    // after it had been shown again.
    CancelPendingHide();
    OnShowStart();
    // With a window animator `time` is not used; the clip's own length sets the pace.
    if (windowAnimationController) {
        OnShowComplete();
    } else if (time <= 0) {
        SetAlpha(*group, 1);
        OnShowComplete();
    } else {
        Fade(*group, 0, 1, time, &BaseMenu::OnShowComplete);
    }
}

void BaseMenu::OnShowStart() {
    GetObject().SetActive(true);
    // Raised here because the screen joins AnimatingMenus only in OnShowComplete, after the fade.
    // Show(0.25) without an animator fades for 0.25 s and then blocks for kShowBlock, so a screen
    // changing alone frees the input after about 0.5 s.
    _changingState = true;
    PlaySound("Show", "OnMenuShow");
}

void BaseMenu::OnShowComplete() {
    if (Animator* animator = windowAnimationController.Get()) {
        animator->Play(kWindowIn);
        UserInputBlocker(float(animator->ClipLength(kWindowIn)), false);
    } else {
        UserInputBlocker(float(kShowBlock), false);
    }
}

// Two clocks run side by side: the delay with its fade, and the block that ends in the
// deactivation. With the default delay and a `time` of 0.25 the fade ends at 0.35 + 0.25 = 0.6 s,
// inside the 1.0 s of kHideBlock. A sum above 1.0 would have the object switched off in mid-fade.
void BaseMenu::Hide(float time) {
    _changingState = true;
    if (!canvasGroup)
        return;
    Tween::Stop(_fade);
    _fade = 0;
    OnHideStart();
    Ref<BaseMenu> self(this);
    // The manager is the preferred host because a wait needs an active one, and this screen's
    // object may be switched off before the delay is over. The host is remembered, since the timer
    // id has to be cancelled on the component that issued it.
    Component* host = BaseUIManager::InstanceIfAny();
    if (!host)
        host = this;
    _hideDelayHost = Ref<Component>(host);
    _hideDelay = host->After(
        _animDelay,
        [self, time] {
            BaseMenu* menu = self.Get();
            if (!menu)
                return;
            menu->_hideDelay = 0;
            CanvasGroup* group = menu->canvasGroup.Get();
            if (menu->windowAnimationController || !group)
                menu->OnHideComplete();
            else
                menu->Fade(*group, 1, 0, time, &BaseMenu::OnHideComplete);
        },
        TimeKind::Real);
}

void BaseMenu::OnHideStart() {
    PlaySound("Hide", "OnMenuHide");
    if (Animator* animator = windowAnimationController.Get()) {
        animator->Play(kWindowOut);
        UserInputBlocker(float(animator->ClipLength(kWindowOut)), true);
    } else {
        UserInputBlocker(float(kHideBlock), true);
    }
}

void BaseMenu::UserInputBlocker(float time, bool isHide) {
    _changingState = true;
    // One entry per screen, also when a hide begins while the show's block still runs.
    if (!IsAnimating(*this))
        AnimatingMenus.emplace_back(this);
    Ref<BaseMenu> self(this);
    auto end = [self, isHide] {
        BaseMenu* menu = self.Get();
        if (!menu)
            return;
        // Cleared as the block ends, so that a later Show doesn't take the spent id for a hide
        // still under way.
        if (isHide)
            menu->_hideBlock = 0;
        menu->LeaveBlockList();
        if (isHide)
            menu->GetObject().SetActive(false);
    };
    // A wait needs an active host; an inactive screen ends its block at once.
    if (!IsActiveAndEnabled()) {
        end();
        return;
    }
    TimerId timer = After(time, end, TimeKind::Real);
    // Only a hide's timer is kept: a non-zero `_hideBlock` tells CancelPendingHide that a
    // deactivation is still ahead. The list is asked again so that no id is kept for a block that
    // has already ended.
    if (isHide && timer && IsAnimating(*this))
        _hideBlock = timer;
}

void BaseMenu::ClearInputBlockList() {
    AnimatingMenus.clear();
    _changingState = false;
}

void BaseMenu::SendMenuEvent(const std::string& eventName) {
    if (eventName.empty())
        return;
    if (auto* manager = dynamic_cast<TMUIManager*>(BaseUIManager::InstanceIfAny()))
        manager->ChangeFSMState(eventName);
}

std::string BaseMenu::EventOf(const Ref<Button>& button) {
    Button* live = button.Get();
    return live ? "On" + live->GetObject().Name() : std::string();
}

bool BaseMenu::EscapeFor(std::string_view state) const {
    InputSystem* input = InputSystem::Find(GetWorld());
    if (!input || !input->KeyDown(Key::Escape) || _changingState)
        return false;
    auto* manager = dynamic_cast<TMUIManager*>(BaseUIManager::InstanceIfAny());
    StateMachine* machine = manager ? manager->fsm.Get() : nullptr;
    // The whole state name is compared, so "LevelMenu_Back" doesn't match "LevelMenu" although
    // both show the same screen.
    return machine && machine->ActiveStateName() == state;
}

void BaseMenu::OnUpdate() {
    InputSystem* input = InputSystem::Find(GetWorld());
    if (!input || !input->KeyDown(Key::T))
        return;
    // Lists the screens whose block is running, which helps to find the one that keeps the input
    // closed.
    for (const Ref<BaseMenu>& menu : AnimatingMenus) {
        if (BaseMenu* live = menu.Get())
            Log::Info("{}", live->GetObject().Name());
    }
}

void BaseMenu::OnDisable() {
    if (Animator* animator = windowAnimationController.Get())
        animator->Play(kWindowHidden);
    // The object can be switched off from outside in mid-block, as DisableMenusInChildren does;
    // its entry must not stay behind and hold the flag.
    LeaveBlockList();
}

void BaseMenu::OnDestroy() {
    LeaveBlockList();
}

bool BaseMenu::IsAnimating(const BaseMenu& menu) {
    return std::any_of(AnimatingMenus.begin(), AnimatingMenus.end(),
                       [&](const Ref<BaseMenu>& entry) { return entry.Get() == &menu; });
}

void BaseMenu::LeaveBlockList() {
    // A screen that isn't listed must not clear the flag, which another screen may have raised for
    // a fade that hasn't reached its block yet.
    if (!IsAnimating(*this))
        return;
    // Dead references go as well, or a destroyed screen would keep the list from ever becoming
    // empty. With A and B listed, A's leaving keeps the flag set and B's clears it.
    std::erase_if(AnimatingMenus,
                  [this](const Ref<BaseMenu>& entry) { return !entry || entry.Get() == this; });
    if (AnimatingMenus.empty())
        _changingState = false;
}

void BaseMenu::CancelPendingHide() {
    if (Component* host = _hideDelayHost.Get(); host && _hideDelay)
        host->CancelTimer(_hideDelay);
    _hideDelay = 0;
    _hideDelayHost.Reset();
    Tween::Stop(_fade);
    _fade = 0;
    if (_hideBlock) {
        CancelTimer(_hideBlock);
        _hideBlock = 0;
        // The show under way keeps the flag set; its own block ends it.
        std::erase_if(AnimatingMenus, [this](const Ref<BaseMenu>& entry) { return entry.Get() == this; });
    }
}

void BaseMenu::SetAlpha(CanvasGroup& group, float alpha) {
    group.alpha = alpha;
    for (const Ref<Text>& outline : _outlines) {
        if (Text* text = outline.Get()) {
            // Colour and width are read back so that only the outline's alpha follows the group.
            Color color = text->OutlineColor();
            color.a = alpha;
            text->SetOutline(color, text->OutlineWidth());
        }
    }
}

void BaseMenu::Fade(CanvasGroup& group, float from, float to, float time, void (BaseMenu::*done)()) {
    Tween::Stop(_fade);
    Ref<BaseMenu> self(this);
    Ref<CanvasGroup> target(&group);
    _fade = Tween::Value(GetObject(), from, to,
                         [self, target](float value) {
                             if (BaseMenu* menu = self.Get(); menu && target)
                                 menu->SetAlpha(*target, value);
                         },
                         {.duration = time, .time = TimeKind::Real, .onComplete = [self, done] {
                              if (BaseMenu* menu = self.Get()) {
                                  // Cleared before `done` runs, since an override called through
                                  // that pointer may start a new fade, whose id must not be wiped.
                                  menu->_fade = 0;
                                  (menu->*done)();
                              }
                          }});
}

void BaseMenu::PlaySound(const char* step, const char* fallback) {
    SoundManager* sound = SoundManager::InstanceIfAny();
    if (!sound)
        return;
    // A class named "Selector" tries "OnSelectorShow" first and falls back to "OnMenuShow".
    std::string own = "On" + std::string(ClassName()) + step;
    if (!sound->TryPlaySound(own))
        sound->TryPlaySound(fallback);
}

void TMBaseMenu::OnNoButton() {
    // Takes back the `exitState` that otherscreens::Exit sets when it asks the question.
    if (TMUIManager* manager = TMUIManager::Instance())
        manager->exitState = false;
}

}  // namespace nk
