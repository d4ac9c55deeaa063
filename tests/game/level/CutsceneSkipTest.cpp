#include "actors/characters/Character.h"
#include "actors/story/ActionFade.h"
#include "actors/story/ActionStory.h"
#include "framework/startup/TMInitManager.h"
#include "game/core/SheetFixture.h"
#include "game/level/LevelFixture.h"
#include "level/RegisterLevel.h"

#include "engine/widgets/Selectable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace nk::testing {
namespace {

using Poses = std::map<std::string, std::string, std::less<>>;
using Rows = std::vector<std::vector<std::string>>;

const std::vector<std::string> kColumns = {"#id", "#start", "#action", "#actor", "#target", "#emot"};

Sheet TimelineSheet(const Rows& rows) {
    Rows cells{kColumns};
    cells.insert(cells.end(), rows.begin(), rows.end());
    return Sheet(MakeTable("Intro", cells), "Levels/1_2");
}

TEST(SkipReading, TheLastRowsGiveThePostTheLocationAndEachActorsPose) {
    struct Case {
        const char* name;
        Rows rows;
        std::string post;
        std::string location;
        Poses poses;
    };
    const std::vector<Case> cases = {
        {"nothing said: the register and no change",
         {{"TL_00", "0", "actionStory", "Bob", "Door", ""}},
         "CashRegister",
         "",
         {}},
        {"the heroine's last target, the last change",
         {{"TL_00", "0", "actionChangeLocation", "Stage", "Backlot", ""},
          {"TL_01", "1", "actionStory", "Nelka", "Door", ""},
          {"TL_02", "2", "actionStory", "Nelka", "Grill", ""},
          {"TL_03", "3", "actionStory", "Nelka", "", ""},
          {"TL_04", "4", "actionChangeLocation", "Stage", "Canteen", ""}},
         "Grill",
         "Canteen",
         {}},
        {"rows read in key order, later poses win",
         {{"TL_02", "2", "actionAnimatorState", "Lamp", "", "bright"},
          {"TL_00", "0", "actionAnimatorState", "Lamp", "", "dim"},
          {"TL_01", "1", "actionAnimatorState", "Door", "", "open"}},
         "CashRegister",
         "",
         Poses{{"Door", "open"}, {"Lamp", "bright"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMLevel::IntroEnding ending = TMLevel::ReadIntroEnding(TimelineSheet(c.rows), "Nelka");
        EXPECT_EQ(ending.post, c.post);
        EXPECT_EQ(ending.location, c.location);
        EXPECT_EQ(ending.poses, c.poses);
    }
}

TEST(SkipReading, OtherActorsLastLastingRowsStayUnlessTheyLeftAfterThem) {
    Rows cells{{"#id", "#start", "#action", "#actor", "#target", "#persistent"},
               {"TL_00", "0", "introArrive", "Nelka", "Home", "1"},
               {"TL_01", "1", "introHelper", "Otto", "Helper", "1"},
               {"TL_02", "2", "actionStory", "Otto", "", ""},
               {"TL_03", "3", "introHelper", "Otto", "Helper", "1"},
               {"TL_04", "4", "actionWalkIn", "Gus", "Door", "1"},
               {"TL_05", "5", "actionLeave", "Gus", "", ""},
               {"TL_06", "6", "actionStory", "Dot", "Door", ""}};
    TMLevel::IntroEnding ending =
        TMLevel::ReadIntroEnding(Sheet(MakeTable("Intro", cells), "Levels/1_2"), "Nelka");
    EXPECT_EQ(ending.stayers, std::vector<std::string>{"TL_03"});
    EXPECT_EQ(ending.post, "Home");
}

TEST(SkipReading, OnlyRowsBeforeTheOfferCountAndALeaveCancelsEarlierPlaces) {
    TMLevel::TutorialEnding ending = TMLevel::ReadTutorialEnding(TimelineSheet({
        {"TL_00", "0", "actionStory", "Bob", "Door", "wave"},
        {"TL_01", "1", "actionStory", "Ann", "Counter", ""},
        {"TL_02", "2", "actionLeave", "Bob", "Exit", ""},
        {"TL_03", "3", "actionStory", "Ann", "", "smile"},
        {"TL_04", "4", "actionAnimatorState", "Lamp", "", "on"},
        {"TL_05", "5", "actionTutorialStart", "Nelka", "", ""},
        {"TL_06", "6", "actionStory", "Ann", "Door", "cry"},
    }));
    EXPECT_EQ(ending.start, "TL_05");
    EXPECT_EQ(ending.removed, std::vector<std::string>{"Bob"});
    EXPECT_EQ(ending.places, (Poses{{"Ann", "Counter"}}));
    EXPECT_EQ(ending.emots, (Poses{{"Ann", "smile"}}));
    EXPECT_EQ(ending.poses, (Poses{{"Lamp", "on"}}));
    EXPECT_EQ(
        TMLevel::ReadTutorialEnding(TimelineSheet({{"TL_00", "0", "actionStory", "Ann", "", ""}})).start, "");
}

/// A level in its Intro, with the Intro's rows in the level workbook.
class CutsceneSkipTest : public LevelFixture {
protected:
    CutsceneSkipTest() {
        TMStatics::debug = true;  // no menus to fade
        TMInitManager::isCutsceneActive = false;
        TMLevel::OnIntroSkip.Subscribe(level, [this] { events.push_back("introSkip"); });
        TMLevel::OnOutroSkip.Subscribe(level, [this] { events.push_back("outroSkip"); });
        TMLevel::OnGameplayEnd.Subscribe(level, [this] { events.push_back("gameplayEnd"); });
        TMLevel::OnTimelineStart.Subscribe(level, [this](Component*, const EventTable& table) {
            events.push_back(table.Text("timelineType"));
        });
    }
    ~CutsceneSkipTest() override {
        TMStatics::debug = false;
        world.SetTimeScale(1);
    }

    void StartIntro(const Rows& rows) {
        Rows cells{kColumns};
        cells.insert(cells.end(), rows.begin(), rows.end());
        Table intro = MakeTable("Intro", cells);
        WriteLevelBook(Workbook{{intro}});
        level->SetTimeline(TimelineType::Intro);
        level->TimelinePlay();
        events.clear();
    }

    std::vector<std::string> events;
};

TEST_F(CutsceneSkipTest, AnIntroSkipFreezesTimeThenSetsTheEndingUpAndStartsGameplay) {
    StartIntro({{"TL_00", "0", "actionChangeLocation", "Stage", "Backlot", ""}});
    Object& canteen = world.CreateObject("Canteen");
    Object& backlot = world.CreateObject("Backlot");
    level->TryAddLocation("Canteen", canteen.AddComponent<Location>());
    level->TryAddLocation("Backlot", backlot.AddComponent<Location>());
    level->activeLocation = "Canteen";
    Ref<Object> extra(&world.CreateObject("Bob"));
    extra->AddComponent<Character>();
    Object& stage = world.CreateObject("Stage");
    Ref<ActionFade> fade(stage.AddComponent<ActionFade>());
    Ref<ActionCamera> pan(level->GetObject().AddComponent<ActionCamera>());
    Object& container = world.CreateObject("CameraContainer");
    Ref<ActionCamera> containerPan(container.AddComponent<ActionCamera>());
    container.SetLocalPosition(Vec3(4, 9.9f, -10));
    Object& memory = world.CreateObject("Flashback");  // a figure that speaks but is no character
    Ref<ActionStory> beat(memory.AddComponent<ActionRetrospect>());

    level->SkipCutscene();
    EXPECT_TRUE(level->SkippedCutscene());
    EXPECT_FALSE(level->IsTimelineOn());
    EXPECT_EQ(world.GetTime().timeScale, 0);
    level->SkipCutscene();  // a second press while the screen fades changes nothing
    EXPECT_EQ(events, std::vector<std::string>{"introSkip"});
    Frame(0.5);
    EXPECT_TRUE(extra);  // nothing happens before the fade has ended

    Frame(0.6);
    EXPECT_EQ(world.GetTime().timeScale, 1);
    EXPECT_FALSE(extra);
    EXPECT_FALSE(fade);
    EXPECT_FALSE(pan);
    EXPECT_FALSE(containerPan);
    EXPECT_FALSE(beat);
    EXPECT_EQ(container.LocalPosition(), Vec3(0, 0, -10));
    EXPECT_TRUE(backlot.IsActiveSelf());
    EXPECT_FALSE(canteen.IsActiveSelf());
    EXPECT_EQ(level->currentTimelineType, TimelineType::Intro);  // Gameplay follows a frame later
    Frame();
    EXPECT_EQ(level->currentTimelineType, TimelineType::Gameplay);
    EXPECT_FALSE(level->SkippedCutscene());
    EXPECT_EQ(events, (std::vector<std::string>{"introSkip", "Gameplay"}));
}

TEST_F(CutsceneSkipTest, AnIntroThatEndsDuringTheFadeStillGetsTimeBack) {
    StartIntro({{"TL_00", "0", "actionStory", "Nelka", "Door", ""}});
    level->SkipCutscene();
    level->SetNextTimeline();  // the Intro ended by itself meanwhile
    ASSERT_EQ(level->currentTimelineType, TimelineType::Gameplay);
    Ref<Object> waiter(&world.CreateObject("Ann"));
    waiter->AddComponent<Character>();
    Run(1.2);
    EXPECT_EQ(world.GetTime().timeScale, 1);
    EXPECT_TRUE(waiter);  // Gameplay's characters stay
    EXPECT_EQ(level->currentTimelineType, TimelineType::Gameplay);
}

TEST_F(CutsceneSkipTest, TheFirstLevelRunsOnToTheTutorialsOfferWithItsActorsInPlace) {
    StartIntro({{"TL_00", "0", "actionStory", "Bob", "Door", ""},
                {"TL_01", "1", "actionLeave", "Bob", "Exit", ""},
                {"TL_02", "2", "actionStory", "Ann", "Counter", "smile"},
                {"TL_03", "3", "actionStory", "Cid", "Counter", "smile"},  // skipped before he came in
                {"TL_04", "9", "actionTutorialStart", "Nelka", "", ""}});
    level->SetLevelName("1_1");
    Ref<Object> bob(&world.CreateObject("Bob"));
    bob->AddComponent<Character>();
    Object& ann = world.CreateObject("Ann");
    Character* annCharacter = ann.AddComponent<Character>();
    Ref<Action> annLine(ann.AddComponent<Action>());
    world.CreateObject("Counter").SetLocalPosition(Vec3(5, -3, 0));
    TMInitManager::isCutsceneActive = true;

    level->SkipCutscene();
    Frame(1.1);
    EXPECT_EQ(world.GetTime().timeScale, 1);
    EXPECT_FALSE(bob);
    EXPECT_EQ(Vec2(ann.WorldPosition()), Vec2(5, -3));
    EXPECT_FALSE(annLine);
    EXPECT_EQ(annCharacter->CurrentAnimState(), "smile");
    EXPECT_FALSE(log.Has({"Cid"}));
    EXPECT_FALSE(level->IsTimelineOn());
    EXPECT_TRUE(TMInitManager::isCutsceneActive);  // the Intro goes on
    Run(1.1);
    EXPECT_TRUE(level->IsTimelineOn());
    EXPECT_EQ(level->currentTimelineType, TimelineType::Intro);
}

TEST_F(CutsceneSkipTest, TheSkipButtonsShowOneFrameIntoACutsceneAndTheirPressSkipsIt) {
    RegisterLevel();
    Object& canvas = world.CreateObject("Canvas");
    Object& hud = world.CreateObject("HUD", &canvas);
    Object& buttons = world.CreateObject("SkipButtons", &hud);
    Object& button = world.CreateObject("SkipButton", &buttons);
    Button* skip = button.AddComponent<Button>();
    button.SetActive(false);  // as the HUD scene brings it
    StartIntro({{"TL_00", "0", "actionStory", "Nelka", "Door", ""}});
    EXPECT_FALSE(button.IsActive());  // not in the Intro's first frame
    Frame();
    EXPECT_TRUE(buttons.IsActiveSelf());
    EXPECT_TRUE(button.IsActive());
    events.clear();
    skip->onClick.Invoke();
    EXPECT_EQ(events, std::vector<std::string>{"introSkip"});
    level->SetTimeline(TimelineType::Gameplay);
    EXPECT_FALSE(buttons.IsActiveSelf());
}

TEST_F(CutsceneSkipTest, AnOutroSkipEndsTheLevelOnceAndOtherTimelinesIgnoreTheButton) {
    StartIntro({});
    level->SetTimeline(TimelineType::Gameplay);
    level->TimelinePlay();
    events.clear();
    level->SkipCutscene();
    EXPECT_TRUE(level->IsTimelineOn());
    EXPECT_FALSE(level->SkippedCutscene());

    level->SetTimeline(TimelineType::Outro);
    events.clear();
    level->SkipCutscene();
    level->SkipCutscene();
    EXPECT_EQ(events, (std::vector<std::string>{"outroSkip", "gameplayEnd"}));
    EXPECT_FALSE(level->IsTimelineOn());
    EXPECT_FALSE(TMInitManager::isCutsceneActive);
}

}  // namespace
}  // namespace nk::testing
