/*
 * Checks how a table row becomes an action record and how the key-value table handed to event
 * listeners stores and converts its values. Both tests build their input in memory and compare the
 * texts that come back.
 */
#include "actors/actions/ActionData.h"
#include "actors/actions/EventTable.h"

#include "game/core/SheetFixture.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

using testing::MakeTable;

TEST(ActionDataTest, ReadsTheFilteredTableByPositionAndOthersByName) {
    // A timeline table has the columns in its own order, with others in between.
    Sheet timeline(
        MakeTable("Gameplay", {{"#time", "#target", "#id", "#type", "#offset", "#actor"},
                               {"0:10:00", "Counter", "actionOrder_2", "ActionRequireItem", "10:5", "Anna"}}),
        "Levels/1_1");
    // With `false` the fields are found by column name, so neither the shuffled order nor the
    // extra "#time" matters. A column the table lacks, here the duration, reads as empty text.
    ActionData byName(timeline.Get("actionOrder_2"), false);
    EXPECT_EQ(byName.id, "actionOrder_2");
    EXPECT_EQ(byName.type, "ActionRequireItem");
    EXPECT_EQ(byName.actor, "Anna");
    EXPECT_EQ(byName.target, "Counter");
    EXPECT_EQ(byName.offset, "10:5");
    EXPECT_EQ(byName.duration, "");

    // The filtered action table holds exactly the thirteen columns in field order,
    // whatever they are called.
    std::vector<std::string> header(13);
    std::vector<std::string> cells(13);
    // Each value carries its column's index, so an expected text shows which column fed the field:
    // "v7" in `emot` means column 7.
    for (size_t i = 0; i < 13; ++i) {
        header[i] = i == 0 ? "#id" : "c" + std::to_string(i);
        cells[i] = "v" + std::to_string(i);
    }
    cells[0] = "actionPay";
    Sheet actions(MakeTable("Action", {header, cells}), "BalanceSheet");
    ActionData byPosition(actions.Get("actionPay"), true);
    EXPECT_EQ(byPosition.id, "actionPay");
    EXPECT_EQ(byPosition.type, "v2");
    EXPECT_EQ(byPosition.emot, "v7");
    EXPECT_EQ(byPosition.usessatisfaction, "v10");
    EXPECT_EQ(byPosition.offset, "v12");
}

TEST(EventTableTest, KeepsKeyOrderAndReadsValuesAsText) {
    EventTable table;
    table.Set("actor", std::string("Anna"));
    table.Set("inventorycount", 3);
    table.Set("_isQuick", true);
    table.Set("itemID", std::vector<std::string>{"cola", "bun"});
    table.Set("actor", std::string("Ben"));  // replaced in place

    std::vector<std::string> keys;
    for (const auto& [key, value] : table)
        keys.push_back(key);
    // "actor" was set first and again last, yet it appears once and keeps the first place.
    EXPECT_EQ(keys, (std::vector<std::string>{"actor", "inventorycount", "_isQuick", "itemID"}));
    EXPECT_EQ(table.Text("actor"), "Ben");
    EXPECT_EQ(table.Text("inventorycount"), "3");
    // A bool reads as capitalised "True", a list is joined with spaces, and an absent key gives
    // empty text.
    EXPECT_EQ(table.Text("_isQuick"), "True");
    EXPECT_EQ(table.Text("itemID"), "cola bun");
    EXPECT_EQ(table.Text("mood"), "");
    EXPECT_EQ(table.Int("inventorycount"), 3);
    EXPECT_TRUE(table.Bool("_isQuick"));
    // A plain text read as a list gives a list of one.
    EXPECT_EQ(table.List("actor"), std::vector<std::string>{"Ben"});
}

}  // namespace
}  // namespace nk
