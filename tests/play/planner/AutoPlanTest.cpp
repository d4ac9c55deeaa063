// The automatic player's choice of press, on small rooms: a coffee urn, a tea kettle,
// a donut stock with its box, the counter, the cash register and a table.
#include "driver/AutoPlan.h"

#include <gtest/gtest.h>

namespace nk::drive {
namespace {

using Kind = PlayPress::Kind;
using Role = StationRole;

PlayView Room() {
    PlayView view;
    view.stations = {
        {"CoffeeUrn", Role::Source, "coffee", -1, ""}, {"TeaKettle", Role::Source, "tea", -1, ""},
        {"DonutCase", Role::Source, "donut", 2, ""},   {"DonutBox", Role::Restocker, "", -1, "DonutCase"},
        {"Counter", Role::Delivery, "", -1, ""},       {"CashRegister", Role::Register, "", -1, ""},
        {"Table_1", Role::Other, "", -1, ""},
    };
    view.traySize = 3;
    return view;
}

QueuedView Pick(const std::string& station, const std::string& item) {
    return {station, Role::Source, item};
}
QueuedView At(const std::string& station, Role role) {
    return {station, role, ""};
}

struct Case {
    const char* name;
    std::vector<OrderView> orders;
    std::vector<std::string> carried;
    std::vector<QueuedView> queued;
    int payers;
    std::optional<PlayPress> expected;
    void (*tweak)(PlayView&) = nullptr;
};

const PlayPress Counter{Kind::Station, "Counter"};

TEST(AutoPlan, ChoosesTheNextUsefulPress) {
    const Case cases[] = {
        {"nothing to do", {}, {}, {}, 0, std::nullopt},
        {"fetches what is ordered",
         {{"Counter", {"coffee"}, 90}},
         {},
         {},
         0,
         PlayPress{Kind::Station, "CoffeeUrn"}},
        {"delivers a whole order carried",
         {{"Counter", {"coffee", "tea"}, 90}},
         {"tea", "coffee"},
         {},
         0,
         Counter},
        {"delivers behind a queued pick",
         {{"Counter", {"coffee"}, 90}},
         {},
         {Pick("CoffeeUrn", "coffee")},
         0,
         Counter},
        {"asks nothing twice",
         {{"Counter", {"coffee"}, 90}},
         {},
         {Pick("CoffeeUrn", "coffee"), At("Counter", Role::Delivery)},
         0,
         std::nullopt},
        {"stops at a full queue",
         {{"Counter", {"coffee", "tea", "donut", "donut"}, 90}},
         {},
         {Pick("CoffeeUrn", "coffee"), Pick("TeaKettle", "tea"), Pick("DonutCase", "donut")},
         0,
         std::nullopt},
        {"fetches the second unit of a product",
         {{"Counter", {"coffee", "coffee"}, 90}},
         {"coffee"},
         {},
         0,
         PlayPress{Kind::Station, "CoffeeUrn"}},
        {"takes the payers' money", {}, {}, {}, 2, PlayPress{Kind::Station, "CashRegister"}},
        {"works the register once", {}, {}, {At("CashRegister", Role::Register)}, 2, std::nullopt},
        {"a whole order goes before the payers", {{"Counter", {"tea"}, 90}}, {"tea"}, {}, 1, Counter},
        {"the payers go before fetching",
         {{"Counter", {"tea"}, 90}},
         {},
         {},
         1,
         PlayPress{Kind::Station, "CashRegister"}},
        {"serves the least patient first",
         {{"Counter", {"tea"}, 80}, {"Counter_2", {"coffee"}, 20}},
         {},
         {},
         0,
         PlayPress{Kind::Station, "CoffeeUrn"}},
        {"the less patient order takes the carried unit",
         {{"Counter", {"coffee"}, 80}, {"Counter_2", {"coffee"}, 20}},
         {"coffee"},
         {},
         0,
         PlayPress{Kind::Station, "Counter_2"}},
        {"a queued delivery keeps its units",
         {{"Counter", {"coffee"}, 80}, {"Counter_2", {"coffee"}, 20}},
         {"coffee"},
         {At("Counter", Role::Delivery)},
         0,
         PlayPress{Kind::Station, "CoffeeUrn"}},
        {"delivers part of an order the tray can't hold",
         {{"Counter", {"tea", "tea", "tea", "tea"}, 90}},
         {"tea", "tea", "tea"},
         {},
         0,
         Counter},
        {"delivers part of an order nobody can make",
         {{"Counter", {"coffee", "pie"}, 90}},
         {"coffee"},
         {},
         0,
         Counter},
        {"drops a product nobody wants from a full tray",
         {{"Counter", {"coffee"}, 90}},
         {"tea", "donut", "tea"},
         {},
         0,
         PlayPress{Kind::TraySlot, "tea"}},
        {"keeps a full tray nobody needs room in", {}, {"tea", "donut", "tea"}, {}, 0, std::nullopt},
        {"counts the picks queued at a stock",
         {{"Counter", {"donut", "donut", "donut"}, 90}},
         {},
         {Pick("DonutCase", "donut"), Pick("DonutCase", "donut")},
         0,
         PlayPress{Kind::Station, "DonutBox"}},
        {"restocks an empty stock",
         {{"Counter", {"donut"}, 90}},
         {},
         {},
         0,
         PlayPress{Kind::Station, "DonutBox"},
         [](PlayView& view) { view.stations[2].stock = 0; }},
        {"waits for a queued restock rather than deliver part",
         {{"Counter", {"coffee", "donut"}, 90}},
         {"coffee"},
         {At("DonutBox", Role::Restocker)},
         0,
         std::nullopt,
         [](PlayView& view) { view.stations[2].stock = 0; }},
        {"cleans a dirty table",
         {},
         {},
         {},
         0,
         PlayPress{Kind::Station, "Table_1"},
         [](PlayView& view) { view.stations[6].role = Role::Cleaning; }},
        {"cleans a table once",
         {},
         {},
         {At("Table_1", Role::Cleaning)},
         0,
         std::nullopt,
         [](PlayView& view) { view.stations[6].role = Role::Cleaning; }},
    };
    for (const Case& c : cases) {
        PlayView view = Room();
        view.orders = c.orders;
        view.carried = c.carried;
        view.queued = c.queued;
        view.payers = c.payers;
        if (c.tweak)
            c.tweak(view);
        std::optional<PlayPress> chosen = ChoosePress(view);
        EXPECT_EQ(chosen.has_value(), c.expected.has_value()) << c.name;
        if (chosen && c.expected) {
            EXPECT_EQ(chosen->target, c.expected->target) << c.name;
            EXPECT_EQ(int(chosen->kind), int(c.expected->kind)) << c.name;
        }
    }
}

}  // namespace
}  // namespace nk::drive
