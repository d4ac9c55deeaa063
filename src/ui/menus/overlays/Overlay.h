#pragma once

#include "engine/motion/Tween.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/ScreenLinks.h"

#include <functional>
#include <vector>

namespace nk {

class UiImage;
class Text;

/// A black screen that fades in over everything, changes the scenery while the
/// screen is black and fades out again. The loading overlay, this class itself,
/// removes the level being played, restarts it when a retry asks for that, runs the
/// actions the previous screen queued with the menu manager and moves the machine
/// on. It stays black when the machine then reaches a level or the map, whose
/// screens fade it out once they are ready; otherwise it fades out as soon as no
/// scene is loading.
///
/// Every fade lasts one second of real time whatever time it is given. A show while
/// it is up and a hide while it is down are ignored.
class Overlay : public BaseMenu, public OverlayLinks {
public:
    using Action = std::function<void()>;

    /// Seconds of real time of each fade.
    static constexpr float kFadeSeconds = 1;

    /// The overlay created last; null when it is gone.
    static Overlay* Instance() { return _instance.Get(); }

    bool IsHidden() const { return _isHidden; }

    void OnMenuStart() override;
    /// The screen is black: the loading overlay's change of scenery.
    void OnComplete() override;
    /// Fades in; never sleeps the screen while up.
    void Show(float time) override;
    /// Fades out; gives the screen-sleep rule back.
    void Hide(float time) override;
    /// Switches off, releases every screen's input and raises HideCompleted.
    void OnHideComplete() override;
    void OnExitButton() override {}

    /// Whether the loading overlay stays black on reaching the state `state`: a
    /// level, its shop or the map, compared in lower case.
    static bool StaysUpFor(const std::string& state);

    static void Describe(Schema<Overlay>& schema);

protected:
    /// Records this overlay as the one created last.
    void OnCreate() override;

    /// Hides every other screen, keeping this one.
    void HideOtherMenus();

private:
    /// Takes the image of the overlay's own object and its "Text" child.
    void TakeParts();
    /// Black at `value` / 255, the text and the picture white at the same alpha.
    void Apply(float value);
    void FadeTo(float from, float to, void (Overlay::*done)());

    static inline Ref<Overlay> _instance;

    Ref<UiImage> _image;
    Ref<Text> _text;
    bool _isHidden = true;
    Ref<UiImage> _dog;
    std::vector<Action> _onCompleteActions;
    TweenId _fadeTween = 0;
};

/// The black between the pre-level shop and play: once black it puts the HUD and the
/// level into play (the chosen timeline, the product slots' play look, the bought
/// upgrades) and fades out.
class MidLevelOverlay final : public Overlay {
public:
    void OnComplete() override;
};

/// A plain fade: once black it moves the machine on and fades out.
class Fade final : public Overlay {
public:
    void OnComplete() override;
};

}  // namespace nk
