#pragma once

#include "../LevelFixture.h"

#include "actors/actions/ActionManager.h"
#include "actors/actions/EventTable.h"
#include "engine/scene/Registry.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "level/objectives/RegisterObjectives.h"
#include "level/objectives/SideObjective.h"

#include <string>
#include <string_view>

namespace nk::testing {

/// What a test gives an objective: the fields the level controller would fill from the
/// level and balance workbooks.
struct ObjectiveData {
    std::string action;
    std::string sheetParam;
    std::string param;
    int count = 0;
    float time = 0;
    std::string eventName;
};

/// A level with the HUD's objective display (icon, marks, task panel and the meters
/// Obj_01 to Obj_10 with their fills) and one side objective made by class name, as the
/// level controller makes it. StartGameplay raises the timeline start and runs the two
/// frames after which the objective counts; EndLevel raises the action manager's level
/// end, which settles it.
class ObjectiveFixture : public LevelFixture {
protected:
    ObjectiveFixture() {
        RegisterObjectives();
        BuildDisplay();
        level->SetScore(0);
    }

    /// Adds the objective of `className` to the level object and fills its record.
    SideObjective& MakeObjective(std::string_view className, const ObjectiveData& data, int reward = 100) {
        auto* made = dynamic_cast<SideObjective*>(level->GetObject().AddComponent(className));
        EXPECT_NE(made, nullptr) << className;
        level->sideObjective = Ref<Component>(made);
        SideObjectiveInfo& info = made->sideObjectiveInfo;
        info.objective = "test";
        info.action = data.action;
        info.sheetParam = data.sheetParam;
        info.param = data.param;
        info.timesToService = data.count;
        info.time = data.time;
        info.eventName = data.eventName;
        info.reward = reward;
        info.text = "Do the thing";
        objective = made;
        Frame();
        return *made;
    }

    void StartGameplay() {
        level->currentTimelineType = TimelineType::Gameplay;
        EventTable args;
        args.Set("timelineType", std::string("Gameplay"));
        TMLevel::OnTimelineStart.Raise(level, args);
        Frame();
        Frame();
    }

    void EndLevel() {
        ActionManager::OnLevelEnd.Raise();
        Frame();
    }

    bool Completed() const { return objective && objective->sideObjectiveInfo.sideObjectiveCompleted; }
    bool Active() const { return objective && objective->isActive; }
    bool ShowsFailed() const { return failedMark && failedMark->IsActiveSelf(); }
    bool ShowsCompleted() const { return completedMark && completedMark->IsActiveSelf(); }
    int Counter() const { return objective ? objective->sideObjectiveInfo.counter : 0; }
    float MeterFill(int target) const {
        Object* fill = Find(SideObjective::MeterName(target) + "/Fill");
        auto* image = fill ? fill->GetComponent<UiImage>() : nullptr;
        return image ? image->FillAmount() : -1;
    }

    /// A descendant of the display by a path of names separated by "/".
    Object* Find(std::string_view path) const { return display ? display->FindChild(path) : nullptr; }

    SideObjective* objective = nullptr;
    Object* display = nullptr;
    Object* completedMark = nullptr;
    Object* failedMark = nullptr;

private:
    Object& Child(Object& parent, const std::string& name) {
        Object& child = world.CreateObject(name, &parent);
        child.AddComponent<RectTransform>();
        return child;
    }

    void BuildDisplay() {
        Object& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        Object& hud = Child(canvas, "HUD");
        display = &Child(hud, "SideObjective");
        display->AddComponent<Canvas>()->SetOverrideSorting(true);
        Object& panel = Child(*display, "TaskPanel");
        panel.AddComponent<UiImage>();
        panel.AddComponent<Button>();
        Child(panel, "TaskLabel").AddComponent<Text>();
        Object& info = Child(*display, "SmallInfo");
        info.AddComponent<UiImage>();
        info.AddComponent<Button>();
        Child(*display, "SideObjectiveIcon").AddComponent<UiImage>();
        completedMark = &Child(*display, "SideObjectiveCompleted");
        failedMark = &Child(*display, "SideObjectiveFailed");
        completedMark->SetActive(false);
        failedMark->SetActive(false);
        for (int target = 1; target <= 10; ++target) {
            Object& meter = Child(*display, SideObjective::MeterName(target));
            Child(meter, "Fill").AddComponent<UiImage>();
            meter.SetActive(false);
        }
        display->SetActive(false);
    }
};

}  // namespace nk::testing
