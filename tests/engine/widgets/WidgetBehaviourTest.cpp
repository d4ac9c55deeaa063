/*
 * Drives buttons, toggles, sliders, text fields, scroll areas and scrollbars as a player would,
 * and through their setters, then checks state and raised events. Input goes in as pixel events
 * through the fixture's frames, which pass them to the input system and then step the world.
 * Pixels count y downwards and the canvas upwards, so a widget at canvas y 100 is clicked at pixel
 * y 400. The scrollbar tests build on the scroll area fixture, so one bar can be tried alone and
 * then tied to the area.
 */
#include "WidgetFixture.h"

#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Scrollbar.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"

namespace nk::testing {
namespace {

/// A registered class whose handler data-bound calls reach.
class Menu : public Component {
public:
    std::vector<std::string> calls;
    void Play(std::string level) { calls.push_back("Play " + level); }
    // The name given here is the one a data-bound call must carry to reach the method.
    static void Describe(Schema<Menu>& schema) { schema.Handler("Play", &Menu::Play); }
};

class WidgetBehaviourTest : public WidgetTest {
protected:
    // The fixture is built anew for each test, so this registration runs again every time.
    WidgetBehaviourTest() { Registry::Add<Menu>("TestMenu"); }

    // The image under the component is the raycast target that pointer events hit; without it
    // clicks would find nothing.
    template <typename T>
    T& Add(const char* name, Vec2 centre, Vec2 size = Vec2(100, 40)) {
        UiImage& image = Box(name, centre, size);
        return *image.GetObject().AddComponent<T>();
    }
};

TEST_F(WidgetBehaviourTest, ButtonRunsDataBoundCallsAndPointerTriggerFiresWhenNotInteractable) {
    Object& menuObject = world.CreateObject("Menu");
    auto* menu = menuObject.AddComponent<Menu>();
    auto& button = Add<Button>("Play", {100, 100});
    // The argument is stored as text and handed to the handler as its string, hence "Play 3".
    button.onClick.Add({Ref<Object>(menuObject), "Play", "3", {}});
    ClickAt({100, 400});
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"Play 3"}));

    auto* trigger = button.GetObject().AddComponent<PointerTrigger>();
    trigger->AddEntry(PointerEventType::Click, {Ref<Object>(menuObject), "Play", "tutorial", {}});
    int downs = 0;
    trigger->On(PointerEventType::Down).Subscribe(nullptr, [&](const PointerEvent&) { ++downs; });
    // From here the button's own call must stay silent while the trigger on the same object still
    // hears the press and the click, so only "Play tutorial" is added.
    button.SetInteractable(false);
    ClickAt({100, 400});
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"Play 3", "Play tutorial"}));
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(button.Click());
}

TEST_F(WidgetBehaviourTest, ToggleAndSliderRaiseChangesAlsoFromCode) {
    auto& toggle = Add<Toggle>("Sound", {100, 100});
    std::vector<bool> toggled;
    toggle.changed.Subscribe(nullptr, [&](bool on) { toggled.push_back(on); });
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);  // no change, no event
    // The click turns the toggle off and is reported; the silent setter after it is not, which
    // leaves one true and one false.
    ClickAt({100, 400});
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(toggled, (std::vector<bool>{true, false}));

    auto& slider = Add<Slider>("Volume", {500, 100}, {200, 20});
    slider.SetRange(0, 10);
    slider.SetWholeNumbers(true);
    std::vector<float> values;
    slider.changed.Subscribe(nullptr, [&](float v) { values.push_back(v); });
    // Values are rounded and clamped before they are compared: 3.4 becomes 3, 42 becomes 10, and
    // the 10 after that is no change. The track spans x 400 to 600, so a click at 440 is 40 / 200
    // of the range, or 2.
    slider.SetValue(3.4f);
    slider.SetValue(42);
    slider.SetValue(10);
    ClickAt({440, 400});  // a fifth along
    EXPECT_EQ(values, (std::vector<float>{3, 10, 2}));
}

