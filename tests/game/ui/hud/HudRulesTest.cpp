#include "framework/utils/Utils.h"
#include "ui/hud/HUD.h"

#include <gtest/gtest.h>

#include <cstring>

namespace nk {
namespace {

constexpr float kField = 20.48f / 13.8f;

TEST(HudRules, LayoutFollowsTheAspectOfTheRectangle) {
    struct Case {
        float aspect;
        float gameRatio;
        HudLayout expected;
    };
    const Case cases[] = {
        {1.5f, kField, HudLayout::VerticalNarrow},  // the 16:10 band counts as 1.6
        {1.5f, 1.55f, HudLayout::VerticalNarrow},   // ... so it beats a ratio of 1.55
        {1.35f, 1.55f, HudLayout::Horizontal},      // the band's ends are not replaced
        {1.59f, 1.595f, HudLayout::Horizontal},
        {1.61f, kField, HudLayout::VerticalNarrow},
        {1.62f, kField, HudLayout::Vertical},
        {16.f / 9, kField, HudLayout::Vertical},
        {4.f / 3, kField, HudLayout::Horizontal},
        {kField + 0.39f, kField, HudLayout::Vertical},     // the band just below its widest
        {kField + 0.4f, kField, HudLayout::VerticalWide},  // ... and at it
        {21.f / 9, kField, HudLayout::VerticalWide},
        {32.f / 9, kField, HudLayout::VerticalWide},
        {1.7f, 1.7f, HudLayout::Horizontal},  // equal to the game view
    };
    for (const Case& c : cases)
        EXPECT_EQ(HUD::ChooseLayout(c.aspect, c.gameRatio), c.expected)
            << c.aspect << " against " << c.gameRatio;
}

TEST(HudRules, LevelLabelsCountChallengesPerChapter) {
    struct Case {
        const char* id;
        bool bonus;
        int number;
        bool challenge;
    };
    const Case cases[] = {
        {"7_13", false, 1, true},
        {"7_12", false, 12, false},
        {"2_13", true, 1, true},
        {"2_12", true, 12, false},
        {"1_3", false, Utils::GenerateLevelNumber("1_3"), false},
        {"3_11", false, Utils::GenerateLevelNumber("3_11"), true},
        {"3_10", false, Utils::GenerateLevelNumber("3_10"), false},
    };
    for (const Case& c : cases) {
        auto label = HUD::LabelFor(c.id, c.bonus);
        ASSERT_TRUE(label) << c.id;
        EXPECT_EQ(label->number, c.number) << c.id;
        EXPECT_EQ(label->challenge, c.challenge) << c.id;
        EXPECT_EQ(label->location, std::string(1, c.id[0])) << c.id;
    }
    EXPECT_FALSE(HUD::LabelFor("", false));
    EXPECT_FALSE(HUD::LabelFor("level", false));
}

TEST(HudRules, ClockBlinksInItsLastTwentySeconds) {
    struct Case {
        float time;
        const char* state;  // null: nothing is played
    };
    const float maxTime = 100;
    const Case cases[] = {
        {80, "HudClockBlinking"},   // 20 s left
        {79.5f, "HudClockNormal"},  // 20.5 s left
        {0.5f, nullptr},            // too early for the normal look
        {100, "HudClockNormal"},    // the end itself does not blink
        {104.9f, "HudClockNormal"},
        {105, nullptr},
    };
    for (const Case& c : cases) {
        const char* state = HUD::ClockState(c.time, maxTime);
        if (!c.state)
            EXPECT_EQ(state, nullptr) << c.time;
        else
            EXPECT_STREQ(state, c.state) << c.time;
    }
}

// A grid tray fits the width of its band: cells of 76 with 6 between and 24 of
// padding make 264 for three columns.
TEST(HudRules, TrayShrinksThenSplitsItsRowToFitTheBand) {
    struct Case {
        float width;
        int count;
        HUD::TrayShape expected;
    };
    const Case cases[] = {
        {300, 3, {3, 76}},  // room to spare: as designed
        {264, 3, {3, 76}},  // exactly
        {227, 3, {3, 63}},  // the 16:9 band: smaller cells, one row
        {200, 3, {2, 76}},  // cells would go below 80 %: two columns, never larger
        {120, 3, {1, 76}},  // two columns would be too small: one
        {90, 3, {1, 66}},   // even one column shrinks to what fits
        {100, 1, {1, 76}},  // one cell never asks for more columns
        {264, 6, {3, 76}},  // more cells than columns: the designed three
        {20, 3, {1, 0}},    // no room at all: nothing negative
    };
    for (const Case& c : cases) {
        HUD::TrayShape shape = HUD::FitTrayShape(c.width, 24, 76, 6, 3, c.count);
        EXPECT_EQ(shape.columns, c.expected.columns) << c.width << " " << c.count;
        EXPECT_NEAR(shape.cell, c.expected.cell, 0.7f) << c.width << " " << c.count;
    }
}

}  // namespace
}  // namespace nk
