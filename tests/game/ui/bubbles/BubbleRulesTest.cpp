#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/ImageBubble.h"
#include "ui/bubbles/SatisfactionMetter.h"

#include "engine/widgets/Layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk {
namespace {

using Ids = std::vector<std::string>;

TEST(BubbleRules, OrdersGroupTheFirstRepeatedItemInFront) {
    struct Case {
        Ids in;
        Ids out;
    };
    const Case cases[] = {
        {{"milk", "cake", "milk"}, {"milk", "milk", "cake"}},
        {{"a", "b", "c", "b"}, {"b", "b", "a", "c"}},
        {{"a", "b", "a", "b"}, {"a", "a", "b", "b"}},
        {{"a", "b", "c"}, {"a", "b", "c"}},
        {{"b", "b"}, {"b", "b"}},
        {{"b", "a"}, {"b", "a"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        Ids ids = c.in;
        ImageBubble::RegroupOrder(ids);
        EXPECT_EQ(ids, c.out);
    }
}

TEST(BubbleRules, NeighboursPushBodiesApartAndSwitchPointers) {
    struct Case {
        float n;  // neighbour's body x
        int tipCount;
        bool pushed;
        float anchoredX;
        int side;
        bool sideTip;
    };
    // Bodies 1 unit wide at scale 1, this one resting at x 0 (anchored x 10).
    const Case cases[] = {
        {0.7f, 1, true, 10 - 0.3f, 1, true},    // overlap 0.3 > 0.25
        {0.7f, 2, true, 10 - 0.3f, 1, false},   // a two-icon list keeps the centre pointer
        {0.9f, 1, true, 10 - 0.1f, 1, false},   // a small push keeps the centre pointer
        {1.2f, 1, false, 10, 0, false},         // apart: back to rest
        {-0.7f, 1, true, 10 + 0.3f, -1, true},  // a neighbour on the left pushes right
        {0, 1, true, 10 + 1, -1, true},         // same place counts as the left
    };
    for (const Case& c : cases) {
        ImageBubble::Push push = ImageBubble::ComputePush(c.n, 1, 1, 0, 10, 1, c.tipCount);
        EXPECT_EQ(push.pushed, c.pushed) << c.n;
        EXPECT_NEAR(push.anchoredX, c.anchoredX, 1e-5) << c.n;
        EXPECT_EQ(push.side, c.side) << c.n;
        EXPECT_EQ(push.useSideTip, c.sideTip) << c.n;
    }
    // The push is measured in world units and applied in canvas units.
    EXPECT_NEAR(ImageBubble::ComputePush(0.1f, 0.5f, 0.5f, 0, 0, 0.5f, 1).anchoredX, -0.3f, 1e-5);
}

TEST(BubbleRules, GroupGridShapeFollowsTheIconCount) {
    EXPECT_FALSE(Bubble::GroupGrid(0));
    EXPECT_FALSE(Bubble::GroupGrid(1));
    auto two = Bubble::GroupGrid(2);
    ASSERT_TRUE(two);
    EXPECT_EQ(GridConstraint(two->constraint), GridConstraint::FixedColumnCount);
    EXPECT_EQ(two->count, 2);
    auto five = Bubble::GroupGrid(5);
    ASSERT_TRUE(five);
    EXPECT_EQ(GridConstraint(five->constraint), GridConstraint::FixedRowCount);
    EXPECT_EQ(five->count, 2);
}

TEST(BubbleRules, TextBubblesStayInsideTheScreen) {
    BubbleSpeechPrefab::ClampInput base;
    base.textWidth = 100;
    base.textHeight = 40;
    base.padding = {10, 10, 5, 5};
    base.screen = {1280, 800};

    // Centred: nothing moves (aspect 1.6 keeps 100 px under the top).
    auto centred = BubbleSpeechPrefab::ComputeClamp(base);
    EXPECT_EQ(centred.bodyX, 0);
    EXPECT_EQ(centred.bubbleDown, 0);

    // Sticking out to the right: the right edge ends at 99.5 % of the half screen.
    auto right = base;
    right.bodyPosition = {620, 0};
    EXPECT_NEAR(right.bodyPosition.x + 60 + BubbleSpeechPrefab::ComputeClamp(right).bodyX, 640 * 0.995f,
                1e-3);

    // On the left the HUD band counts, plus half a percent of the screen.
    auto left = base;
    left.bodyPosition = {-560, 0};
    left.hudWidth = 200;
    float limit = (200 - 640) + 1280 * 0.005f;
    EXPECT_NEAR(left.bodyPosition.x - 60 + BubbleSpeechPrefab::ComputeClamp(left).bodyX, limit, 1e-3);

    // At 1.5 the top limit is 100 x 0.995 lower than at 1.7.
    auto high = base;
    high.bodyPosition = {0, 380};
    high.screen = {1200, 800};
    float atBand = BubbleSpeechPrefab::ComputeClamp(high).bubbleDown;
    high.screen = {1360, 800};
    float outside = BubbleSpeechPrefab::ComputeClamp(high).bubbleDown;
    EXPECT_NEAR(atBand - outside, 100 * 0.995f, 1e-3);
}

TEST(BubbleRules, ABubbleClearsItsNeighbourTheShorterWay) {
    using Box = BubbleSpeechPrefab::Box;
    struct Case {
        const char* name;
        Box mine;
        float slack;
        float right;
        float up;
    };
    // The neighbour's body spans 0..200 across and 0..80 up; 6 units are kept between.
    const Box other{0, 200, 0, 80};
    const Case cases[] = {
        {"apart sideways", {206, 400, 0, 80}, 100, 0, 0},
        {"apart above", {0, 200, 86, 166}, 100, 0, 0},
        {"a corner over it: up is shorter", {150, 350, 70, 150}, 100, 0, 16},
        {"beside it: sideways to the right", {180, 380, 0, 80}, 100, 26, 0},
        {"beside it on the left", {-180, 20, 10, 90}, 100, -26, 0},
        {"too far for the tail: up", {120, 320, 0, 80}, 50, 0, 86},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const auto clear = BubbleSpeechPrefab::ComputeClearance(row.mine, other, row.slack, 6);
        EXPECT_NEAR(clear.right, row.right, 1e-4);
        EXPECT_NEAR(clear.up, row.up, 1e-4);
    }
}

TEST(BubbleRules, SpeakerNearTheTopDropsTheAnchor) {
    Vec2 kept = BubbleSpeechPrefab::KeepTipOnScreen({0.4f, 0.5f}, 50, 800);
    EXPECT_EQ(kept, Vec2(0.4f, 0.5f));
    Vec2 dropped = BubbleSpeechPrefab::KeepTipOnScreen({0.4f, 0.95f}, 50, 800);
    EXPECT_NEAR(dropped.y, (800 - 97.5f) / 800, 1e-6);
}

TEST(BubbleRules, HeartsLightPerHalfHeartWithTheOddOneBlinking) {
    // halves: lit hearts out of five
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {9, 5}, {10, 5}, {7, 4}};
    for (auto [halves, lit] : cases) {
        int count = 0;
        for (int i = 0; i < 5; ++i)
            count += SatisfactionMetter::HeartLit(i, halves) ? 1 : 0;
        EXPECT_EQ(count, lit) << halves;
    }
}

}  // namespace
}  // namespace nk