TEST_F(WidgetBehaviourTest, ToggleGroupKeepsOneOn) {
    Object& groupObject = world.CreateObject("Group");
    auto* group = groupObject.AddComponent<ToggleGroup>();
    auto& a = Add<Toggle>("A", {100, 100});
    auto& b = Add<Toggle>("B", {300, 100});
    a.SetGroup(group);
    b.SetGroup(group);
    a.SetIsOn(true);
    ClickAt({300, 400});
    EXPECT_FALSE(a.IsOn());
    EXPECT_TRUE(b.IsOn());
    ClickAt({300, 400});  // the only one on cannot be switched off
    EXPECT_TRUE(b.IsOn());
}

TEST_F(WidgetBehaviourTest, InputFieldEditsAtTheCaretAndRewritesItsLabel) {
    auto& field = Add<InputField>("Name", {100, 100});
    // The field is never handed this label; being its child is enough for the field to write to
    // it.
    Object& labelObject = world.CreateObject("Label", &field.GetObject());
    labelObject.AddComponent<RectTransform>();
    auto* label = labelObject.AddComponent<Text>();
    field.SetCharacterLimit(6);
    std::vector<std::string> changes, submits;
    field.changed.Subscribe(nullptr, [&](const std::string& t) { changes.push_back(t); });
    field.submitted.Subscribe(nullptr, [&](const std::string& t) { submits.push_back(t); });

    field.Focus();
    // "Nélka" has the caret at 5; Left and Backspace remove the k, and "!x" makes "Nél!xa", which
    // just fills the limit of 6. Home and Delete drop the N, End puts the caret at 5 and Return
    // submits. The caret counts characters, not bytes, as é takes two bytes in UTF-8.
    Frame({Typed("Nélka"), KeyEvent(Key::Left), KeyEvent(Key::Backspace), Typed("!x"), KeyEvent(Key::Home),
           KeyEvent(Key::Delete), KeyEvent(Key::End), KeyEvent(Key::Return)});
    EXPECT_EQ(field.GetText(), "él!xa");
    EXPECT_EQ(label->GetText(), "él!xa");
    EXPECT_EQ(field.Caret(), 5);
    EXPECT_EQ(submits, (std::vector<std::string>{"él!xa"}));
    // A whole text event is one change, not one per letter.
    EXPECT_EQ(changes.front(), "Nélka");

    // Return has not taken the focus away, so typing goes on at the caret.
    Frame({Typed("1234")});  // one more fits the limit of 6
    EXPECT_EQ(field.GetText(), "él!xa1");

    int layouts = label->LayoutCount();
    // Written behind the field's back, so the label and the field disagree although the field's
    // text has not changed.
    label->SetText("stale");
    size_t changeCount = changes.size();
    field.SetText("él!xa1");
    EXPECT_EQ(label->GetText(), "él!xa1");
    EXPECT_EQ(changes.size(), changeCount);  // same text: label rewritten, no change event
    label->Layout();
    EXPECT_GT(label->LayoutCount(), layouts);

    field.Deselect();
    Frame({Typed("zz")});
    EXPECT_EQ(field.GetText(), "él!xa1");
}

TEST_F(WidgetBehaviourTest, TabWalksSelectablesInHierarchyOrderAndReturnClicks) {
    auto& first = Add<Button>("First", {100, 100});
    auto& second = Add<Button>("Second", {300, 100});
    auto& third = Add<Button>("Third", {500, 100});
    // Tab must pass over this one, going from the first to the third and then round to the first
    // again.
    second.SetInteractable(false);
    int thirdClicks = 0;
    third.clicked.Subscribe(nullptr, [&] { ++thirdClicks; });
    Frame({KeyEvent(Key::Tab)});
    EXPECT_EQ(input.Selected(), &first);
    Frame({KeyEvent(Key::Tab)});
    EXPECT_EQ(input.Selected(), &third);
    Frame({KeyEvent(Key::Return)});
    EXPECT_EQ(thirdClicks, 1);
    Frame({KeyEvent(Key::Tab)});
    EXPECT_EQ(input.Selected(), &first);
    ClickAt({900, 100});  // pressing on nothing deselects
    EXPECT_EQ(input.Selected(), nullptr);
}

