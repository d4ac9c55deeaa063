/*
 * Checks the map's decisions as plain functions of their inputs, with no scene or menu involved.
 * Tables of facts and expected results cover whether a button is open, locked or new, when a level
 * counts as completed, what a level number implies, and where a swipe comes to rest. Rows often
 * differ from a neighbour in a single fact, so a failing row points at the rule that changed. The
 * text streamed after an expectation names the row.
 */
#include "level/core/CEManager.h"
#include "profile/TMPlayerData.h"
#include "ui/maps/MapRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk::testing {
namespace {

using maprules::Unlock;
using maprules::UnlockFacts;

// One row of the unlock table; `what` is printed when the row fails.
struct UnlockCase {
    const char* what;
    UnlockFacts facts;
    Unlock expected;
};

// Facts for a button that waits for level 1_1, whose own button exists. Fields not set here keep
// their defaults, so the rows below change only what they are about.
UnlockFacts ByLevel(bool open, bool completed) {
    UnlockFacts facts;
    facts.rule = "1_1";
    facts.unlockerExists = true;
    facts.unlockerOpen = open;
    facts.unlockerCompleted = completed;
    return facts;
}

TEST(MapUnlockRule, DecidesEveryButtonByItsRuleAndItsUnlockingLevel) {
    // Everything but the rule speaks for opening: the level is open and completed and the default
    // state is set. Only the word in the rule can lock it.
    UnlockFacts lockedAfterAll = ByLevel(true, true);
    lockedAfterAll.rule = "LOCKED";
    lockedAfterAll.defaultState = true;
    UnlockFacts mixedCase = lockedAfterAll;
    mixedCase.rule = "Locked";
    // The unlocking level is not marked as existing, which leaves the default state as the only
    // reason to open.
    UnlockFacts byDefault;
    byDefault.rule = "1_1";
    byDefault.defaultState = true;
    UnlockFacts missing;
    missing.rule = "1_1";
    // New needs three things together: the unlocking level is completed, it is the one finished
    // last, and its unlocking was not shown yet. The variants below take one of them away or add
    // the default state.
    UnlockFacts fresh = ByLevel(true, true);
    fresh.unlockerIsLastLevel = true;
    fresh.wasLastLevelAnimated = false;
    UnlockFacts shown = fresh;
    shown.wasLastLevelAnimated = true;
    UnlockFacts freshButNotDone = fresh;
    freshButNotDone.unlockerCompleted = false;
    UnlockFacts freshAndDefault = fresh;
    freshAndDefault.defaultState = true;
    // Nothing has been shown yet here either, but the unlocking level is not the last one, so the
    // result is Open and not New.
    UnlockFacts lastButOtherLevel = ByLevel(true, true);
    lastButOtherLevel.wasLastLevelAnimated = false;

    // The rows also fix the precedence: a locking rule beats everything, and New beats Open when
    // both would apply.
    const std::vector<UnlockCase> cases = {
        {"an empty rule opens", UnlockFacts{}, Unlock::Open},
        {"LOCKED keeps it locked whatever the progress", lockedAfterAll, Unlock::Locked},
        {"locked in any letter case", mixedCase, Unlock::Locked},
        {"the named level open and done", ByLevel(true, true), Unlock::Open},
        {"the named level open, not done", ByLevel(true, false), Unlock::Locked},
        {"the named level done but itself locked", ByLevel(false, true), Unlock::Locked},
        {"the default state opens without the named level", byDefault, Unlock::Open},
        {"a named level without a button", missing, Unlock::Locked},
        {"the level finished last, not yet shown: new", fresh, Unlock::New},
        {"the level finished last, already shown", shown, Unlock::Open},
        {"finished last but not done", freshButNotDone, Unlock::Locked},
        {"new wins over the default state", freshAndDefault, Unlock::New},
        {"another level was finished last", lastButOtherLevel, Unlock::Open},
    };
    for (const UnlockCase& c : cases)
        EXPECT_EQ(maprules::Decide(c.facts), c.expected) << c.what;
}

TEST(MapLevels, ChallengesNeedTheirDiamondToCountAsDone) {
    struct Case {
        int stars;
        bool diamond;
        bool challenge;
        bool done;
    };
    // For an ordinary level one star is enough. A challenge needs a star and the diamond: two
    // stars without it fail, and so does the diamond with no stars.
    const std::vector<Case> cases = {
        {0, false, false, false}, {1, false, false, true}, {3, true, false, true},
        {2, false, true, false},  {0, true, true, false},  {1, true, true, true},
    };
    for (const Case& c : cases) {
        PlayerProfileNS::Level record;
        record.stars = c.stars;
        record.diamond = c.diamond;
        EXPECT_EQ(maprules::IsCompleted(record, c.challenge), c.done)
            << c.stars << " stars, diamond " << c.diamond << ", challenge " << c.challenge;
    }
}

TEST(MapLevels, LevelNumbersChooseChallengesAndTheFirstTimeline) {
    // Shared flag, set explicitly so that the table doesn't depend on what ran before.
    CEManager::inCEContent = false;
    struct Case {
        const char* level;
        bool challenge;
        TimelineType timeline;
    };
    // Challenges start at number 11 in chapter 3 but only at 13 in chapter 7, where 7_12 is still
    // an ordinary level. The timeline doesn't simply follow from that: 7_12 is no challenge and
    // yet begins with Gameplay. A name without a number, "2_", counts as an ordinary level with
    // Intro.
    const std::vector<Case> cases = {
        {"1_1", false, TimelineType::Intro},     {"3_10", false, TimelineType::Intro},
        {"3_11", true, TimelineType::Gameplay},  {"6_13", true, TimelineType::Gameplay},
        {"7_12", false, TimelineType::Gameplay}, {"7_13", true, TimelineType::Gameplay},
        {"2_", false, TimelineType::Intro},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maprules::IsChallenge(c.level), c.challenge) << c.level;
        EXPECT_EQ(maprules::TimelineFor(c.level), c.timeline) << c.level;
    }
    EXPECT_EQ(maprules::ChapterOf("4_12"), 4);
    EXPECT_EQ(maprules::LevelNumberOf("4_12"), 12);
}

