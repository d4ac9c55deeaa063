/*
 * Covers the play records and their counters as rows of text, and the managers that scenes can
 * name. A play gathers counters by id and sub-id, and both kinds of record write themselves as
 * comma-separated SQL values with quoted texts and NULL for what is absent. The last test checks
 * class registration and that the game's manager is found through the framework's accessor.
 */
#include "services/statistics/Play.h"
#include "services/statistics/RegisterStatistics.h"
#include "services/statistics/StatisticsManager.h"
#include "services/statistics/TMAnalytics.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace nk {
namespace {

using namespace std::chrono;

// Builds midnight of the given date and adds the time of day, with no time zone applied, so the
// rows show the same digits that were passed in.
Play::DateTime StatisticsTestTime(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s);
}

TEST(StatisticsTest, CountersAreFoundByIdAndSubIdAndAddedWhenMissing) {
    Play play("1_2", 1);
    play.IncrementStat("orders", "");
    play.IncrementStat("orders", "coffee");
    // Leaving out the sub-id means the same counter as an empty one, so "orders" alone reaches 2
    // while "orders/coffee" stays at 1.
    play.IncrementStat("orders");
    play.SetStat(7, "tips", "");
    // SetStat replaces the count of an existing counter, 1 by 4 here, and the line above shows it
    // adding a missing one.
    play.SetStat(4, "orders", "coffee");

    std::vector<std::string> rows;
    for (const PlayStatistic& stat : play.playStatistics)
        rows.push_back(stat.ToString());
    // Rows keep the order in which counters first appeared. Each is only the tail of a value list,
    // hence the leading comma and the closing parenthesis.
    EXPECT_EQ(rows, (std::vector<std::string>{",'orders','',2)", ",'orders','coffee',4)", ",'tips','',7)"}));

    PlayStatistic stat;
    // The increment has to return the counter itself: the row checked next shows that both steps
    // landed on stat and not on a copy.
    EXPECT_EQ((++ ++stat).count, 2);
    EXPECT_EQ(stat.ToString(), ",'','',2)");
}

TEST(StatisticsTest, RowsQuoteTextsWithTheirQuotesDoubledAndWriteAbsentValuesAsNull) {
    Play bare("1_2", 1);
    bare.score = 300;
    EXPECT_EQ(bare.ToString(), "'1_2',1,NULL,NULL,NULL,300,NULL,NULL,0,NULL,NULL,'Manual'");

    Play full("it's 7_1", 2);
    full.dateTimeStart = StatisticsTestTime(2024, 3, 9, 8, 5, 7);
    full.dateTimeEnd = StatisticsTestTime(2024, 3, 9, 23, 59, 59);
    // Zero stars is a value of its own and is written as 0, while the bare play above, with no
    // stars set, writes NULL.
    full.stars = 0;
    full.score = -5;
    full.introSkipDateTime = StatisticsTestTime(1999, 12, 31, 0, 0, 0);
    full.outroSkipDateTime = StatisticsTestTime(2024, 3, 10, 0, 0, 1);
    full.sideObjectiveDone = true;
    full.sideObjectiveTime = StatisticsTestTime(2024, 2, 29, 12, 30, 0);
    full.mouse = StatisticsTestTime(2024, 3, 9, 9, 0, 0);
    EXPECT_EQ(full.ToString(),
              "'it''s 7_1',2,'2024-03-09 08:05:07','2024-03-09 23:59:59',0,-5,'1999-12-31 00:00:00',"
              "'2024-03-10 00:00:01',1,'2024-02-29 12:30:00','2024-03-09 09:00:00','Manual'");

    // A sub-id of one quote becomes four: the quote doubled, inside the pair that encloses it.
    PlayStatistic quoted("chef's", "'");
    quoted.count = 3;
    EXPECT_EQ(quoted.ToString(), ",'chef''s','''',3)");
}

TEST(StatisticsTest, ScenesCanNameTheRecordersAndTheGamesManagerServesAsTheFrameworks) {
    // Registration lasts beyond a single test, so it is done only if nothing in this process has
    // done it yet.
    if (!Registry::Find("TMAnalytics"))
        RegisterStatistics();
    const ClassInfo* framework = Registry::Find("StatisticsManager");
    const ClassInfo* game = Registry::Find("TMStatisticsManager");
    ASSERT_NE(framework, nullptr);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->base, framework);
    EXPECT_NE(dynamic_cast<TMAnalytics*>(Registry::Create("TMAnalytics").get()), nullptr);

    World world;
    World::SetCurrent(&world);
    world.CreateScene("Init");
    auto* placed = world.CreateObject("Statistics").AddComponent<TMStatisticsManager>();
    // The framework's accessor must find the derived manager placed in the world instead of making
    // one of its own.
    EXPECT_EQ(StatisticsManager::Instance(), placed);
    EXPECT_EQ(placed->GenerateId(), "");
    world.Shutdown();
    World::SetCurrent(nullptr);
}

}  // namespace
}  // namespace nk
