/*
 * Checks how a timeline table is read and then played. Init joins each row with the action row it
 * names, and reading may still be going on when it returns, so the tests wait for it before
 * looking at the entries. Step takes the time since the timeline began, not the length of a frame,
 * fires what is due through createAction and returns the time it really reached. onLastEntry is
 * called just before the last row's own action.
 */
#include "engine/storage/TestFolders.h"
#include "game/core/SheetFixture.h"
#include "level/timeline/TMTimeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk {
namespace {

using testing::MakeTable;

/// The balance workbook's action rows the timelines below name.
Sheet ActionTable() {
    // The change of location has no target of its own, so that has to come from the timeline row,
    // while the other two bring defaults for cells left empty there.
    return Sheet(
        MakeTable("Action", {{"#id", "#type", "#actor", "#item", "#target", "#duration"},
                             {"actionOrder", "ActionRequireItem", "Guest", "coffee", "Counter", "20"},
                             {"actionChangeLocation", "ActionChangeLocation", "", "", "", ""},
                             {"actionWalk", "ActionSimple", "Guest", "", "Door", "3"}}),
        "BalanceSheet");
}

/// A timeline table of (id, start, action, actor, target) rows.
Sheet TimelineTable(const std::vector<std::vector<std::string>>& entries) {
    std::vector<std::vector<std::string>> rows{{"#id", "#start", "#action", "#actor", "#target"}};
    rows.insert(rows.end(), entries.begin(), entries.end());
    return Sheet(MakeTable("Intro", rows), "Levels/1_1");
}

/// A timeline read to the end, recording what it fires and when it ends.
struct ReadTimeline {
    // The callbacks capture this, so the object has to stay where it was built. They are set
    // before Init, and the constructor returns only after reading has finished, so a test can use
    // the entries at once.
    ReadTimeline(const std::vector<std::vector<std::string>>& entries, TimelineType type) {
        timeline.createAction = [this](const ActionData& data) { fired.push_back(data.target); };
        timeline.onLastEntry = [this] { fired.push_back("<end>"); };
        timeline.Init(TimelineTable(entries), type, ActionTable());
        timeline.WaitUntilRead();
    }
    TMTimeline timeline;
    std::vector<std::string> fired;
};

TEST(TimelineStartTime, ReadsMinutesSecondsAndHundredths) {
    struct Case {
        const char* text;
        float seconds;
        bool error;
    };
    // The parts are minutes, seconds and hundredths, so a lone "5" means 300 seconds and "0:01:50"
    // means 1.5. A part that is not a number counts as zero and is logged, while the rest still
    // counts: "0:x:10" gives 0.1. An empty text is zero without an error.
    for (Case c : {Case{"1:30", 90, false}, Case{"0:01:50", 1.5f, false}, Case{"5", 300, false},
                   Case{"0:2.5", 2.5f, false}, Case{"", 0, false}, Case{"0:x:10", 0.1f, true}}) {
        SCOPED_TRACE(c.text);
        // A new capture for each case keeps an earlier error from counting for a later one.
        testing::LogCapture log;
        EXPECT_FLOAT_EQ(TMTimeline::ReadStartTime(c.text), c.seconds);
        EXPECT_EQ(log.Has({"is not a number"}), c.error);
    }
}

TEST(TimelineReading, EntriesFillTheirEmptyCellsFromTheActionRow) {
    ReadTimeline read({{"TL_00", "0:00", "actionChangeLocation", "", "Backlot"},
                       {"TL_01", "0:02", "actionOrder", "", ""},
                       {"TL_02", "0:03", "actionOrder", "Critic", "Bar"},
                       {"TL_03", "0:04", "actionChangeLocation", "", "Backlot"},
                       {"TL_04", "0:05", "missingRow", "Critic", ""}},
                      TimelineType::Intro);
    TMTimeline& timeline = read.timeline;
    ASSERT_TRUE(timeline.FinishedLoading());
    const ActionData* inherited = timeline.EntryData("TL_01");
    ASSERT_NE(inherited, nullptr);
    // The data carries the id of the action row, not the entry's own "TL_01".
    EXPECT_EQ(inherited->id, "actionOrder");
    EXPECT_EQ(inherited->type, "ActionRequireItem");
    EXPECT_EQ(inherited->actor, "Guest");
    EXPECT_EQ(inherited->item, "coffee");
    EXPECT_EQ(inherited->target, "Counter");
    const ActionData* own = timeline.EntryData("TL_02");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->actor, "Critic");
    EXPECT_EQ(own->target, "Bar");
    // A keyed action table answers an unknown id with an empty row: no class to create.
    const ActionData* unknown = timeline.EntryData("TL_04");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->type, "");
    // Two entries change to the same location, and it is listed for loading once.
    EXPECT_EQ(timeline.locationsToLoad, std::vector<std::string>{"Backlot"});
    EXPECT_EQ(timeline.StartingLocation(), "Backlot");
    // The entry with the unknown action keeps its place too.
    EXPECT_EQ(timeline.Entries().size(), 5u);
}