TEST(MapSwipe, SnapsToTheNearerMarkerAndSettlesBackAfterASlowDrag) {
    constexpr float kFrame = 1.f / 60;
    struct Case {
        const char* what;
        maprules::SwipeFacts facts;
        std::optional<int> snapTo;
        float slowFor;
    };
    // Distances are to the markers of the current, previous and next chapter; an empty optional
    // means there is no such neighbour. `slowFor` is the time the drag has already been slow.
    auto facts = [](int current, float toCurrent, std::optional<float> previous, std::optional<float> next,
                    float speed, float slowFor) {
        maprules::SwipeFacts f;
        f.current = current;
        f.toCurrent = toCurrent;
        f.toPrevious = previous;
        f.toNext = next;
        f.speed = speed;
        f.frameTime = kFrame;
        f.slowFor = slowFor;
        return f;
    };
    // In the first row the next marker, 500 away, beats the current one at 700, so the map snaps
    // to 3. A slow drag instead adds a frame to its count: 0.04 + 1/60 is about 0.057 s, past the
    // 0.05 s limit, so it settles back on 3 and the count returns to 0. Speeds 299 and 301 stand
    // on either side of the slow limit. In chapter 6 a next marker only 10 away is ignored.
    const std::vector<Case> cases = {
        {"next marker nearer", facts(2, 700, 1900, 500, 2000, 0), 3, 0},
        {"previous marker nearer", facts(2, 700, 500, 1900, 2000, 0), 1, 0},
        {"chapter 1 has no previous", facts(1, 700, std::nullopt, 1900, 100, 0), std::nullopt, kFrame},
        {"chapter 6 never moves on to a seventh", facts(6, 700, 1900, 10, 100, 0), std::nullopt, kFrame},
        {"a slow drag far away starts counting", facts(3, 300, 900, 1500, 299, 0), std::nullopt, kFrame},
        {"and settles back past 0.05 s", facts(3, 300, 900, 1500, 299, 0.04f), 3, 0},
        {"a fast drag does not count", facts(3, 300, 900, 1500, 301, 0.04f), std::nullopt, 0},
        {"resting near the marker does not count", facts(3, 20, 1180, 1220, 0, 0.04f), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        maprules::SwipeStep step = maprules::Swipe(c.facts);
        EXPECT_EQ(step.snapTo, c.snapTo) << c.what;
        // The returned count is checked in every row, since a count that isn't reset would shorten
        // the wait of a later slow drag.
        EXPECT_FLOAT_EQ(step.slowFor, c.slowFor) << c.what;
    }
}

// With both bounds at 3000 the speed is constant whatever the velocity. With 1000 to 2000, a
// velocity of 1500 passes unchanged, 100 is raised to 1000 and 9000 is cut to 2000.
TEST(MapSwipe, SnappingSpeedStaysWithinItsBounds) {
    for (float velocity : {0.f, 120.f, 3000.f, 50000.f})
        EXPECT_EQ(maprules::SnapSpeed(velocity, 3000, 3000), 3000) << velocity;
    EXPECT_EQ(maprules::SnapSpeed(1500, 1000, 2000), 1500);
    EXPECT_EQ(maprules::SnapSpeed(100, 1000, 2000), 1000);
    EXPECT_EQ(maprules::SnapSpeed(9000, 1000, 2000), 2000);
}

}  // namespace
}  // namespace nk::testing
