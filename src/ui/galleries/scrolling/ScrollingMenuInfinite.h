#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "engine/widgets/ScrollArea.h"
#include "ui/menus/BaseMenu.h"

#include <string>
#include <vector>

namespace nk {

class Button;
class Camera;
class Object;
class ScrollingMenuInfiniteElement;

/// An endless horizontal carousel of photos: the who-is-who gallery. The photos are
/// the children of `goPhotos`, which carries the scroll area (its content is itself;
/// its parent, this screen's object, is the viewport). A tap on a photo centres it at
/// the rest point, kRestOffset world units left of the screen's centre, and shows its
/// card (ScrollingMenuInfiniteElement); a drag takes over from the centring
/// (ScrollingMenuInfiniteDrag). The row wraps: whenever its last photo comes into view
/// the first one moves behind it, and the other way round, one photo a frame at most.
/// The row must therefore be wider than the view, else photos move every frame.
///
/// For the chosen photo the scene holds an object named "Preview" followed by that
/// photo's object name, whose children's animators play "PreviewShow" when the gallery
/// opens and "PreviewHide" when it closes. Without one the start stops early: no
/// centring and no show.
///
/// The order of the photos, the chosen one and the first-start flag last as long as
/// the scene.
class ScrollingMenuInfinite : public BaseMenu {
public:
    /// World units between the screen's centre and the rest point, to the left.
    static constexpr float kRestOffset = 40;
    static constexpr const char* kPreviewPrefix = "Preview";
    static constexpr const char* kPreviewShow = "PreviewShow";
    static constexpr const char* kPreviewHide = "PreviewHide";
    /// Seconds of the gallery's fades.
    static constexpr float kFadeTime = 0.1f;

    Ref<Button> backBtn;
    /// The row: the scroll area's content, whose children are the photos.
    Ref<Object> goPhotos;
    /// Finds the screen's centre in world units; without one, the canvas's own world.
    Ref<Camera> mainCamera;
    /// The chosen photo; the scene's value is the one chosen at the first opening.
    Ref<Object> currentlyChosenOption;
    /// Seconds before a newly chosen photo's card shows; counts down on scaled time.
    float animationWait = 0;
    /// The cards' animator states: at rest hidden and shown, and the two ways between.
    std::string hiddenAnimation;
    std::string shownAnimation;
    std::string hideAnimation;
    std::string showAnimation;
    Ref<Object> _mouseInputBlocker;

    void OnMenuStart() override;
    /// Closes the gallery: fades it out, plays the chosen preview's "PreviewHide" and
    /// hides the blocker; OnComplete follows the fade.
    virtual void BackButtonHandler();
    void OnHideComplete() override;
    /// Logs "On complete Scroll" and sends the machine "OnComplete".
    void OnComplete() override;
    void OnExitButton() override { BackButtonHandler(); }

    /// When the last photo is in view, moves the first behind it. Whether one moved.
    bool SwapLast();
    /// When the first photo is in view, moves the last before it. Whether one moved.
    bool SwapFirst();
    /// Starts moving the row until `middle` has reached the rest point; the routine's id.
    RoutineId StartCentring(RectTransform& middle);
    void StopCentring(RoutineId id);
    /// The world x at which a chosen photo comes to rest (set at each start).
    float Destination() const { return _destination; }
    /// The photos in their current left-to-right order.
    const std::vector<Ref<RectTransform>>& Elements() const { return _elements; }
    float ElementWidth() const { return _elementWidth; }
    ScrollArea* Scroll() const { return _scroll.Get(); }
    /// The element component of the chosen photo, or null.
    ScrollingMenuInfiniteElement* ChosenElement() const;

    static void Describe(Schema<ScrollingMenuInfinite>& schema);

protected:
    void OnUpdate() override;

private:
    void LayOutRow(bool firstStart);
    float ScreenCentreWorldX() const;
    bool IsInView(const RectTransform& element) const;
    /// Plays `state` on the animators of the chosen photo's preview; false without one.
    bool PlayPreview(const char* state);
    void SetBlockerShown(bool shown);
    Routine MarkInitialized();
    Routine Turn(Ref<RectTransform> middle);

    Ref<ScrollArea> _scroll;
    std::vector<Ref<RectTransform>> _elements;
    /// Canvas units per second of the centring.
    float _scrollVelocity = 1500;
    float _destination = 0;
    float _elementWidth = 100;
    bool _initialized = false;
};

}  // namespace nk
