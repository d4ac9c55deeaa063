#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "engine/widgets/ScrollArea.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/ScreenLinks.h"

namespace nk {

class Button;
class Object;

/// A screen whose content is one column longer than the screen: the credits, a long
/// how-to-play sheet, the customers' gallery. The column (`content`) sits in a scroll
/// area under a mask; its direct children are the elements.
///
/// With `autoScroll` the column rolls up by itself at `autoScrollSpeed` and the screen
/// ends once its last element has passed: the end is measured on that last child's
/// own local height, so the scroll area must move that child (its `content` is the
/// last element). With `hasBounds` the column stays within its mask, give or take
/// kBoundsSlack units, and a fling toward an end stops there.
///
/// The screen is visible as soon as the menu manager activates it; it never hides
/// itself: leaving sends the machine "OnComplete" (or "OnBackToGame" when `fromLevel`,
/// which the opener sets) and the machine's next screen and the loading overlay take
/// it away. Leaving also asks the overlay to unload the scene "Credits" once black.
class ScrollingMenu : public BaseMenu, public ScrollingMenuLinks {
public:
    /// How far past either end of the mask a bounded column may be pulled.
    static constexpr float kBoundsSlack = 15;
    static constexpr const char* kCreditsScene = "Credits";

    /// Shown at start, hidden when leaving.
    Ref<Button> backBtn;
    /// The column; its direct children are the elements.
    Ref<Object> content;
    /// Optional: stretched over its parent one frame after the start.
    Ref<RectTransform> scrollingElement;
    bool autoScroll = false;
    /// The vertical velocity while auto-scrolling, canvas units per second.
    float autoScrollSpeed = 100;
    bool hasBounds = false;
    /// Sizes the column to its texts and images at start (each needs a LayoutElement).
    bool sizeScaleWithContent = false;
    /// Shows `_mouseInputBlocker` while open.
    bool blockInput = true;
    Ref<Object> _mouseInputBlocker;

    /// Sets the column up and starts the per-frame work; shows the back button.
    void OnMenuStart() override;
    /// The last element has passed. Here: the back action.
    virtual void OnAutoScrollEnd();
    /// Stops the per-frame work and the auto-scroll, then, unless a screen is changing,
    /// leaves (see the class comment). A request while one is changing only stops.
    virtual void BackButtonHandler();
    void OnExitButton() override { BackButtonHandler(); }

    /// Whether the per-frame work (keys, bounds, auto-scroll) runs.
    bool IsScrolling() const { return _isInitialized; }
    /// The summed height of the column's elements, measured at start.
    float ColumnHeight() const { return _height; }

    static void Describe(Schema<ScrollingMenu>& schema);

protected:
    void OnUpdate() override;

private:
    void FindParts();
    void SizeColumnToContent(RectTransform& column);
    void KeepWithinBounds();
    void StepAutoScroll();
    Routine StretchScrollingElement();
    void SetBlockerShown(bool shown);

    Ref<RectTransform> _contentRect;
    Ref<RectTransform> _maskRect;
    /// The area that rolls the column by itself, and the one a player drags.
    Ref<ScrollArea> _scrollRect;
    Ref<ScrollArea> _contentScrollRect;
    bool _isInitialized = false;
    bool _firstUpdate = false;
    float _height = 0;
    Ref<RectTransform> _lastElement;
};

/// A long how-to-play sheet laid out as one column.
class HowToPlayMenu final : public ScrollingMenu {};

/// The gallery of the game's customers: a column of pictures with captions.
class CustomersMenu final : public ScrollingMenu {};

}  // namespace nk