TEST(TimelineReading, OnlyAnIntroWhoseFirstEntryChangesLocationHasAStartingLocation) {
    struct Case {
        TimelineType type;
        const char* firstAction;
        const char* expected;
    };
    // Each of the last two cases breaks one condition: the first has the right action in the wrong
    // timeline, the second the wrong action in an intro.
    for (Case c : {Case{TimelineType::Intro, "actionChangeLocation", "Backlot"},
                   Case{TimelineType::Gameplay, "actionChangeLocation", ""},
                   Case{TimelineType::Intro, "actionWalk", ""}}) {
        SCOPED_TRACE(c.firstAction);
        ReadTimeline read({{"TL_00", "0:00", c.firstAction, "", "Backlot"}}, c.type);
        EXPECT_EQ(read.timeline.StartingLocation(), c.expected);
    }
}

TEST(TimelineReading, ARepeatedEntryIdKeepsTheFirstRowsDataAndFiresOnce) {
    testing::LogCapture log;
    ReadTimeline read({{"A", "0:01", "actionOrder", "", "First"}, {"A", "0:02", "actionOrder", "", "Second"}},
                      TimelineType::Gameplay);
    ASSERT_TRUE(read.timeline.FinishedLoading());
    EXPECT_EQ(read.timeline.EntryData("A")->target, "First");
    // A step to 10 makes both rows due together, so a second firing would show in the list.
    EXPECT_EQ(read.timeline.Step(10), 10);
    // Both rows keep their places; the id of the last one ends the timeline with the first.
    EXPECT_EQ(read.fired, (std::vector<std::string>{"<end>", "First"}));
}

TEST(TimelineStep, CutscenesFireOneStartTimeAStepAndGameplayFiresEverythingDue) {
    const std::vector<std::vector<std::string>> entries{{"A", "0:05", "actionWalk", "", "a"},
                                                        {"A2", "0:05", "actionWalk", "", "a2"},
                                                        {"B", "0:07", "actionWalk", "", "b"}};
    {
        SCOPED_TRACE("Intro");
        testing::LogCapture log;
        ReadTimeline read(entries, TimelineType::Intro);
        // B at 7 is due at 8 as well, but a cutscene stops at the first start time it meets. It
        // returns 5, fires the two entries that share that time and logs the dropped frames. A
        // caller has to go on from the returned time, or B would be judged against a clock that
        // ran ahead.
        EXPECT_FLOAT_EQ(read.timeline.Step(8), 5);
        EXPECT_EQ(read.fired, (std::vector<std::string>{"a", "a2"}));
        EXPECT_TRUE(log.Has({"FRAMEDROP"}));
        // Nothing starts between 5 and 6, so the full time is reached and nothing fires twice.
        EXPECT_FLOAT_EQ(read.timeline.Step(6), 6);
        EXPECT_EQ(read.fired.size(), 2u);
        EXPECT_FLOAT_EQ(read.timeline.Step(7), 7);
        EXPECT_EQ(read.fired, (std::vector<std::string>{"a", "a2", "<end>", "b"}));
    }
    {
        SCOPED_TRACE("Gameplay");
        ReadTimeline read(entries, TimelineType::Gameplay);
        // Gameplay is not held back: all three entries fire in one step and the clock reaches 8.
        EXPECT_FLOAT_EQ(read.timeline.Step(8), 8);
        EXPECT_EQ(read.fired, (std::vector<std::string>{"a", "a2", "<end>", "b"}));
        EXPECT_FLOAT_EQ(read.timeline.Step(9), 9);
        EXPECT_EQ(read.fired.size(), 4u);
    }
}

