/*
 * Feeds pointer and key events through Frame and checks who receives them. Probes attached to
 * widgets or colliders write their calls into the fixture's journal, and a test reads either that
 * journal or the state of the input system. Widgets are placed in canvas units with y up, while
 * events and colliders use pixels with y down. The last two tests need no objects and follow
 * touches and keys from frame to frame.
 */
#include "../widgets/WidgetFixture.h"

#include "engine/input/Collider2D.h"
#include "engine/input/RegisterInput.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/Selectable.h"

namespace nk::testing {
namespace {

/// Writes every pointer call it gets into a shared journal as "name.call".
class PointerProbe : public Component, public PointerHandler {
public:
    std::string name;
    // Belongs to the fixture and is used without a null check, so it must be set before the first
    // event arrives.
    std::vector<std::string>* journal = nullptr;
    std::function<void(PointerProbe&)> onDown;

    void OnPointerDown(const PointerEvent&) override {
        // Logs before running the callback, so the journal keeps its order whatever the callback
        // changes.
        Log("down");
        if (onDown)
            onDown(*this);
    }
    void OnPointerUp(const PointerEvent&) override { Log("up"); }
    void OnPointerEnter(const PointerEvent&) override { Log("enter"); }
    void OnPointerExit(const PointerEvent&) override { Log("exit"); }
    void OnPointerClick(const PointerEvent&) override { Log("click"); }

private:
    void Log(const char* call) { journal->push_back(name + "." + call); }
};

class PointerDispatchTest : public WidgetTest {
protected:
    PointerDispatchTest() {
        RegisterInput();
        // World units are pixels, y down, so tests can think in one space.
        input.SetScreenToWorld([](Vec2 screen) { return screen; });
    }

    // Returns the probe so that a test can set onDown. One object may carry several probes, which
    // share the journal and are told apart by name.
    PointerProbe& Probe(Object& object, std::string name) {
        auto* probe = object.AddComponent<PointerProbe>();
        probe->name = std::move(name);
        probe->journal = &journal;
        return *probe;
    }
    Object& Piece(const char* name, Vec2 position, float z = 0) {
        Object& object = world.CreateObject(name);
        object.SetLocalPosition(Vec3(position, z));
        object.AddComponent<BoxCollider2D>()->size = {100, 100};
        return object;
    }
    /// The object the press at `pixel` reached, by the probes' journal.
    std::string PressedAt(Vec2 pixel) {
        // Earlier lines are dropped so that a press which reaches no probe can't report an old
        // one. Press and release go in separate frames. The first line ending in the five
        // characters .down gives the name: front.down becomes front.
        journal.clear();
        Frame({Pointer(InputEvent::Type::PointerDown, pixel)});
        Frame({Pointer(InputEvent::Type::PointerUp, pixel)});
        for (const std::string& line : journal) {
            if (line.ends_with(".down"))
                return line.substr(0, line.size() - 5);
        }
        return "nothing";
    }