class ScrollAreaTest : public WidgetTest {
protected:
    /// A 200x100 viewport at canvas (0..200, 0..100) with 200x400 content pinned to its top.
    ScrollAreaTest() {
        RectTransform& viewport = Widget("View", nullptr, Vec2(0), Vec2(0), Vec2(100, 50), Vec2(200, 100));
        viewport.GetObject().AddComponent<UiImage>();
        scroll = viewport.GetObject().AddComponent<ScrollArea>();
        // Stretched to the viewport's width and hung from its top edge by the pivot, so its
        // anchored y is the distance scrolled: 0 at the top, 400 - 100 = 300 at the bottom.
        content = &Widget("Content", &viewport.GetObject(), Vec2(0, 1), Vec2(1, 1), Vec2(0), Vec2(0, 400));
        content->SetPivot(Vec2(0.5f, 1));
        scroll->SetHorizontal(false);
        Layout();
    }
    // Presses in the middle of the viewport and moves up the screen by `pixels`, or down when
    // negative. Each step has its own frame, so the area is updated between moves.
    void Drag(float pixels) {
        Frame({Pointer(InputEvent::Type::PointerDown, {100, 450})});
        Frame({Pointer(InputEvent::Type::PointerMove, {100, 450 - pixels / 2})});
        Frame({Pointer(InputEvent::Type::PointerMove, {100, 450 - pixels})});
        Frame({Pointer(InputEvent::Type::PointerUp, {100, 450 - pixels})});
    }
    ScrollArea* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollAreaTest, ClampedStaysInsideAndNormalisedPositionMaps) {
    scroll->SetMovement(MovementType::Clamped);
    scroll->SetInertia(false);
    Drag(150);  // upwards on screen: content moves up
    EXPECT_NEAR(content->AnchoredPosition().y, 150, 1e-3f);
    // Ends at pixel y -50, outside the screen, and the drag still counts; 150 + 500 is held at
    // 300.
    Drag(500);
    EXPECT_NEAR(content->AnchoredPosition().y, 300, 1e-3f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-4f);  // the bottom end shows
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
    // The move comes first to put the pointer over the area, because a wheel event's position
    // holds the scroll amount, not a place on the screen.
    Frame({Pointer(InputEvent::Type::PointerMove, {100, 450}), [] {
               InputEvent wheel;
               wheel.type = InputEvent::Type::Wheel;
               wheel.position = {0, -1};
               return wheel;
           }()});
    EXPECT_NEAR(content->AnchoredPosition().y, ScrollArea::kWheelStep, 1e-3f);
}

TEST_F(ScrollAreaTest, ElasticPullsBackAndInertiaCoasts) {
    bool began = false;
    scroll->dragBegan.Subscribe(nullptr, [&] { began = true; });
    Drag(-80);  // pulled past the top
    EXPECT_TRUE(began);
    float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -80);  // rubber band gives less than the pointer moved
    // A hundred frames of 0.02 are two seconds, time for the content to settle back at the top.
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f);

    world.SetTimeScale(0);  // motion runs on real time
    struct Case {
        bool inertia;
        bool coasts;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        scroll->SetInertia(c.inertia);
        scroll->SetNormalizedPosition({0, 1});
        // At 200 units a second one frame covers about 4 units, well above the threshold of 1 even
        // as the speed drops; without inertia the content stays at the top.
        scroll->SetVelocity({0, 200});
        Frame();
        EXPECT_EQ(content->AnchoredPosition().y > 1, c.coasts) << c.inertia;
        if (c.coasts) {
            EXPECT_LT(scroll->Velocity().y, 200);
        }
    }
}

