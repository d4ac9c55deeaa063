#include "game/level/LevelFixture.h"
#include "game/startup/SceneFixture.h"

#include "actors/actions/Action.h"
#include "engine/app/RegisterEngine.h"
#include "engine/motion/StateMachine.h"
#include "engine/widgets/Text.h"
#include "game/core/SheetFixture.h"
#include "level/RegisterLevel.h"
#include "level/bonus/BonusElement.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/bonus/ComboInARow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk {
namespace {

using Type = BonusManagerV2::BonusType;
using testing::MakeTable;

/// Pop-up templates for Quick and Message, a canvas to show them in and a manager.
class BonusTest : public testing::SceneFixture {
protected:
    BonusTest() {
        RegisterEngineClasses();
        RegisterLevel();
        for (const char* kind : {"Quick", "Message"}) {
            testing::WriteFile(folder / "templates/Prefabs/NewBonusTMP" / (std::string(kind) + ".xml"),
                               std::string("<template><object name=\"") + kind +
                                   "Popup\"><BonusElement bonusType=\"" + kind + "\"/></object></template>");
        }
        manager = world.CreateObject("BonusManagerV2").AddComponent<BonusManagerV2>();
        manager->Init();
        canvas = &world.CreateObject("BubbleCanvas");
        source = &world.CreateObject("Register");
        BonusManagerV2::PremiumBonusEvent.Subscribe(
            manager, [this](Component*, const EventTable& table) { premium.push_back(table.Text("bonus")); });
    }
    ~BonusTest() override { world.Shutdown(); }

    size_t Shown(std::string_view name) const {
        size_t count = 0;
        for (size_t i = 0; i < canvas->ChildCount(); ++i)
            count += canvas->Child(i)->Name().starts_with(name) ? 1 : 0;
        return count;
    }

