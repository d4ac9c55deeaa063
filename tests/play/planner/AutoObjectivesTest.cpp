// What the automatic player pursues for each kind of side objective, and when a full-tray
// goal empties the tray.
#include "driver/AutoObjectives.h"

#include <gtest/gtest.h>

namespace nk::drive {
namespace {

TEST(AutoObjectives, ReadsWhatTheObjectiveAsksFor) {
    struct Case {
        const char* name;
        ObjectiveData data;
        std::vector<std::string> wanted;
        int fullTray;
    };
    // The products come from the objective's text, where two spaces between donut and pie must not
    // yield an empty third name. For full trays the text 4 is the tray size wanted, not the number
    // 2 after it, and the key has to be inventorycount. The closing flag marks an objective as
    // reached, which clears its wishes.
    const Case cases[] = {
        {"no objective", {}, {}, 0},
        {"serve a product", {"SideObjectiveServiceItem", "donut", "itemID", 4, false}, {"donut"}, 0},
        {"serve any of two",
         {"SideObjectiveServiceItem", "donut  pie", "itemID", 4, false},
         {"donut", "pie"},
         0},
        {"a reached objective asks nothing more",
         {"SideObjectiveServiceItem", "donut", "itemID", 4, true},
         {},
         0},
        {"serving customers wants no product", {"SideObjectiveService", "", "", 5, false}, {}, 0},
        {"full trays", {"SideObjectiveFullTray", "4", "inventorycount", 2, false}, {}, 4},
        {"a full tray counted by another key is not pursued",
         {"SideObjectiveFullTray", "4", "tip", 2, false},
         {},
         0},
        {"a tip goal asks nothing of the choices", {"SideObjectiveGetTip", "60", "tip", 60, false}, {}, 0},
    };
    for (const Case& c : cases) {
        ObjectiveView goals = ObjectiveGoals(c.data);
        EXPECT_EQ(goals.wantedItems, c.wanted) << c.name;
        EXPECT_EQ(goals.fullTray, c.fullTray) << c.name;
    }
}

TEST(AutoObjectives, EmptiesAFullTrayOnce) {
    ObjectiveView full;
    full.fullTray = 3;
    struct Case {
        const char* name;
        ObjectiveView goals;
        bool was;
        size_t carried;
        bool expected;
    };
    // `was` is the previous answer, and it makes the difference between filling and emptying: with
    // a goal of 3, unloading starts at 3 carried and then goes on at 1, until 0 ends it. Without a
    // goal, 5 carried start nothing.
    const Case cases[] = {
        {"filling", full, false, 2, false},    {"full", full, false, 3, true},
        {"emptying", full, true, 1, true},     {"empty again", full, true, 0, false},
        {"no such goal", {}, false, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Unloading(c.goals, c.was, c.carried), c.expected) << c.name;
}

}  // namespace
}  // namespace nk::drive