    std::vector<std::string> journal;
};

TEST_F(PointerDispatchTest, TopmostUiTargetWinsInsideMasksAndBlockersSwallow) {
    // Pixel (100, 400) is canvas (100, 100).
    UiImage& back = Box("Back", {100, 100}, {200, 200});
    Probe(back.GetObject(), "back");
    UiImage& front = Box("Front", {100, 100}, {50, 50});
    Probe(front.GetObject(), "front");
    UiImage& window = Box("Window", {400, 100}, {100, 100});
    window.GetObject().AddComponent<Mask>();
    // The child is 300 wide and centred on the window at x 400, so it spans 250 to 550, while the
    // mask shows 350 to 450. The press at 520 below is therefore inside the child and outside the
    // mask.
    UiImage& inside = Box("Masked", {0, 0}, {300, 300}, &window.GetObject());
    Probe(inside.GetObject(), "masked");

    struct Case {
        Vec2 pixel;
        const char* expected;
    };
    const Case cases[] = {
        {{100, 400}, "front"},    // later sibling on top
        {{20, 420}, "back"},      // outside the front one
        {{400, 400}, "masked"},   // child inside the mask
        {{520, 400}, "nothing"},  // child's rect but outside the mask
    };
    for (const Case& c : cases)
        EXPECT_EQ(PressedAt(c.pixel), c.expected) << c.pixel.x;

    // An image that is no raycast target lets the press fall through to the one behind it,
    // although it is still drawn on top and has a probe.
    front.SetRaycastTarget(false);
    EXPECT_EQ(PressedAt({100, 400}), "back");

    // The cover has no probe. As the last sibling it lies on top, and its Blocker takes the press,
    // so the journal stays empty while the pointer still counts as being over UI.
    UiImage& cover = Box("Cover", {100, 100}, {300, 300});
    cover.GetObject().AddComponent<Blocker>();
    EXPECT_EQ(PressedAt({100, 400}), "nothing");
    EXPECT_TRUE(input.IsPointerOverUI());

    // Turning off blocksRaycasts on the group takes the cover out of the hit test, even though its
    // Blocker is still there.
    cover.GetObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(PressedAt({100, 400}), "back");
}

TEST_F(PointerDispatchTest, CoveredButtonIsNotClickedAndHigherCanvasWins) {
    UiImage& image = Box("Play", {100, 100}, {100, 100});
    auto* button = image.GetObject().AddComponent<Button>();
    int clicks = 0;
    button->clicked.Subscribe(nullptr, [&] { ++clicks; });
    ClickAt({100, 400});
    EXPECT_EQ(clicks, 1);

    Object& popupObject = world.CreateObject("Popup");
    popupObject.AddComponent<RectTransform>();
    auto* popup = popupObject.AddComponent<Canvas>();
    popup->SetSortingOrder(5);
    // The anchors 0 and 1 stretch the panel over its parent. It has no button or probe, so the
    // test shows that a plain image on a higher canvas is enough to keep a click from the button.
    RectTransform& panel = Widget("Panel", &popupObject, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    panel.GetObject().AddComponent<UiImage>();
    ClickAt({100, 400});
    EXPECT_EQ(clicks, 1);

    // Behind the button's canvas the same panel no longer matters, and the count goes from 1 to 2.
    popup->SetSortingOrder(-5);
    ClickAt({100, 400});
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerDispatchTest, ColliderEventsReachEveryComponentEvenPausedOrDisabledMidway) {
    // Pointer calls must not depend on game time, so the whole test runs with the clock stopped.
    world.SetTimeScale(0);
    Object& piece = Piece("Table", {500, 250});
    // Disables the collider in the middle of the down call. The second probe must still get its
    // down, and both must get up and then exit, so that no component is left believing it is
    // pressed or hovered.
    Probe(piece, "first").onDown = [](PointerProbe& self) {
        self.GetObject().GetComponent<Collider2D>()->SetEnabled(false);
    };
    Probe(piece, "second");
    Frame({Pointer(InputEvent::Type::PointerMove, {500, 250})});
    Frame({Pointer(InputEvent::Type::PointerDown, {500, 250})});
    Frame({Pointer(InputEvent::Type::PointerUp, {500, 250})});
    EXPECT_EQ(journal, (std::vector<std::string>{"first.enter", "second.enter", "first.down", "second.down",
                                                 "first.up", "second.up", "first.exit", "second.exit"}));
    EXPECT_FALSE(input.IsPointerOverUI());
}

TEST_F(PointerDispatchTest, CollidersRankBySortingThenDepthAndRelayToParent) {
    Object& low = Piece("Low", {500, 250});
    Probe(low, "low");
    Object& high = Piece("High", {520, 250}, -1);  // nearer
    Probe(high, "high");
    // The boxes are 100 wide with centres 20 apart, so x 510 lies in both and depth decides.
    EXPECT_EQ(PressedAt({510, 250}), "high");
    EXPECT_EQ(InputSystem::CollidersAt(world, {510, 250}).size(), 2u);

    high.GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(PressedAt({510, 250}), "low");  // a disabled collider lets the click through

    Object& part = world.CreateObject("Handle", &low);
    auto* circle = part.AddComponent<CircleCollider2D>();
    circle->radius = 10;
    circle->relayToParent = true;
    // Puts the circle at (500, 450), well outside the parent's own box. It has no probe, so the
    // journal can name low only if the hit was relayed to the parent.
    part.SetLocalPosition(Vec2(0, 200));
    EXPECT_EQ(PressedAt({500, 450}), "low");
    EXPECT_NEAR(circle->Bounds().width, 20, 1e-4f);
}

TEST_F(PointerDispatchTest, LeftDragIsAlsoAOneFingerTouch) {
    Frame({Pointer(InputEvent::Type::PointerDown, {10, 10})});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_TRUE(input.TouchBegan());
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    // Two moves in one frame become one touch whose delta runs from last frame's position: (10,
    // 10) to (40, 15) is (30, 5).
    Frame(
        {Pointer(InputEvent::Type::PointerMove, {30, 10}), Pointer(InputEvent::Type::PointerMove, {40, 15})});
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.Touches()[0].delta, Vec2(30, 5));
    Frame();
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);
    // The ended touch stays in the list for the frame of its release, so that code can see the
    // phase, and is gone in the next one.
    Frame({Pointer(InputEvent::Type::PointerUp, {40, 15})});
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(input.PointerUp());
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
    Frame({Pointer(InputEvent::Type::PointerMove, {50, 50})});
    EXPECT_EQ(input.TouchCount(), 0);  // moving without a button is no touch
}

TEST_F(PointerDispatchTest, KeysHaveEdgesAndHeldState) {
    Frame({KeyEvent(Key::Escape), KeyEvent(Key::Space)});
    EXPECT_TRUE(input.KeyDown(Key::Escape));
    EXPECT_TRUE(input.KeyHeld(Key::Space));
    // A frame without events ends the down edge, while the key stays held until its release event
    // comes.
    Frame();
    EXPECT_FALSE(input.KeyDown(Key::Escape));
    EXPECT_TRUE(input.KeyHeld(Key::Escape));
    Frame({KeyEvent(Key::Escape, false)});
    EXPECT_TRUE(input.KeyUp(Key::Escape));
    EXPECT_FALSE(input.KeyHeld(Key::Escape));
}

}  // namespace
}  // namespace nk::testing
