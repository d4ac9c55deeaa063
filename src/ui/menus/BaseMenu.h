#pragma once

#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Animator;
class Button;
class CanvasGroup;
class Text;

/// The base of every screen. A screen sits on an object of its own in a menu scene;
/// the menu manager activates it when the menu machine enters the state named after
/// it and calls OnMenuStart. The screen then shows itself, handles its input, hides
/// itself and sends the machine the event that leads on.
///
/// Showing and hiding fade the screen's canvas group, or play the window animator's
/// states "WindowIn", "WindowOut" and "WindowHidden". While any screen appears or
/// disappears one shared flag, `_changingState`, tells every screen to ignore Escape
/// and most buttons. All timing is on real time, so screens work at time scale 0.
class BaseMenu : public Component {
public:
    /// Seconds the input stays blocked after a show without a window animator.
    static constexpr double kShowBlock = 0.25;
    /// Seconds from the start of a hide without a window animator to the deactivation.
    static constexpr double kHideBlock = 1.0;

    /// Set while any screen is appearing or disappearing.
    static inline bool _changingState = false;
    /// The screens whose input block is running.
    static inline std::vector<Ref<BaseMenu>> AnimatingMenus;

    /// When set, showing and hiding play its states instead of fading.
    Ref<Animator> windowAnimationController;
    /// Cached by OnMenuStart when unset.
    Ref<CanvasGroup> canvasGroup;
    /// Whether the menu manager hides this screen when it starts.
    bool hideOnStart = true;

    /// Sends the menu machine `eventName` through the game's menu manager; nothing
    /// without one, or for an empty name.
    static void SendMenuEvent(const std::string& eventName);
    /// "On" followed by the button's object name: the event many buttons send; empty
    /// without a button.
    static std::string EventOf(const Ref<Button>& button);

    /// The loaded screen of class T (or derived): the cached one, else the first on an
    /// active object of the current world, else null. Never creates a screen.
    template <typename T>
    static T* Instance();

    /// Called by the menu manager every time the machine enters this screen's state,
    /// also when it is already shown. Caches the canvas group and translates the texts
    /// of the loaded scenes; overrides call it first, then set up and call Show.
    virtual void OnMenuStart();
    /// A finished screen's step; usually sends the machine its next event. Empty here.
    virtual void OnComplete() {}
    /// Shows the screen over `time` seconds of real time (0: at once). Cancels a hide
    /// still pending. Does nothing when the object has no canvas group.
    virtual void Show(float time);
    /// Hides the screen: its fade of `time` seconds starts after `_animDelay`; the
    /// object is switched off when the hide's input block ends. Before the first
    /// OnMenuStart this only sets the flag.
    virtual void Hide(float time);
    /// The screen has appeared: starts the show's input block.
    virtual void OnShowComplete();
    /// Blocks the input of all screens for `time` seconds of real time, then switches
    /// this screen's object off when `isHide`.
    virtual void UserInputBlocker(float time, bool isHide);
    /// Ends every block at once and clears the flag.
    virtual void ClearInputBlockList();
    /// The hide has finished. Empty here.
    virtual void OnHideComplete() {}
    /// Binds buttons, once (guarded by `_isInit`). Empty here.
    virtual void InitButtons() {}
    virtual void OnShowStart();
    virtual void OnHideStart();
    /// A confirmation's answers, called on the screen that asked. Empty here.
    virtual void OnYesButton() {}
    virtual void OnNoButton() {}
    /// The screen's back or exit action.
    virtual void OnExitButton() = 0;

    static void Describe(Schema<BaseMenu>& schema);

protected:
    /// A screen at the root of its scene is kept across scene loads.
    void OnCreate() override;
    void OnUpdate() override;
    /// Plays "WindowHidden" and leaves the set of blocking screens.
    void OnDisable() override;
    void OnDestroy() override;

    /// Whether Escape went down this frame while no screen is changing and the menu
    /// machine stands in `state`: the back key's test of every screen.
    bool EscapeFor(std::string_view state) const;

    std::vector<Ref<Text>> _outlines;
    /// Seconds between the start of a hide and its fade-out or completion.
    float _animDelay = 0.35f;
    Ref<Button> _closeButton;
    bool _isInit = false;

private:
    static bool IsAnimating(const BaseMenu& menu);
    /// Leaves the set; clears the flag when the set became empty.
    void LeaveBlockList();
    void SetAlpha(CanvasGroup& group, float alpha);
    void PlaySound(const char* step, const char* fallback);
    void CancelPendingHide();
    /// Fades from `from` to `to`, calling `done` at the end.
    void Fade(CanvasGroup& group, float from, float to, float time, void (BaseMenu::*done)());

    TweenId _fade = 0;
    Ref<Component> _hideDelayHost;
    TimerId _hideDelay = 0;
    TimerId _hideBlock = 0;
};

/// The game's own base of its screens: a No answer to a confirmation lets the next
/// quit request be routed again instead of quitting.
class TMBaseMenu : public BaseMenu {
public:
    void OnNoButton() override;
};

template <typename T>
T* BaseMenu::Instance() {
    static Ref<T> cached;
    if (T* live = cached.Get(); live && !live->IsDoomed())
        return live;
    cached.Reset();
    if (World* world = World::Current())
        cached = Ref<T>(world->FindFirst<T>());
    return cached.Get();
}

}  // namespace nk
