/*
 * Builds movie sets from small tables made in memory and checks how rows are grouped into scenes,
 * how cells are read, which tables are refused and how the cursors move. MovieSheet turns short
 * rows into a full sheet, and the MovieSet constructor does all the parsing, so a bad table throws
 * before any scene can be asked for. The last test reads the start time and actor cells of one
 * line from a table with other columns.
 */
#include "level/movieset/MovieSet.h"

#include "engine/storage/TableFile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace nk {
namespace {

using Rows = std::vector<std::vector<std::string>>;

/// A "MovieSet" table of rows: id, time, character and action.
Sheet MovieSheet(const Rows& rows) {
    Table table{
        "MovieSet", {"#id", "#time", "#character", "#items", "#animation", "#dialogue", "#action"}, {}};
    for (const auto& row : rows) {
        // Short rows are filled up with empty cells, so {"1_1", "0", "A"} has no items, animation,
        // dialogue or action. A row must not have more than the seven columns, since the copy
        // below does not check.
        std::vector<std::string> cells(table.columns.size(), "");
        for (size_t i = 0; i < row.size(); ++i)
            cells[i] = row[i];
        table.rows.push_back(cells);
    }
    return Sheet(std::move(table), "Levels/test");
}

// Rows at time zero or without a time count as `configs`, later ones as `lines`; `actors` counts
// distinct characters, leaving out the director.
struct SceneShape {
    size_t configs;
    size_t lines;
    int actors;
};

TEST(MovieSetBuild, ScenesFollowTheTableInOrder) {
    struct Case {
        const char* name;
        Rows rows;
        std::vector<SceneShape> scenes;
    };
    // In the first case A appears at 0 and at 0:04, which gives one set-up row, one line and a
    // single actor. Scene 2 starts with an empty time, which is read as zero.
    const std::vector<Case> cases = {
        {"two scenes of one set-up row and one line",
         {{"1_1", "0", "A"}, {"1_2", "0:04", "A"}, {"2_1", "", "B"}, {"2_2", "0:03", "B"}},
         {{1, 1, 1}, {1, 1, 1}}},
        {"the director is no actor",
         {{"1_1", "0", "director"}, {"1_2", "0", "A"}, {"1_3", "0", "B"}, {"1_4", "0", "C%hats"}},
         {{4, 0, 3}}},
        {"a scene split by another scene's rows counts twice",
         {{"1_1", "0", "A"}, {"2_1", "0", "B"}, {"1_2", "0", "C"}},
         {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}}},
        {"rows without an id are skipped",
         {{"1_1", "0", "A"}, {"", "0", "B"}, {"1_2", "0", "C"}},
         {{2, 0, 2}}},
        {"an empty table has no scenes", {}, {}},
    };
    for (const Case& c : cases) {
        MovieSet set(MovieSheet(c.rows));
        // A wrong number of scenes stops the test here, because the loop below indexes the scenes
        // without a check.
        ASSERT_EQ(set.Scenes().size(), c.scenes.size()) << c.name;
        for (size_t i = 0; i < c.scenes.size(); ++i) {
            const MovieScene& scene = set.Scenes()[i];
            EXPECT_EQ(scene.SceneConfigEvents().size(), c.scenes[i].configs) << c.name << " scene " << i;
            EXPECT_EQ(scene.SceneTimelineEvents().size(), c.scenes[i].lines) << c.name << " scene " << i;
            EXPECT_EQ(scene.ActorsCount(), c.scenes[i].actors) << c.name << " scene " << i;
        }
    }
}