    BonusManagerV2* manager = nullptr;
    Object* canvas = nullptr;
    Object* source = nullptr;
    std::vector<std::string> premium;
};

TEST_F(BonusTest, RequestsAreAnnouncedAtOnceAndShownOneIntervalApart) {
    std::vector<int> announced;
    BonusManagerV2::OnBonus.Subscribe(
        manager, [&](Type, int count, const std::string&) { announced.push_back(count); });
    for (int count : {1, 2, 3})
        manager->VisualizeBonus(*source, Type::Quick, 10, count);
    EXPECT_EQ(announced, (std::vector<int>{1, 2, 3}));
    struct Step {
        float seconds;
        size_t left;
    };
    for (Step step : {Step{0.02f, 2}, Step{0.5f, 2}, Step{0.5f, 1}, Step{0.5f, 1}, Step{0.5f, 0}}) {
        manager->Advance(step.seconds);
        EXPECT_EQ(manager->Queue().size(), step.left);
    }
    EXPECT_EQ(Shown("QuickPopup"), 3u);
}

TEST_F(BonusTest, OnlyPremiumPopUpsRaiseThePremiumEvent) {
    manager->VisualizeBonusImmediate(*source, Type::Quick, 20, 1);
    manager->VisualizeBonus(*source, Type::Message, 15, std::string("cleanBonus"));
    manager->Advance(1);
    EXPECT_EQ(premium, std::vector<std::string>{"bonus"});
    EXPECT_EQ(Shown("QuickPopup"), 1u);
    EXPECT_EQ(Shown("MessagePopup"), 1u);
}

TEST_F(BonusTest, APopUpWithoutACanvasIsDroppedAndALevelsEndEmptiesTheQueue) {
    world.DestroyNow(*canvas);
    manager->VisualizeBonusImmediate(*source, Type::Quick, 20, 1);
    EXPECT_TRUE(premium.empty());
    for (int i = 0; i < 3; ++i)
        manager->VisualizeBonus(*source, Type::XInARow, 5, i);
    TMLevel::OnDestroyEv.Raise();
    EXPECT_TRUE(manager->Queue().empty());
    EXPECT_EQ(manager->CascadeStep(), 0);
}

TEST_F(BonusTest, APopUpShowsItsPointsAndCountAndEndsAfterItsClip) {
    auto* element = world.CreateObject("Popup", canvas).AddComponent<BonusElement>();
    Object& points = world.CreateObject("Points", &element->GetObject());
    Object& count = world.CreateObject("Count", &element->GetObject());
    element->pointsText = Ref<Text>(points.AddComponent<Text>());
    element->countText = Ref<Text>(count.AddComponent<Text>());
    int ended = 0;
    BonusElement::OnDestroyEv.Subscribe(manager, [&](BonusElement* which) {
        EXPECT_EQ(which, element);
        ++ended;
    });
    element->Init(15, 3);
    EXPECT_EQ(element->pointsText->GetText(), "+15");
    EXPECT_EQ(element->countText->GetText(), "3");
    Frames(3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(canvas->FindChild("Popup"), nullptr);
}

TEST(BonusElementPlacement, PopUpsStayBetweenTheLeftEdgeAndTheRightLimit) {
    struct Case {
        float x, width, scale, shift;
    };
    for (Case c : {Case{0.5f, 2, 1, 0.5f}, Case{10, 2, 1, 0}, Case{21, 2, 1, -0.52f}, Case{1, 4, 0.5f, 0},
                   Case{-1, 0, 1, 1}}) {
        EXPECT_NEAR(BonusElement::ClampShift(c.x, c.width, c.scale), c.shift, 1e-5) << c.x;
    }
}

/// Two kinds of work a streak can count.
class StreakCleaning : public Action {};
class StreakDelivery : public Action {};

class StreakTest : public testing::LevelFixture {
protected:
    StreakTest() {
        Registry::Add<StreakCleaning, Action>("StreakCleaning");
        Registry::Add<StreakDelivery, Action>("StreakDelivery");
        balance->scoreBonusSheet = Sheet(
            MakeTable("ScoreBonus", {{"#id", "#time", "#offset", "#value"}, {"XInARow", "3", "10", "5"}}),
            "BalanceSheet");
        heroine = &world.CreateObject("Nelka");
        ComboInARow::ComboInArowEv.Subscribe(
            level, [this](Component*, const EventTable& table) { counts.push_back(table.Int("count")); });
        ComboInARow::ComboInArowEndEv.Subscribe(level, [this](Component*, const EventTable&) { ++ends; });
    }

    /// A finished piece of work of class T, counted as the heroine's actions count theirs.
    template <typename T>
    void Work() {
        T* action = heroine->AddComponent<T>();
        ComboInARow::Count(*action);
        world.DestroyNow(*action);
    }

    Object* heroine = nullptr;
    std::vector<int> counts;
    int ends = 0;
};

TEST_F(StreakTest, EachFurtherActionOfTheSameKindPaysMoreUntilTheTimeRunsOut) {
    Work<StreakCleaning>();
    EXPECT_EQ(level->Score(), 0);
    Run(2);
    Work<StreakCleaning>();
    EXPECT_EQ(level->Score(), 15);
    Run(2);
    Work<StreakCleaning>();
    EXPECT_EQ(level->Score(), 35);
    EXPECT_EQ(counts, (std::vector<int>{2, 3}));
    Run(2);
    EXPECT_EQ(ends, 0);
    Run(1.2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(heroine->GetComponent<ComboInARow>(), nullptr);
}

TEST_F(StreakTest, AnotherKindRestartsTheStreakAndOtherRunningWorkEndsIt) {
    Work<StreakCleaning>();
    Work<StreakCleaning>();
    Work<StreakDelivery>();
    ComboInARow* combo = heroine->GetComponent<ComboInARow>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->comboCount, 1);
    EXPECT_EQ(combo->currentType, "StreakDelivery");
    EXPECT_EQ(ends, 0);
    heroine->AddComponent<StreakCleaning>();
    Frame();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(heroine->GetComponent<ComboInARow>(), nullptr);
}

}  // namespace
}  // namespace nk
