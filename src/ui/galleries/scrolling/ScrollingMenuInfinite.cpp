/*
 * Keeps a row of photos endless by holding their rects in left-to-right order and carrying one
 * from end to end when the outermost comes into view. Opening lays the row out, fixes the rest
 * point in world x, plays the chosen photo's preview and starts a routine that drives the scroll
 * area's velocity until that photo arrives. Wrapping runs in the per-frame update, so it serves
 * centring and dragging alike. `_initialized` holds updates back until the frame after the first
 * layout and tells later openings to keep the order they find. Closing starts a fade, and its end
 * sends the menu event.
 */
#include "ui/galleries/scrolling/ScrollingMenuInfinite.h"

#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"
#include "framework/language/LangManager.h"
#include "ui/galleries/scrolling/LocalPlacement.h"
#include "ui/galleries/scrolling/ScrollingMenuInfiniteElement.h"

#include <algorithm>
#include <string>

namespace nk {
namespace {

RectTransform* RectOf(Object* object) {
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

/// The rectangle's corners in `space`'s own coordinates, as a box.
Rect BoxIn(const RectTransform& rect, const Object& space) {
    // The box starts inside out, so the first corner sets both ends and the others can only widen
    // it.
    Vec2 low(INFINITY), high(-INFINITY);
    for (Vec2 corner : rect.WorldCorners()) {
        Vec2 local = space.WorldToLocal(corner);
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    return Rect::FromMinMax(low, high);
}

}  // namespace

void ScrollingMenuInfinite::Describe(Schema<ScrollingMenuInfinite>& schema) {
    schema.Field("backBtn", &ScrollingMenuInfinite::backBtn)
        .Field("goPhotos", &ScrollingMenuInfinite::goPhotos)
        .Field("mainCamera", &ScrollingMenuInfinite::mainCamera)
        .Field("currentlyChosenOption", &ScrollingMenuInfinite::currentlyChosenOption)
        .Field("animationWait", &ScrollingMenuInfinite::animationWait)
        .Field("hiddenAnimation", &ScrollingMenuInfinite::hiddenAnimation)
        .Field("shownAnimation", &ScrollingMenuInfinite::shownAnimation)
        .Field("hideAnimation", &ScrollingMenuInfinite::hideAnimation)
        .Field("showAnimation", &ScrollingMenuInfinite::showAnimation)
        .Field("_mouseInputBlocker", &ScrollingMenuInfinite::_mouseInputBlocker)
        .Field("scrollVelocity", &ScrollingMenuInfinite::_scrollVelocity);
    schema.Handler("BackButtonHandler", &ScrollingMenuInfinite::BackButtonHandler);
}

void ScrollingMenuInfinite::OnMenuStart() {
    // No base start: only this screen's texts are translated, below.
    if (!canvasGroup)
        canvasGroup = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
    SetBlockerShown(true);
    // The first opening builds the list from the row's children; later ones keep the wrapped
    // order. The rest point is set next, before any centring, because Turn measures against it.
    LayOutRow(!_initialized);
    _destination = ScreenCentreWorldX() - kRestOffset;
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects(&GetObject());
    if (!PlayPreview(kPreviewShow)) {
        Log::Warning("ScrollingMenuInfinite '{}': no preview for the chosen photo", GetObject().Name());
        return;
    }
    // The element keeps the routine's id, so a later tap or a drag can stop this opening move like
    // any other.
    if (ScrollingMenuInfiniteElement* chosen = ChosenElement()) {
        if (RectTransform* rect = chosen->GetComponent<RectTransform>())
            chosen->movementCoroutine = StartCentring(*rect);
    }
    Show(kFadeTime);
}

void ScrollingMenuInfinite::LayOutRow(bool firstStart) {
    Object* row = goPhotos.Get();
    if (!row)
        return;
    if (firstStart) {
        StartRoutine(MarkInitialized());
        _scroll = Ref<ScrollArea>(row->GetComponent<ScrollArea>());
        _elements.clear();
        for (size_t i = 0; i < row->ChildCount(); ++i) {
            RectTransform* element = RectOf(row->Child(i));
            if (!element)
                continue;
            // With photos 100 wide the third child lands at x 200. Photos must share one width:
            // wrapping and later openings step by the first photo's width alone.
            SetLocalPositionOf(*element, {element->Size().x * float(i), 0});
            _elements.emplace_back(element);
        }
        if (!_elements.empty() && _elements.front())
            _elementWidth = _elements.front()->Size().x;
        return;
    }
    for (size_t i = 0; i < _elements.size(); ++i) {
        if (RectTransform* element = _elements[i].Get())
            SetLocalPositionOf(*element, {_elementWidth * float(i), 0});
    }
    // Any offset does: the centring then brings the chosen photo to the rest point.
    if (RectTransform* rowRect = row->GetComponent<RectTransform>()) {
        Vec2 local = LocalPositionOf(*rowRect);
        // Ten photos 100 wide put the row at x -500; its y stays as it was.
        SetLocalPositionOf(*rowRect, {-0.5f * _elementWidth * float(_elements.size()), local.y});
    }
}

// Raises the flag one frame late, so OnUpdate neither wraps photos nor answers Escape in the frame
// of the first layout.
Routine ScrollingMenuInfinite::MarkInitialized() {
    co_await NextFrame{};
    _initialized = true;
}

// Averages the world x of the screen's left and right edges. With neither a camera nor a canvas
// the centre counts as 0, which puts the rest point at -40.
float ScrollingMenuInfinite::ScreenCentreWorldX() const {
    if (Camera* camera = mainCamera.Get()) {
        float left = camera->ScreenToWorld({0, 0}).x;
        float right = camera->ScreenToWorld({float(camera->PixelWidth()), 0}).x;
        return (left + right) / 2;
    }
    // Without a camera the canvas's own world: for an overlay, pixels from the left edge.
    Object* row = goPhotos.Get();
    RectTransform* rowRect = RectOf(row);
    Canvas* canvas = rowRect ? rowRect->RootCanvas() : nullptr;
    RectTransform* screen = canvas ? canvas->GetComponent<RectTransform>() : nullptr;
    if (!screen)
        return 0;
    auto corners = screen->WorldCorners();
    return (corners[0].x + corners[2].x) / 2;
}

void ScrollingMenuInfinite::OnUpdate() {
    BaseMenu::OnUpdate();
    if (!_initialized)
        return;
    if (animationWait > 0)
        animationWait = std::max(0.f, animationWait - float(GetWorld().GetTime().deltaTime));
    if (EscapeFor(GetObject().Name())) {
        BackButtonHandler();
        return;
    }
    // At most one swap a frame: with both end photos in view, SwapFirst would bring back the photo
    // SwapLast had just moved.
    if (!SwapLast())
        SwapFirst();
}

// Compares boxes in the viewport's own coordinates. Edges that merely touch do not count: in a
// view from 0 to 800, a photo starting at 800 is out and one at 799 is in. Without a viewport
// nothing is in view, so the row does not wrap.
bool ScrollingMenuInfinite::IsInView(const RectTransform& element) const {
    ScrollArea* scroll = _scroll.Get();
    RectTransform* viewport = scroll ? scroll->Viewport() : nullptr;
    if (!viewport)
        return false;
    Rect box = BoxIn(element, viewport->GetObject());
    Rect view = viewport->LocalRect();
    return box.x < view.x + view.width && view.x < box.x + box.width && box.y < view.y + view.height &&
           view.y < box.y + box.height;
}

bool ScrollingMenuInfinite::SwapLast() {
    if (_elements.size() < 2 || !_elements.back() || !IsInView(*_elements.back()))
        return false;
    Ref<RectTransform> first = _elements.front();
    _elements.erase(_elements.begin());
    // Measured from the last photo, which is still at the back because the moved one is not yet
    // re-added. A last photo at 900 with width 100 gives 1000.
    Vec2 behind = LocalPositionOf(*_elements.back()) + Vec2(_elementWidth, 0);
    _elements.push_back(first);
    if (RectTransform* moved = first.Get())
        SetLocalPositionOf(*moved, behind);
    return true;
}

bool ScrollingMenuInfinite::SwapFirst() {
    if (_elements.size() < 2 || !_elements.front() || !IsInView(*_elements.front()))
        return false;
    Ref<RectTransform> last = _elements.back();
    _elements.pop_back();
    _elements.insert(_elements.begin(), last);
    // After the insert, index 1 is the photo that used to be first; if it stands at -300 and the
    // width is 100, the moved one goes to -400.
    Vec2 before = LocalPositionOf(*_elements[1]) - Vec2(_elementWidth, 0);
    if (RectTransform* moved = last.Get())
        SetLocalPositionOf(*moved, before);
    return true;
}

RoutineId ScrollingMenuInfinite::StartCentring(RectTransform& middle) {
    return StartRoutine(Turn(Ref<RectTransform>(&middle)));
}

void ScrollingMenuInfinite::StopCentring(RoutineId id) {
    if (id)
        StopRoutine(id);
}

// Picks the direction once, from the side the photo starts on, and ends when the distance reaches
// zero or changes sign. A photo at 260 with the rest point at -40 gives d = 300, so the row runs
// left until d is 0 or less. It may stop slightly past the point, but does not swing back.
Routine ScrollingMenuInfinite::Turn(Ref<RectTransform> middle) {
    if (!_scroll || !middle)
        co_return;
    _scroll->SetMovement(MovementType::Unrestricted);
    float d = middle->GetObject().WorldPosition().x - _destination;
    const bool fromRight = d >= 0;
    while (fromRight ? d > 0 : d < 0) {
        _scroll->SetVelocity({fromRight ? -_scrollVelocity : _scrollVelocity, 0});
        co_await NextFrame{};
        // The scroll area or the photo may have been destroyed during the wait, so both handles
        // are checked again.
        if (!_scroll || !middle)
            co_return;
        d = middle->GetObject().WorldPosition().x - _destination;
    }
    // Reached only when the photo arrives. A routine stopped from outside skips both resets, so
    // OnBeginDrag has to restore Elastic itself.
    _scroll->SetVelocity(Vec2(0));
    _scroll->SetMovement(MovementType::Elastic);
}

ScrollingMenuInfiniteElement* ScrollingMenuInfinite::ChosenElement() const {
    Object* chosen = currentlyChosenOption.Get();
    return chosen ? chosen->GetComponent<ScrollingMenuInfiniteElement>() : nullptr;
}

bool ScrollingMenuInfinite::PlayPreview(const char* state) {
    Object* chosen = currentlyChosenOption.Get();
    if (!chosen)
        return false;
    // The screen's own subtree is searched before the whole world. A photo object named "Photo1"
    // needs a preview named "PreviewPhoto1".
    Object* preview = GetObject().FindInSubtree(kPreviewPrefix + chosen->Name());
    if (!preview)
        preview = GetWorld().FindByName(kPreviewPrefix + chosen->Name());
    if (!preview)
        return false;
    for (size_t i = 0; i < preview->ChildCount(); ++i) {
        if (Animator* animator = preview->Child(i)->GetComponent<Animator>())
            animator->Play(state);
    }
    return true;
}

void ScrollingMenuInfinite::BackButtonHandler() {
    Hide(kFadeTime);
    PlayPreview(kPreviewHide);
    SetBlockerShown(false);
}

void ScrollingMenuInfinite::OnHideComplete() {
    BaseMenu::OnHideComplete();
    // A virtual call, so a derived gallery's own completion runs here.
    OnComplete();
}

void ScrollingMenuInfinite::OnComplete() {
    Log::Info("On complete Scroll");
    SendMenuEvent("OnComplete");
}

void ScrollingMenuInfinite::SetBlockerShown(bool shown) {
    if (Object* blocker = _mouseInputBlocker.Get(); blocker && blocker->IsActiveSelf() != shown)
        blocker->SetActive(shown);
}

}  // namespace nk
