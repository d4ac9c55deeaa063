#pragma once

#include "engine/input/InputSystem.h"
#include "engine/motion/Tween.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/SceneCall.h"
#include "ui/menus/BaseMenu.h"

#include <cmath>
#include <optional>
#include <string>

namespace nk {

/// Page-numbered resources use the page index plus one, two digits: "01" for page 0.
std::string PageNumber(int index);

/// The world's sprite library, or null when it has none.
SpriteLibrary* PagerSprites(const World& world);

/// A sprite by asset path, or null (and no error logged) when there is no such picture.
SpriteRef LoadPageSprite(const World& world, const std::string& path);

class Text;
class UiImage;

/// What every page holds: its index, the picture of its number in a folder and the text
/// of a key followed by its number.
struct PageData {
    int id = 0;
    /// Null when the picture is missing.
    SpriteRef sprite;
    std::string text;

    /// Page `index`: the picture `spriteFolder` + NN and the text of `textKey` + NN.
    static PageData Make(const World& world, int index, const char* spriteFolder, const char* textKey);
    /// The current language's text of `key` followed by this page's number; "!" and the
    /// full key when there is no language.
    std::string TextOf(const char* key) const;
    /// Unloads the picture from the world's sprite library; it is freed once nothing
    /// draws it.
    void Dispose(const World& world) const;
};

/// The base of a pager's slot: the page's picture and text.
class PageContent : public Component {
public:
    Ref<UiImage> _image;
    Ref<Text> _text;

    static void Describe(Schema<PageContent>& schema);

protected:
    PageContent() = default;
    /// Shows the page's picture and text.
    void ShowPage(const PageData& page);
};

/// A screen that shows one page at a time out of `_count` + 1, changed by a horizontal
/// swipe, by arrow buttons (Change) or by page buttons (GoTo), with a short slide between
/// pages and wrap-around at both ends.
///
/// Three slots, previous, current and next, stand side by side under `_container`, whose
/// origin is the current slot. A change slides the container by one slot over real time;
/// at its end the three slots are bound again around the new page and the container is put
/// back, so only three pages are loaded at a time. Changes are refused while a slide runs
/// and for the first kStartDelay seconds after the screen starts.
///
/// `Page` is one page's value: `int id` and `Dispose(world)`, which releases what it loaded
/// (PageData has both).
/// `Content` is the slot component, with `Bind(const Page*)`. `Links` carries the static
/// `fromLevel` flag: back sends "OnBackToGame" when it is set, else "OnComplete". A screen
/// supplies only MakePage; everything else is shared. Register the instantiation as an
/// abstract class of its own before the screen, so that data sees the shared fields:
///     Registry::Add<PagerMenu<HowToPlayData, HowToPlayContent, HowToPlayLinks>,
///     TMBaseMenu>("HowToPlayPager");
template <typename Page, typename Content, typename Links>
class PagerMenu : public TMBaseMenu, public Links {
public:
    /// Seconds of real time after the start before pages may change.
    static constexpr double kStartDelay = 0.75;
    /// Seconds of real time a slide takes.
    static constexpr double kSlideTime = 0.5;
    /// Pixels a touch must move sideways in one frame to turn a page.
    static constexpr float kSwipePixels = 10;

    /// The parent of the three slots; the object that slides.
    Ref<Object> _container;
    Ref<Content> _currentContent, _previousContent, _nextContent;
    /// Called with the new index (as the call's value) whenever the page index changes.
    CallList OnIndexChange;
    /// The highest page index: pages are 0 to `_count`.
    int _count = 10;

    int CurrentIndex() const { return _currentIndex; }
    /// Calls OnIndexChange with the value when it differs from the index, then stores it.
    void SetCurrentIndex(int value) {
        if (value != _currentIndex)
            OnIndexChange.Invoke(std::to_string(value));
        _currentIndex = value;
    }
    /// `_count` below 0, 0 above `_count`, the value itself otherwise.
    int Wrap(int value) const {
        if (value < 0)
            return _count;
        if (value > _count)
            return 0;
        return value;
    }
    bool IsChanging() const { return _isChanging; }
    const std::optional<Page>& CurrentPage() const { return _currentData; }
    const std::optional<Page>& PreviousPage() const { return _previousData; }
    const std::optional<Page>& NextPage() const { return _nextData; }

    /// Steps by `value` pages (+1 next, -1 previous), wrapping; refused while changing.
    void Change(int value) {
        if (_isChanging)
            return;
        SetCurrentIndex(Wrap(_currentIndex + value));
        _isChanging = true;
        Slide(value > 0);
    }
    /// Jumps to page `value`, unwrapped; refused while changing or for the page shown.
    /// The page is bound to the slot that slides into view.
    void GoTo(int value) {
        if (_isChanging || value == _currentIndex)
            return;
        const int old = _currentIndex;
        SetCurrentIndex(value);
        _isChanging = true;
        const bool forward = old < value;
        Bind(forward ? _nextData : _previousData, forward ? _nextContent : _previousContent, value);
        Slide(forward);
    }
    /// The end of a slide: binds the slots around the current page, puts the container
    /// back and frees the pictures no slot shows any more.
    void OnChangeComplete() {
        BindAround(_currentIndex);
        SetContainerPosition(_startPosition);
        _isChanging = false;
        if (SpriteLibrary* sprites = PagerSprites(GetWorld()))
            sprites->ReleaseUnused();
    }
    /// Leaves the pages, unless a screen is changing.
    void OnBackButton() {
        if (_changingState)
            return;
        Hide(0.1f);
        SendMenuEvent(Links::fromLevel ? "OnBackToGame" : "OnComplete");
    }