TEST(TimelineStep, TheLastRowEndsTheTimelineEvenWhenAnEarlierRowStartsLater) {
    ReadTimeline read(
        {{"Late", "0:09", "actionWalk", "", "late"}, {"Last", "0:02", "actionWalk", "", "last"}},
        TimelineType::Gameplay);
    int ends = 0;
    read.timeline.OnTimelineEndEvent.Subscribe(nullptr, [&] { ++ends; });
    // At 3 seconds only the last row is due. It ends the timeline, but the earlier row with the
    // later start still fires when its time comes, without a second end.
    read.timeline.Step(3);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(read.fired, (std::vector<std::string>{"<end>", "last"}));
    read.timeline.Step(10);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(read.fired.back(), "late");
}

TEST(TimelineStep, AnEntryWithoutActionDataStillEndsTheTimeline) {
    // The repeated id "x" keeps this table from being keyed. Looking up "nothing" then finds no
    // data at all, unlike a keyed table, which answers with an empty row.
    Sheet noActions(MakeTable("Action", {{"#id", "#type"}, {"x", "A"}, {"x", "B"}}), "BalanceSheet");
    TMTimeline timeline;
    std::vector<std::string> fired;
    timeline.createAction = [&](const ActionData& data) { fired.push_back(data.id); };
    timeline.onLastEntry = [&] { fired.push_back("<end>"); };
    testing::LogCapture log;
    timeline.Init(TimelineTable({{"TL_00", "0:01", "nothing", "", ""}}), TimelineType::Gameplay, noActions);
    timeline.WaitUntilRead();
    EXPECT_TRUE(log.Has({"Action TL_00 starting at 0:01 was not created (no #action)"}));
    // The end is tied to the last row and not to its action, so it comes although createAction is
    // never called. Otherwise the timeline would never finish.
    timeline.Step(2);
    EXPECT_EQ(fired, std::vector<std::string>{"<end>"});
}

TEST(TimelineJump, DropsTheEntriesBeforeTheTargetAndIgnoresUnknownIds) {
    ReadTimeline read({{"A", "0:01", "actionWalk", "", "a"},
                       {"B", "0:02", "actionWalk", "", "b"},
                       {"C", "0:10", "actionWalk", "", "c"},
                       {"D", "0:12", "actionWalk", "", "d"}},
                      TimelineType::Gameplay);
    EXPECT_EQ(read.timeline.JumpTo("nowhere"), std::nullopt);
    EXPECT_EQ(read.timeline.Entries().size(), 4u);
    // The returned time is one second before the target, 10 - 1 = 9, which leaves a short lead
    // before C fires.
    std::optional<float> time = read.timeline.JumpTo("C");
    ASSERT_TRUE(time);
    EXPECT_FLOAT_EQ(*time, 9);
    // At 9.5 both A and B would be overdue. Nothing fires, which shows they were removed and not
    // just passed over.
    read.timeline.Step(*time + 0.5f);
    EXPECT_TRUE(read.fired.empty());
    read.timeline.Step(10);
    EXPECT_EQ(read.fired, std::vector<std::string>{"c"});
}

TEST(TimelineReading, ALongTableIsReadWholeBeforeItCountsAsFinished) {
    std::vector<std::vector<std::string>> many;
    // Seconds may run past 59, so the last row starts at "0:499".
    for (int i = 0; i < 500; ++i)
        many.push_back({"E" + std::to_string(i), "0:" + std::to_string(i), "actionWalk", "", ""});
    TMTimeline timeline;
    timeline.Init(TimelineTable(many), TimelineType::Gameplay, ActionTable());
    // Polls the flag instead of calling WaitUntilRead, so that the flag itself is tested: once it
    // turns true, every row and its data must be in place.
    while (!timeline.FinishedLoading()) {
    }
    EXPECT_EQ(timeline.Entries().size(), 500u);
    EXPECT_NE(timeline.EntryData("E499"), nullptr);
}

}  // namespace
}  // namespace nk
