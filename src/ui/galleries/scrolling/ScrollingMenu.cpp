/*
 * Runs a one-column screen from its start until it is left. The start finds the parts, measures
 * the column and sets `_isInitialized`, which lets OnUpdate handle the escape key, the bounds and
 * the auto-scroll. The key, the back button and the end of the auto-scroll all lead to
 * BackButtonHandler, which clears that flag and sends the leaving event. Movement goes through the
 * velocity of two scroll areas, `_scrollRect` for the auto-scroll and `_contentScrollRect` for the
 * player's drag.
 */
#include "ui/galleries/scrolling/ScrollingMenu.h"

#include "engine/base/Log.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "ui/galleries/scrolling/LocalPlacement.h"
#include "ui/menus/BaseUIManager.h"

namespace nk {
namespace {

RectTransform* RectOf(Object* object) {
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

/// Sets a layout element's minimum height to its graphic's preferred height; returns that height.
float PinPreferredHeight(Graphic& graphic) {
    LayoutElement* element = graphic.GetComponent<LayoutElement>();
    // A graphic without a layout element is not pinned and counts as 0 in the column's sum.
    if (!element)
        return 0;
    float height = graphic.PreferredSize().y;
    element->minHeight = height;
    return height;
}

}  // namespace

void ScrollingMenu::Describe(Schema<ScrollingMenu>& schema) {
    schema.Field("backBtn", &ScrollingMenu::backBtn)
        .Field("content", &ScrollingMenu::content)
        .Field("scrollingElement", &ScrollingMenu::scrollingElement)
        .Field("autoScroll", &ScrollingMenu::autoScroll)
        .Field("autoScrollSpeed", &ScrollingMenu::autoScrollSpeed)
        .Field("hasBounds", &ScrollingMenu::hasBounds)
        .Field("sizeScaleWithContent", &ScrollingMenu::sizeScaleWithContent)
        .Field("blockInput", &ScrollingMenu::blockInput)
        .Field("_mouseInputBlocker", &ScrollingMenu::_mouseInputBlocker);
    schema.Handler("BackButtonHandler", &ScrollingMenu::BackButtonHandler);
}

void ScrollingMenu::OnMenuStart() {
    // Neither the base start nor Show: the column is up as soon as it is activated. The
    // group is still cached, and made opaque again after an overlay cleared the screens.
    if (!canvasGroup)
        canvasGroup = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
    if (CanvasGroup* group = canvasGroup.Get())
        group->alpha = 1;
    if (blockInput)
        SetBlockerShown(true);
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects(&GetObject());

    FindParts();
    RectTransform* column = _contentRect.Get();
    // Returning here skips setting `_isInitialized`, so on a first start OnUpdate does no
    // scrolling work.
    if (!column) {
        Log::Warning("ScrollingMenu '{}' has no content column", GetObject().Name());
        return;
    }
    Object& columnObject = column->GetObject();
    // Elements of 200, 300 and 500 units give 1000; the spacing between them is not counted.
    // StepAutoScroll measures the end against this sum.
    _height = 0;
    for (size_t i = 0; i < columnObject.ChildCount(); ++i) {
        if (RectTransform* element = RectOf(columnObject.Child(i)))
            _height += element->Size().y;
    }
    Log::Info("height {}", _height);
    _lastElement.Reset();
    // The last child starts at local 0, so its y later tells how far the auto-scroll has carried
    // it.
    if (columnObject.ChildCount() > 0) {
        if (RectTransform* last = RectOf(columnObject.Child(columnObject.ChildCount() - 1))) {
            _lastElement = Ref<RectTransform>(last);
            SetLocalPositionOf(*last, Vec2(0));
        }
    }
    if (sizeScaleWithContent)
        SizeColumnToContent(*column);
    SetLocalPositionOf(*column, Vec2(0));
    _isInitialized = true;
    _firstUpdate = false;
    if (scrollingElement)
        StartRoutine(StretchScrollingElement());
    if (Button* back = backBtn.Get())
        back->GetObject().SetActive(true);
}

void ScrollingMenu::FindParts() {
    // The handles are cleared before the early return, so a restart without a column keeps no part
    // from the showing before.
    Object* column = content.Get();
    _contentRect = Ref<RectTransform>(RectOf(column));
    _maskRect.Reset();
    _scrollRect.Reset();
    _contentScrollRect.Reset();
    if (!column)
        return;
    Mask* mask = column->GetComponent<Mask>();
    if (!mask && column->Parent())
        mask = column->Parent()->GetComponent<Mask>();
    if (mask)
        _maskRect = Ref<RectTransform>(mask->GetComponent<RectTransform>());
    // The auto-scroll looks for its area on the column, then on the menu's own object; the drag's
    // area is searched for through the column's parents.
    ScrollArea* own = column->GetComponent<ScrollArea>();
    _scrollRect = Ref<ScrollArea>(own ? own : GetComponent<ScrollArea>());
    _contentScrollRect = Ref<ScrollArea>(column->GetComponentInParent<ScrollArea>());
}

void ScrollingMenu::SizeColumnToContent(RectTransform& column) {
    Object& columnObject = column.GetObject();
    float sum = 0;
    for (UiImage* image : columnObject.GetComponentsInChildren<UiImage>()) {
        if (image->IsActiveAndEnabled())
            sum += PinPreferredHeight(*image);
    }
    for (Text* text : columnObject.GetComponentsInChildren<Text>()) {
        if (text->IsActiveAndEnabled())
            sum += PinPreferredHeight(*text);
    }
    float spacing = 0;
    if (auto* group = columnObject.GetComponent<VerticalLayoutGroup>())
        spacing = group->spacing;
    size_t count = columnObject.ChildCount();
    // The count is unsigned, so an empty column is handled apart: 0 - 1 would wrap to a huge
    // number. Four children with a spacing of 10 add 30.
    float gaps = count > 0 ? float(count - 1) : 0.f;
    column.SetHeight(sum + spacing * gaps);
}

Routine ScrollingMenu::StretchScrollingElement() {
    co_await NextFrame{};
    // Fetched after the wait, so no raw pointer is held across the frame. Anchors from 0 to 1 with
    // zero offsets make the element match its parent's rectangle.
    if (RectTransform* element = scrollingElement.Get()) {
        element->SetAnchors(Vec2(0), Vec2(1));
        element->SetOffsetMin(Vec2(0));
        element->SetOffsetMax(Vec2(0));
    }
}

void ScrollingMenu::OnUpdate() {
    BaseMenu::OnUpdate();
    if (!_isInitialized)
        return;
    if (EscapeFor(GetObject().Name())) {
        BackButtonHandler();
        return;
    }
    // Stops leftover movement once after each start. It must come before StepAutoScroll, which
    // sets its speed in the same update and may use the same area.
    if (!_firstUpdate) {
        if (ScrollArea* area = _contentScrollRect.Get())
            area->StopMovement();
        _firstUpdate = true;
    }
    if (hasBounds)
        KeepWithinBounds();
    if (autoScroll)
        StepAutoScroll();
}

void ScrollingMenu::KeepWithinBounds() {
    RectTransform* column = _contentRect.Get();
    RectTransform* mask = _maskRect.Get();
    if (!column || !mask)
        return;
    Vec2 local = LocalPositionOf(*column);
    float half = mask->Size().y / 2;
    float height = column->Size().y;
    ScrollArea* area = _contentScrollRect.Get();
    Vec2 velocity = area ? area->Velocity() : Vec2(0);
    // A mask 600 high gives a half of 300, so a column of 1000 may lie from 300 to 700: a y of 250
    // is put at 285, one of 720 at 715. Only speed that points further out is zeroed; speed back
    // inward is kept.
    if (local.y < half) {
        SetLocalPositionOf(*column, {local.x, half - kBoundsSlack});
        if (area && velocity.y < 0)
            area->SetVelocity({velocity.x, 0});
    } else if (local.y > height - half) {
        SetLocalPositionOf(*column, {local.x, height - half + kBoundsSlack});
        if (area && velocity.y > 0)
            area->SetVelocity({velocity.x, 0});
    }
}

void ScrollingMenu::StepAutoScroll() {
    if (RectTransform* last = _lastElement.Get()) {
        float y = LocalPositionOf(*last).y;
        // With a measured height of 1000 the end comes once the last child has risen above 1000,
        // about ten seconds at the default speed of 100.
        if (y > _height) {
            Log::Info("{}", y + _height);
            OnAutoScrollEnd();
            // The end hook normally runs the back action, which has just stopped the area; going
            // on would set it rolling again.
            if (!_isInitialized)
                return;
        }
    }
    ScrollArea* area = _scrollRect.Get();
    // Checked at each update, so a drag or slowing that changes the speed is overruled and
    // sideways speed is dropped with it.
    if (area && area->Velocity().y != autoScrollSpeed)
        area->SetVelocity({0, autoScrollSpeed});
}

void ScrollingMenu::OnAutoScrollEnd() {
    BackButtonHandler();
}

void ScrollingMenu::BackButtonHandler() {
    // Cleared before the `_changingState` check, so a finished auto-scroll does not call its end
    // hook every frame while a screen change holds up the leaving.
    _isInitialized = false;
    if (autoScroll) {
        if (ScrollArea* area = _scrollRect.Get())
            area->StopMovement();
    }
    if (_changingState)
        return;
    if (Button* back = backBtn.Get())
        back->GetObject().SetActive(false);
    if (BaseUIManager* manager = BaseUIManager::InstanceIfAny()) {
        // The callback captures nothing and looks the scene manager up when it runs, so it does
        // not need this menu to exist by then.
        manager->OnOverlayShow([] {
            if (BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny())
                scenes->UnloadLevel(kCreditsScene);
        });
    }
    if (fromLevel) {
        SendMenuEvent("OnBackToGame");
        return;
    }
    SendMenuEvent("OnComplete");
    if (blockInput)
        SetBlockerShown(false);
}

void ScrollingMenu::SetBlockerShown(bool shown) {
    // The blocker is optional, and one already in the wanted state is not switched again.
    if (Object* blocker = _mouseInputBlocker.Get(); blocker && blocker->IsActiveSelf() != shown)
        blocker->SetActive(shown);
}

}  // namespace nk
