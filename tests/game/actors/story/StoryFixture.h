/*
 * Sets up a level whose timeline is already playing, then starts story beats from hand-made rows
 * and drives them with key presses and fixed time steps. Start reuses or creates the named object
 * and calls Init itself, so a beat may already have fired when it returns. Every frame hands over
 * input before the world steps, and both Tap and Run go through that one path.
 */
#pragma once

#include "actors/actions/ActionData.h"
#include "actors/story/ActionFade.h"
#include "actors/story/ActionStory.h"
#include "actors/story/RegisterStory.h"
#include "level/core/TMLevel.h"

#include "game/core/SheetFixture.h"

#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"

#include <string>
#include <vector>

namespace nk::testing {

/// A level controller with its timeline running, the canvas and camera container the
/// fades and pans use, and input. Beats go on plain objects, so they fire within Init.
class StoryWorld : public DataFolderTest {
protected:
    static constexpr double kFrame = 0.05;

    StoryWorld() {
        RegisterStory();
        level = world.CreateObject("TMLevel").AddComponent<TMLevel>();
        level->SetEnabled(false);
        level->currentTimelineType = TimelineType::Intro;
        level->TimelinePlay();
        world.CreateObject("Canvas");
        camera = &world.CreateObject("CameraContainer");
        camera->SetWorldPosition(Vec3(3, 1, -10));
    }

    static ActionData Row(std::string id, std::string text = {}, std::string duration = {},
                          std::string usessatisfaction = {}) {
        ActionData data;
        data.id = std::move(id);
        data.text = std::move(text);
        data.duration = std::move(duration);
        data.usessatisfaction = std::move(usessatisfaction);
        return data;
    }

    template <typename T>
    T& Start(const ActionData& data, const std::string& on = "Stage") {
        Object* object = world.FindByName(on);
        if (!object)
            object = &world.CreateObject(on);
        T* action = object->AddComponent<T>();
        action->Init(data);
        return *action;
    }

    void Frame(std::vector<InputEvent> events = {}) {
        input.ProcessFrame(events);
        world.Step(kFrame);
    }
    // Press and release go in separate frames, so one tap also moves time on by 0.1 s.
    void Tap() {
        InputEvent down;
        down.type = InputEvent::Type::KeyDown;
        down.key = Key::Space;
        InputEvent up = down;
        up.type = InputEvent::Type::KeyUp;
        Frame({down});
        Frame({up});
    }
    void Run(double seconds) {
        // The small margin keeps rounding in the sum from adding a frame: Run(0.3) makes six steps
        // of 0.05.
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            Frame();
    }
    template <typename T>
    int Live() const {
        int count = 0;
        // A destroyed action can still be found until the world removes it, so doomed ones count
        // as gone.
        for (T* action : world.FindAll<T>())
            count += action->IsDoomed() ? 0 : 1;
        return count;
    }

    InputSystem input{world};
    TMLevel* level = nullptr;
    Object* camera = nullptr;
};

}  // namespace nk::testing