TEST(MovieSetBuild, RowFieldsAreRead) {
    // The time reads as minutes, seconds and hundredths: 1:02:50 is 60 + 2 + 0.5 seconds. Being
    // above zero, it puts the row among the timeline events.
    MovieSet set(MovieSheet({{"3_7", "1:02:50", "Rita%hats", "cake tea", "wave", "line_1", "actAct"}}));
    const MovieSceneData& line = set.Scenes().at(0).SceneTimelineEvents().at(0);
    EXPECT_EQ(line.SceneID(), 3);
    EXPECT_EQ(line.EventID(), 7);
    EXPECT_FLOAT_EQ(line.TimeStamp(), 62.5f);
    // The part after the percent sign stays in the name that is returned.
    EXPECT_EQ(line.Character(), "Rita%hats");
    EXPECT_EQ(line.Items(), "cake tea");
    EXPECT_EQ(line.Animation(), "wave");
    EXPECT_EQ(line.Dialogue(), "line_1");
    EXPECT_EQ(line.Action(), "actAct");
}

TEST(MovieSetBuild, MalformedTablesAreRefused) {
    // Each table has a single bad cell, so each row of the list tests one rule. Scene numbers
    // start at 1; 0 is what CurrentSceneId gives before the first NextScene.
    const std::vector<std::pair<const char*, Rows>> cases = {
        {"id of one piece", {{"1", "0", "A"}}},
        {"time not a number", {{"1_1", "soon", "A"}}},
        {"first scene numbered 0", {{"0_1", "0", "A"}}},
        {"scene number not a number", {{"x_1", "0", "A"}}},
    };
    for (const auto& [name, rows] : cases)
        EXPECT_THROW(MovieSet{MovieSheet(rows)}, std::invalid_argument) << name;
}

TEST(MovieSetCursors, ScenesAndLinesStartAgainAfterTheLast) {
    MovieSet set(
        MovieSheet({{"1_1", "0", "A"}, {"1_2", "0:01", "A"}, {"1_3", "0:02", "A"}, {"2_1", "0", "B"}}));
    // Before the first step the id is 0, yet CurrentScene already gives the first scene; the first
    // NextScene therefore lands on scene 1 and does not skip it.
    EXPECT_EQ(set.CurrentSceneId(), 0);
    EXPECT_EQ(set.CurrentScene(), &set.Scenes()[0]);
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        set.NextScene();
        order.push_back(set.CurrentSceneId());
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));

    // The third step wrapped round to scene 1, the one with two timeline lines; its row at time 0
    // is set-up and is not among them.
    MovieScene& scene = *set.CurrentScene();
    std::vector<float> times;
    for (int i = 0; i < 4; ++i) {
        const MovieSceneData* line = scene.NextTimelineEvent();
        // The end is reported once as null, noted here as -1, and the call after it starts again
        // with the first line.
        times.push_back(line ? line->TimeStamp() : -1);
    }
    EXPECT_EQ(times, (std::vector<float>{1, 2, -1, 1}));
}

TEST(MovieSetCursors, EmptySetHasNoScene) {
    MovieSet set(MovieSheet({}));
    EXPECT_EQ(set.NextScene(), nullptr);
    EXPECT_EQ(set.CurrentScene(), nullptr);
    MovieScene scene;
    EXPECT_EQ(scene.NextTimelineEvent(), nullptr);
}

TEST(MovieSceneLineData, ReadsStartAndActorCells) {
    Table table{"Lines", {"#id", "#start", "#main", "#actor1", "#actor2"}, {}};
    table.rows.push_back({"1", "1:30", "bow::hello", "wave::hi", "sit::"});
    Sheet sheet(std::move(table), "Levels/test");
    // The 2 is the number of actor columns; with the main column, which becomes index 0, that
    // makes three entries. Each cell splits at the double colon, so "sit::" gives an empty second
    // half, and 1:30 gives 90 seconds.
    MovieSceneLineData data(sheet.RowAt(0), 2);
    EXPECT_EQ(data.actorsCount, 3);
    EXPECT_FLOAT_EQ(data.startTime, 90);
    EXPECT_EQ(data[0], (std::pair<std::string, std::string>{"bow", "hello"}));
    EXPECT_EQ(data[1], (std::pair<std::string, std::string>{"wave", "hi"}));
    EXPECT_EQ(data[2], (std::pair<std::string, std::string>{"sit", ""}));
}

}  // namespace
}  // namespace nk
