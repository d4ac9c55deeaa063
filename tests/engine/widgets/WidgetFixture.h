#pragma once

#include "engine/input/InputSystem.h"
#include "engine/render/DrawBuilder.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RegisterWidgets.h"
#include "engine/widgets/UiContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace nk::testing {

/// A world with a 1000x500 screen, an input system and an overlay canvas at scale 1,
/// so canvas units are pixels with y flipped: pixel (x, y) is canvas (x, 500 - y).
class WidgetTest : public ::testing::Test {
protected:
    static constexpr Vec2 kScreen{1000, 500};

    WidgetTest() {
        RegisterWidgets();
        ui.screenSize = kScreen;
        canvasObject = &world.CreateObject("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
    }

    /// A widget object under `parent` (default the canvas) with anchors, pivot, position and size.
    RectTransform& Widget(const char* name, Object* parent = nullptr, Vec2 anchorMin = Vec2(0.5f),
                          Vec2 anchorMax = Vec2(0.5f), Vec2 position = Vec2(0), Vec2 size = Vec2(100)) {
        Object& object = world.CreateObject(name, parent ? parent : canvasObject);
        auto* rect = object.AddComponent<RectTransform>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return *rect;
    }

    /// A raycast-target image centred at canvas point `centre`.
    UiImage& Box(const char* name, Vec2 centre, Vec2 size, Object* parent = nullptr) {
        RectTransform& rect = Widget(name, parent, Vec2(0), Vec2(0), centre, size);
        if (parent)
            rect.SetAnchors(Vec2(0.5f), Vec2(0.5f));
        return *rect.GetObject().AddComponent<UiImage>();
    }

    void Layout() { canvas->LayoutIfDirty(); }

    /// The fixture's canvas drawn once on a screen of `screen` pixels.
    DrawList Draw(Vec2 screen = kScreen) {
        DrawList list;
        DrawBuilder builder(list);
        RenderView view;
        view.width = int(screen.x);
        view.height = int(screen.y);
        canvas->Draw(builder, view);
        return list;
    }

    /// The size of the box around every vertex of a draw list; 0 when it holds none.
    static Vec2 DrawnExtent(const DrawList& list) {
        if (list.vertices.empty())
            return Vec2(0);
        Vec2 min(1e9f), max(-1e9f);
        for (const auto& vertex : list.vertices) {
            min = glm::min(min, Vec2(vertex.x, vertex.y));
            max = glm::max(max, Vec2(vertex.x, vertex.y));
        }
        return max - min;
    }

    /// Feeds one frame of events, then steps the world.
    void Frame(std::vector<InputEvent> events = {}, double dt = 0.02) {
        input.ProcessFrame(events);
        world.Step(dt);
    }

    static InputEvent Pointer(InputEvent::Type type, Vec2 pixel) {
        InputEvent event;
        event.type = type;
        event.position = pixel;
        return event;
    }
    static InputEvent KeyEvent(Key key, bool down = true) {
        InputEvent event;
        event.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        event.key = key;
        return event;
    }
    static InputEvent Typed(std::string text) {
        InputEvent event;
        event.type = InputEvent::Type::Text;
        event.text = std::move(text);
        return event;
    }
    /// Press and release at a pixel within one frame.
    void ClickAt(Vec2 pixel) {
        Frame({Pointer(InputEvent::Type::PointerDown, pixel), Pointer(InputEvent::Type::PointerUp, pixel)});
    }

    World world;
    UiContext ui{world};
    InputSystem input{world};
    Object* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace nk::testing
