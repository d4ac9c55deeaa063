/*
 * Presses buttons of the level picker and checks which level, timeline and scene are handed to the
 * startup code. The chapter comes from the scene name and the level from the name of the pressed
 * button, while the handler called decides the timeline. The results land in static fields, which
 * the fixture restores, and the state machine must move on to the state that starts the level.
 */
#include "game/ui/MenuFixture.h"

#include "framework/startup/TMInitManager.h"
#include "framework/startup/TMStatics.h"
#include "ui/maps/RegisterMaps.h"
#include "ui/maps/Selector.h"

namespace nk::testing {
namespace {

/// The level picker of a level scene opened on its own, in the location "01_louisiana_studio".
class SelectorTest : public MenuFixture {
protected:
    SelectorTest() {
        RegisterMaps();
        machine->EditGraph().AddState("Overlay_Play");
        machine->EditGraph().AddTransition("Boot", "OnComplete", "Overlay_Play");
        AddListedMenu("Overlay", *menus);
        picker = &AddMenu<Selector>("Selector", *menus);
        TMStatics::scene = "01_louisiana_studio";
        Frame();
    }
    // These statics outlive the fixture; left alone, the scene and the last pick would leak into
    // later tests.
    ~SelectorTest() override {
        TMStatics::scene.clear();
        TMInitManager::currentLevel.clear();
        TMInitManager::currentScene.clear();
        TMInitManager::codeRev = 0;
        TMInitManager::choosenTimeline = TimelineType::Intro;
    }

    // The handlers receive only the pressed object, so its name carries the choice.
    Object& Button(const std::string& name) { return world.CreateObject(name, &picker->GetObject()); }

    Selector* picker = nullptr;
};

TEST_F(SelectorTest, APickStartsThatLevelOfTheLocationsChapterWithItsTimeline) {
    struct Pick {
        TimelineType timeline;  // also picks the button row: Intro, Play or Outro
        const char* button;
        const char* level;
    };
    // Button names count from 0 and levels from 1: "4" in the location "01_louisiana_studio" gives
    // chapter 1, level 5.
    const Pick picks[] = {
        {TimelineType::Gameplay, "4", "1_5"},
        {TimelineType::Intro, "0", "1_1"},
        {TimelineType::Outro, "12", "1_13"},
        {TimelineType::Gameplay, "Sheriff", "1_1"},  // no number: the first
    };
    for (const Pick& pick : picks) {
        // Without going back to the start, the machine would still be in Overlay_Play from the
        // previous pick and the state check would prove nothing.
        machine->Reset();
        Object& pressed = Button(pick.button);
        switch (pick.timeline) {
            case TimelineType::Intro:
                picker->OnIntroClick(&pressed);
                break;
            case TimelineType::Outro:
                picker->OnOutroClick(&pressed);
                break;
            default:
                picker->OnGameplayClick(&pressed);
                break;
        }
        EXPECT_EQ(TMInitManager::currentLevel, pick.level) << pick.button;
        EXPECT_EQ(TMInitManager::choosenTimeline, pick.timeline) << pick.button;
        EXPECT_EQ(TMInitManager::currentScene, "01_louisiana_studio");
        EXPECT_EQ(TMInitManager::codeRev, 2);
        EXPECT_EQ(machine->ActiveStateName(), "Overlay_Play") << "the machine starts the level";
    }
}

}  // namespace
}  // namespace nk::testing