/// Next to the scroll area, a vertical bar whose track spans canvas (300..320, 0..100),
/// pixels y 400..500, with a handle that fills the track's width.
class ScrollbarTest : public ScrollAreaTest {
protected:
    ScrollbarTest() {
        RectTransform& track = Widget("Track", nullptr, Vec2(0), Vec2(0), Vec2(310, 50), Vec2(20, 100));
        track.GetObject().AddComponent<UiImage>();
        // With no size of its own the handle fills exactly the span of its anchors, so the bar
        // places it by moving them.
        handle = &Widget("Handle", &track.GetObject(), Vec2(0), Vec2(1), Vec2(0), Vec2(0));
        handle->GetObject().AddComponent<UiImage>();
        bar = track.GetObject().AddComponent<Scrollbar>();
        bar->SetHandleRect(handle);
        bar->changed.Subscribe(nullptr, [this](float v) { values.push_back(v); });
    }
    /// Presses at pixel y `from` on the bar, drags to `to` and lets go.
    void DragBar(float from, float to) {
        Frame({Pointer(InputEvent::Type::PointerDown, {310, from})});
        Frame({Pointer(InputEvent::Type::PointerMove, {310, to})});
        Frame({Pointer(InputEvent::Type::PointerUp, {310, to})});
    }
    // Both ends are fractions of the track's height, counted from the bottom.
    void ExpectHandleSpans(float bottom, float top) {
        EXPECT_NEAR(handle->AnchorMin().y, bottom, 1e-5f);
        EXPECT_NEAR(handle->AnchorMax().y, top, 1e-5f);
    }
    RectTransform* handle = nullptr;
    Scrollbar* bar = nullptr;
    std::vector<float> values;
};

TEST_F(ScrollbarTest, PlacesItsHandleAndFollowsThePointer) {
    bar->SetSize(0.25f);
    bar->SetValue(0.5f);
    bar->SetValue(0.5f);  // no change, no event
    // The handle's lower end is value * (1 - size): 0.5 * 0.75 = 0.375, and its upper end lies
    // 0.25 higher.
    ExpectHandleSpans(0.375f, 0.625f);
    bar->SetValue(2);
    ExpectHandleSpans(0.75f, 1);
    bar->SetValueWithoutNotify(0.5f);
    Layout();

    // Pixel 455 is 0.45 up the track and the handle's middle is at 0.5, so the grab keeps a gap of
    // 0.05. Released at 0.75, the middle is at 0.8 and the lower end at 0.675, which gives 0.675 /
    // 0.75 = 0.9.
    DragBar(455, 425);  // taken a twentieth of the track below the handle's middle, moved up by 0.3
    EXPECT_NEAR(bar->Value(), 0.9f, 1e-4f);
    ClickAt({310, 450});  // on the track below the handle: its middle comes to the pointer
    EXPECT_NEAR(bar->Value(), (0.5f - 0.125f) / 0.75f, 1e-4f);
    ExpectHandleSpans(0.375f, 0.625f);
    // The events are 0.5, 1 (clamped from 2), 0.9 from the drag and 0.5 from the click; the
    // repeated and the silent setting add none.
    EXPECT_EQ(values.size(), 4u);
    EXPECT_FLOAT_EQ(values[1], 1);
}

TEST_F(ScrollbarTest, ShowsTheScrollAreaAndScrollsIt) {
    scroll->SetMovement(MovementType::Clamped);
    scroll->SetInertia(false);
    scroll->SetVerticalScrollbar(bar);
    Frame();
    EXPECT_NEAR(bar->Size(), 0.25f, 1e-5f);  // 100 of 400 show
    EXPECT_NEAR(bar->Value(), 1, 1e-5f);     // the top
    EXPECT_TRUE(values.empty());             // following the area is no change of the player's

    // The bar counts from the bottom, so 0 scrolls the content the full 300 and 1 brings it back
    // to the top.
    bar->SetValue(0);
    EXPECT_NEAR(content->AnchoredPosition().y, 300, 1e-3f);
    bar->SetValue(1);
    Drag(150);
    EXPECT_NEAR(bar->Value(), 0.5f, 1e-4f);
    ExpectHandleSpans(0.375f, 0.625f);
    Layout();
    // Grabbed at its middle, the handle ends with its lower end at 0.625, so the value is 0.625 /
    // 0.75, about 0.833, and the content stands at 300 * 0.167 = 50.
    DragBar(450, 425);  // the handle's middle to three quarters up
    EXPECT_NEAR(content->AnchoredPosition().y, 300 * (1 - (0.75f - 0.125f) / 0.75f), 1e-2f);
}

}  // namespace
}  // namespace nk::testing