    void OnMenuStart() override {
        BaseMenu::OnMenuStart();
        _isChanging = true;
        CancelTimer(_startTimer);
        _startTimer = After(
            kStartDelay,
            [this] {
                _startTimer = 0;
                _startPosition = ContainerPosition();
                _isChanging = false;
            },
            TimeKind::Real);
        Show(0.1f);
    }
    /// Opens at page 0, without the menu sound or the changing flag of the base.
    void OnShowStart() override {
        SetCurrentIndex(0);
        BindAround(0);
        GetObject().SetActive(true);
    }
    void OnHideComplete() override {
        for (std::optional<Page>* page : {&_currentData, &_previousData, &_nextData}) {
            if (*page)
                (*page)->Dispose(GetWorld());
        }
        if (SpriteLibrary* sprites = PagerSprites(GetWorld()))
            sprites->ReleaseUnused();
        BaseMenu::OnHideComplete();
    }
    void OnExitButton() override { OnBackButton(); }

    static void Describe(Schema<PagerMenu>& schema) {
        schema.Field("_container", &PagerMenu::_container)
            .Field("_currentContent", &PagerMenu::_currentContent)
            .Field("_previousContent", &PagerMenu::_previousContent)
            .Field("_nextContent", &PagerMenu::_nextContent)
            .Field("OnIndexChange", &PagerMenu::OnIndexChange)
            .Field("_count", &PagerMenu::_count);
        schema.Handler("Change", &PagerMenu::Change)
            .Handler("GoTo", &PagerMenu::GoTo)
            .Handler("OnChangeComplete", &PagerMenu::OnChangeComplete)
            .Handler("OnBackButton", &PagerMenu::OnBackButton);
    }

protected:
    /// Page `index`, made anew: its picture and texts loaded.
    virtual Page MakePage(int index) = 0;

    void OnUpdate() override {
        BaseMenu::OnUpdate();
        Swipe();
    }
    /// Escape is read after every screen's update: back may show a screen at once whose
    /// own Escape handler would otherwise take the same press in the same frame.
    void OnLateUpdate() override {
        if (EscapeFor(GetObject().Name()))
            OnExitButton();
    }

private:
    void Swipe() {
        const InputSystem* input = InputSystem::Find(GetWorld());
        if (!input || input->Touches().empty())
            return;
        const Touch& touch = input->Touches().front();
        if (touch.phase == TouchPhase::Moved && std::abs(touch.delta.x) > kSwipePixels)
            Change(touch.delta.x < 0 ? 1 : -1);
    }

    void Bind(std::optional<Page>& data, const Ref<Content>& slot, int index) {
        data = MakePage(index);
        if (Content* content = slot.Get())
            content->Bind(&*data);
    }
    void BindAround(int index) {
        Bind(_currentData, _currentContent, index);
        Bind(_previousData, _previousContent, Wrap(index - 1));
        Bind(_nextData, _nextContent, Wrap(index + 1));
    }

    /// Slides the container so that the next slot (forward) or the previous one comes to
    /// where the current slot rests.
    void Slide(bool forward) {
        Object* container = _container.Get();
        const Content* slot = (forward ? _previousContent : _nextContent).Get();
        if (!container || !slot) {
            OnChangeComplete();
            return;
        }
        const Vec2 from = ContainerPosition();
        const Vec2 to = _startPosition + Vec2(slot->GetObject().LocalPosition()) * container->LocalScale();
        Ref<PagerMenu> self(this);
        Tween::Value(*container, 0, 1,
                     [self, from, to](float t) {
                         if (PagerMenu* pager = self.Get())
                             pager->SetContainerPosition(from + (to - from) * t);
                     },
                     {.duration = kSlideTime, .time = TimeKind::Real, .onComplete = [self] {
                          if (PagerMenu* pager = self.Get())
                              pager->OnChangeComplete();
                      }});
    }

    /// The container's place in its parent: its anchored position under a canvas, its
    /// local position otherwise.
    Vec2 ContainerPosition() const {
        const Object* container = _container.Get();
        if (!container)
            return Vec2(0);
        if (const RectTransform* rect = container->GetComponent<RectTransform>())
            return rect->AnchoredPosition();
        return Vec2(container->LocalPosition());
    }
    void SetContainerPosition(Vec2 position) {
        Object* container = _container.Get();
        if (!container)
            return;
        if (RectTransform* rect = container->GetComponent<RectTransform>())
            rect->SetAnchoredPosition(position);
        else
            container->SetLocalPosition(position);
    }

    std::optional<Page> _currentData, _previousData, _nextData;
    int _currentIndex = 0;
    /// The container's rest position, taken kStartDelay after the start.
    Vec2 _startPosition{0};
    bool _isChanging = false;
    TimerId _startTimer = 0;
};

}  // namespace nk
