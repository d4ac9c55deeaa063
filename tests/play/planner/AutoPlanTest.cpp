// The automatic player's choice of press, on small rooms: a coffee urn, a tea kettle,
// a donut stock with its box, the counter, the cash register and a table; a kitchen; a
// film set; the same room with a venue's station.
#include "driver/AutoPlan.h"

#include <gtest/gtest.h>

namespace nk::drive {
namespace {

using Kind = PlayPress::Kind;
using Role = StationRole;

// A row gives a station's name, role, product, stock and, for the DonutBox, the stock it refills.
// A stock of -1 does not hold back a pick, while the DonutCase has 2 left. Cases change stations
// by index, 2 for the DonutCase and 6 for Table_1, so a new station belongs at the end.
PlayView Room() {
    PlayView view;
    view.stations = {
        {"CoffeeUrn", Role::Source, "coffee", -1, ""}, {"TeaKettle", Role::Source, "tea", -1, ""},
        {"DonutCase", Role::Source, "donut", 2, ""},   {"DonutBox", Role::Restocker, "", -1, "DonutCase"},
        {"Counter", Role::Delivery, "", -1, ""},       {"CashRegister", Role::Register, "", -1, ""},
        {"Table_1", Role::Other, "", -1, ""},
    };
    // Four teas cannot be on this tray at once, so three of them are worth delivering; three
    // products that nobody ordered leave no room to fetch until one is dropped.
    view.traySize = 3;
    return view;
}

// A pick waiting in her queue. Its product counts as if she held it already, so a queued coffee
// for a coffee order leads straight to the Counter.
QueuedView Pick(const std::string& station, const std::string& item) {
    return {station, Role::Source, item};
}
// A queued visit that brings no product. The role noted here may differ from the one the station
// plays now: the film set is queued as Other while its station is Direct, and still is not asked
// for twice.
QueuedView At(const std::string& station, Role role) {
    return {station, role, ""};
}

// An order is its station, the products owed and the patience left, where the lower number is
// served sooner. `tweak` changes what the other fields do not cover and may be left out.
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

/// Each case in `room`: the press chosen is the one expected.
template <size_t N>
void ExpectPresses(const PlayView& room, const Case (&cases)[N]) {
    for (const Case& c : cases) {
        // A copy for each case, so that a tweak such as an emptied stock does not carry over into
        // the next one.
        PlayView view = room;
        view.orders = c.orders;
        view.carried = c.carried;
        view.queued = c.queued;
        view.payers = c.payers;
        if (c.tweak)
            c.tweak(view);
        std::optional<PlayPress> chosen = ChoosePress(view);
        EXPECT_EQ(chosen.has_value(), c.expected.has_value()) << c.name;
        // EXPECT_EQ goes on after a failure, so a missing press on either side gets here too and
        // must not be dereferenced.
        if (chosen && c.expected) {
            EXPECT_EQ(chosen->target, c.expected->target) << c.name;
            EXPECT_EQ(int(chosen->kind), int(c.expected->kind)) << c.name;
        }
    }
}

// A whole order goes before the payers, and they go before fetching. Between orders the lower
// patience leads: at 20 against 80, the one coffee carried goes to Counter_2. That name is in no
// station row, so a delivery's target comes from the order. With a delivery to the Counter already
// queued, the coffee is spoken for and Counter_2 needs another from the urn.
TEST(AutoPlan, ChoosesTheNextUsefulPress) {
    // The queue is reckoned with before a press is chosen. Two queued donut picks use up the
    // DonutCase's 2, so the third donut ordered asks for the DonutBox. Three queued picks are a
    // full queue, and nothing is asked although a fourth product is owed. Part of an order goes
    // out only when the rest cannot come: coffee leaves without a pie that no station gives, but
    // waits for a donut whose restock is queued.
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
    ExpectPresses(Room(), cases);
}

/// A kitchen: a grill that cooks hot dogs, a waffle iron busy with one, and a sandwich
/// bar whose bread and ham come from stocks and whose jam and mustard finish a sandwich.
PlayView Kitchen() {
    // Tweaks use index 0 for the grill and 3 for the ham. The DishRack's chore is what remains
    // when nothing else is useful, so a case expecting it differs from one expecting no press,
    // where she has to wait.
    PlayView view;
    view.stations = {
        {"HotdogGrill", Role::Starter, "hotdog", -1, ""}, {"WaffleIron", Role::Cooking, "waffle", -1, ""},
        {"BreadBin", Role::Source, "bread", 3, ""},       {"HamPlatter", Role::Source, "ham", 2, ""},
        {"JamJar", Role::Source, "jam", -1, ""},          {"MustardPump", Role::Source, "mustard", -1, ""},
        {"Counter", Role::Delivery, "", -1, ""},          {"DishRack", Role::Chore, "", -1, ""},
    };
    // A compound's name is its parts joined by underscores in the order they are taken:
    // bread_ham_mustard means BreadBin, HamPlatter, MustardPump. No station gives it whole.
    view.compounds = {"bread_jam", "bread_ham_mustard"};
    view.traySize = 3;
    return view;
}

// A way to start another waffle beside the busy iron. One waffle ordered is covered by the one
// cooking, so the batter is left alone; a second one ordered needs it.
void AddBatter(PlayView& view) {
    view.stations.push_back({"WaffleBatter", Role::Starter, "waffle", -1, ""});
}

TEST(AutoPlan, CooksAndAssembles) {
    // A sandwich goes on from what is begun plus what is queued: `assembling` at bread_ and a
    // queued ham pick leave the MustardPump. Queued bread and jam already make bread_jam, so the
    // Counter follows. With no ham left it matters whether the bread is taken: before that no
    // sandwich is begun and she does the chore, but with `assembling` at bread_ she waits and
    // leaves even the chore.
    const Case cases[] = {
        {"starts the grill for an order",
         {{"Counter", {"hotdog"}, 90}},
         {},
         {},
         0,
         PlayPress{Kind::Station, "HotdogGrill"}},
        {"a unit cooking is not made twice",
         {{"Counter", {"waffle"}, 90}},
         {},
         {},
         0,
         PlayPress{Kind::Station, "DishRack"},
         AddBatter},
        {"a second unit fills the iron again",
         {{"Counter", {"waffle", "waffle"}, 90}},
         {},
         {},
         0,
         PlayPress{Kind::Station, "WaffleBatter"},
         AddBatter},
        {"picks a ready product",
         {{"Counter", {"hotdog"}, 90}},
         {},
         {},
         0,
         PlayPress{Kind::Station, "HotdogGrill"},
         [](PlayView& view) { view.stations[0].role = Role::Source, view.stations[0].stock = 1; }},
        {"begins a sandwich with its first part",
         {{"Counter", {"bread_ham_mustard"}, 90}},
         {},
         {},
         0,
         PlayPress{Kind::Station, "BreadBin"}},
        {"takes the next part of the sandwich asked for",
         {{"Counter", {"bread_ham_mustard"}, 90}},
         {},
         {Pick("BreadBin", "bread")},
         0,
         PlayPress{Kind::Station, "HamPlatter"}},
        {"goes on with the parts she holds",
         {{"Counter", {"bread_ham_mustard"}, 90}},
         {},
         {Pick("HamPlatter", "ham")},
         0,
         PlayPress{Kind::Station, "MustardPump"},
         [](PlayView& view) { view.assembling = "bread_"; }},
        {"runs no other errand midway",
         {{"Counter", {"bread_jam"}, 90}},
         {},
         {},
         2,
         PlayPress{Kind::Station, "JamJar"},
         [](PlayView& view) { view.assembling = "bread_"; }},
        {"waits midway for a part that ran out",
         {{"Counter", {"bread_ham_mustard"}, 90}},
         {},
         {},
         0,
         std::nullopt,
         [](PlayView& view) { view.assembling = "bread_", view.stations[3].stock = 0; }},
        {"delivers behind the last part",
         {{"Counter", {"bread_jam"}, 90}},
         {},
         {Pick("BreadBin", "bread"), Pick("JamJar", "jam")},
         0,
         Counter},
        {"begins no sandwich whose part can't be had",
         {{"Counter", {"bread_ham_mustard"}, 90}},
         {},
         {},
         0,
         PlayPress{Kind::Station, "DishRack"},
         [](PlayView& view) { view.stations[3].stock = 0; }},
        {"does the chore once", {}, {}, {At("DishRack", Role::Chore)}, 0, std::nullopt},
    };
    ExpectPresses(Kitchen(), cases);
}

/// A film set with its director's chair, two props (the cart open for an order, the
/// lights closed), an actor's spot, a photo station, a coffee urn and the cash register.
PlayView Studio() {
    PlayView view;
    // Only an open prop plays SetProp; the closed lights play Other. The set itself must stay at
    // index 0, where a tweak turns it into Direct.
    view.stations = {
        {"MovieSet", Role::Delivery, "", -1, ""},     {"prop_cart", Role::SetProp, "prop_cart", -1, ""},
        {"prop_lights", Role::Other, "", -1, ""},     {"ActorSpot_0", Role::Delivery, "", -1, ""},
        {"PhotoCorner", Role::Photo, "", -1, ""},     {"CoffeeUrn", Role::Source, "coffee", -1, ""},
        {"CashRegister", Role::Register, "", -1, ""},
    };
    // Lists open and closed props alike, to tell them from products in the director's order: of
    // prop_lights, prop_cart and coffee, only the coffee has to be carried for the order to count
    // as whole.
    view.props = {"prop_cart", "prop_lights"};
    view.traySize = 3;
    return view;
}

// As Direct the set asks for a press without any order. It goes before two payers, yet after a
// coffee already carried for ActorSpot_0.
void SetWaitsForHer(PlayView& view) {
    view.stations[0].role = Role::Direct;
}
// The requests, not the station, make a photo worth taking: with none, PhotoCorner gets no press.
// One queued visit is enough for both.
void TwoWantPhotos(PlayView& view) {
    view.photoRequests = 2;
}

TEST(AutoPlan, WorksTheFilmSet) {
    const PlayPress set{Kind::Station, "MovieSet"};
    const PlayPress cart{Kind::Station, "prop_cart"};
    const PlayPress urn{Kind::Station, "CoffeeUrn"};
    const PlayPress photo{Kind::Station, "PhotoCorner"};
    // An open prop that the director owes is worked before his coffee is fetched. When it is
    // queued already, closed or in no order, the press goes to the urn, so a prop does not hold up
    // the products.
    const Case cases[] = {
        {"calls the set's next step", {}, {}, {}, 0, set, SetWaitsForHer},
        {"calls it once", {}, {}, {At("MovieSet", Role::Other)}, 0, std::nullopt, SetWaitsForHer},
        {"the set's call goes before the payers", {}, {}, {}, 2, set, SetWaitsForHer},
        {"a whole order goes before the set's call",
         {{"ActorSpot_0", {"coffee"}, 90}},
         {"coffee"},
         {},
         0,
         PlayPress{Kind::Station, "ActorSpot_0"},
         SetWaitsForHer},
        {"works the open prop the director owes",
         {{"MovieSet", {"prop_cart", "coffee"}, 90}},
         {},
         {},
         0,
         cart},
        {"works a prop once",
         {{"MovieSet", {"prop_cart", "coffee"}, 90}},
         {},
         {At("prop_cart", Role::SetProp)},
         0,
         urn},
        {"works no prop nobody owes", {{"MovieSet", {"coffee"}, 90}}, {}, {}, 0, urn},
        {"fetches the products while a prop is closed",
         {{"MovieSet", {"prop_lights", "coffee"}, 90}},
         {},
         {},
         0,
         urn},
        {"the director's products are a whole order, whatever props he still owes",
         {{"MovieSet", {"prop_lights", "prop_cart", "coffee"}, 90}},
         {"coffee"},
         {At("prop_cart", Role::SetProp)},
         1,
         set},
        {"takes the photo customers wait for", {}, {}, {}, 1, photo, TwoWantPhotos},
        {"takes the photo once", {}, {}, {{"PhotoCorner", Role::Photo, ""}}, 0, std::nullopt, TwoWantPhotos},
        {"takes no photo nobody wants", {}, {}, {}, 0, std::nullopt},
    };
    ExpectPresses(Studio(), cases);
}

// Of two taps on offer the first is expected. It comes even with three picks queued, which would
// stop a press on a station.
void MouseShows(PlayView& view) {
    view.taps = {"Collectible", "Reel_2"};
}
// A station playing Other asks for no press by itself; its name in `couriers` is what makes it
// worth one.
void CourierWaits(PlayView& view) {
    view.couriers = {"CourierSpot"};
    view.stations.push_back({"CourierSpot", Role::Other, "", -1, ""});
}
// Wanted products change which order leads, within limits: donuts at patience 80 go before coffee
// at 60, but not before coffee at 20.
void DonutsWanted(PlayView& view) {
    view.objective.wantedItems = {"donut"};
}
// The tray is still filling: with one coffee carried she fetches tea for Table_1 instead of
// handing the coffee over, and delivers once no order leaves anything to fetch.
void FullTrayOfThree(PlayView& view) {
    view.objective.fullTray = 3;
}
// Now the tray must get empty. For an order of coffee and tea she brings the coffee she has and
// fetches no tea. A tea that nobody ordered is dropped although there is room, since it would keep
// the tray from reaching zero.
void FullTrayUnloading(PlayView& view) {
    view.objective.fullTray = 3;
    view.objective.unloading = true;
}

TEST(AutoPlan, PursuesTheLevelsExtras) {
    const PlayPress mouse{Kind::Tap, "Collectible"};
    const PlayPress courier{Kind::Station, "CourierSpot"};
    const PlayPress donuts{Kind::Station, "DonutCase"};
    const PlayPress urn{Kind::Station, "CoffeeUrn"};
    const PlayPress kettle{Kind::Station, "TeaKettle"};
    const Case cases[] = {
        {"taps the mouse before any errand",
         {{"Counter", {"coffee"}, 90}},
         {"coffee"},
         {},
         1,
         mouse,
         MouseShows},
        {"taps it with her queue full",
         {},
         {},
         {Pick("CoffeeUrn", "coffee"), Pick("TeaKettle", "tea"), Pick("CoffeeUrn", "coffee")},
         0,
         mouse,
         MouseShows},
        {"collects the courier's package before the payers", {}, {}, {}, 1, courier, CourierWaits},
        {"collects it once", {}, {}, {At("CourierSpot", Role::Other)}, 0, std::nullopt, CourierWaits},
        {"a whole order goes before the courier",
         {{"Counter", {"coffee"}, 90}},
         {"coffee"},
         {},
         0,
         Counter,
         CourierWaits},
        {"the order owing a wanted product first",
         {{"Counter", {"coffee"}, 60}, {"Table_1", {"donut"}, 80}},
         {},
         {},
         0,
         donuts,
         DonutsWanted},
        {"but not before an urgent one",
         {{"Counter", {"coffee"}, 20}, {"Table_1", {"donut"}, 80}},
         {},
         {},
         0,
         urn,
         DonutsWanted},
        {"a full-tray goal fills the tray before delivering",
         {{"Counter", {"coffee"}, 90}, {"Table_1", {"tea", "coffee"}, 90}},
         {"coffee"},
         {},
         0,
         kettle,
         FullTrayOfThree},
        {"with nothing more to fetch it delivers what it has",
         {{"Counter", {"coffee"}, 90}},
         {"coffee"},
         {},
         0,
         Counter,
         FullTrayOfThree},
        {"an urgent order is delivered all the same",
         {{"Counter", {"coffee"}, 30}},
         {"coffee"},
         {},
         0,
         Counter,
         FullTrayOfThree},
        {"a full tray is emptied before anything is fetched",
         {{"Counter", {"coffee"}, 90}, {"Table_1", {"tea"}, 90}},
         {"coffee"},
         {},
         0,
         Counter,
         FullTrayUnloading},
        {"nothing is fetched while it is being emptied",
         {{"Counter", {"coffee", "tea"}, 90}},
         {"coffee"},
         {},
         0,
         Counter,
         FullTrayUnloading},
        {"a product nobody takes is dropped so that the tray can get empty",
         {{"Counter", {"coffee"}, 90}},
         {"tea"},
         {},
         0,
         PlayPress{Kind::TraySlot, "tea"},
         FullTrayUnloading},
    };
    ExpectPresses(Room(), cases);
}

/// The room with one venue station, which plays `role` now.
template <Role role>
void Venue(PlayView& view) {
    // With the role as a template argument, each Venue<...> is a plain function that the `tweak`
    // pointer can hold.
    view.stations.push_back({"Venue", role, "", -1, ""});
}

// Answer goes before a whole order; Tend comes after whole orders and payers but before fetching.
// For both, a queued visit stops a second one even though the queue notes it as Other.
TEST(AutoPlan, WorksTheVenues) {
    const PlayPress venue{Kind::Station, "Venue"};
    const PlayPress urn{Kind::Station, "CoffeeUrn"};
    const std::vector<QueuedView> full = {Pick("CoffeeUrn", "coffee"), Pick("TeaKettle", "tea"),
                                          Pick("CoffeeUrn", "coffee")};
    // Under CalmHold one press is enough: with Venue queued nothing more is asked, not even for an
    // order at patience 20. Under CalmBurst Venue is pressed again although it is queued. The last
    // row has no tweak and so no Venue in the room; the CalmHold still in the queue does not hold
    // her back, and she fetches coffee. What decides is the station's role now, not the queued
    // one.
    const Case cases[] = {
        {"answers a calling station before a whole order",
         {{"Counter", {"coffee"}, 90}},
         {"coffee"},
         {},
         1,
         venue,
         Venue<Role::Answer>},
        {"answers it once", {}, {}, {At("Venue", Role::Other)}, 0, std::nullopt, Venue<Role::Answer>},
        {"but not with her queue full", {}, {}, full, 0, std::nullopt, Venue<Role::Answer>},
        {"a fire gone low waits for the payers",
         {},
         {},
         {},
         1,
         PlayPress{Kind::Station, "CashRegister"},
         Venue<Role::Tend>},
        {"and goes before fetching", {{"Counter", {"coffee"}, 90}}, {}, {}, 0, venue, Venue<Role::Tend>},
        {"a whole order goes before the fire",
         {{"Counter", {"coffee"}, 90}},
         {"coffee"},
         {},
         0,
         Counter,
         Venue<Role::Tend>},
        {"tends it once",
         {{"Counter", {"coffee"}, 90}},
         {},
         {At("Venue", Role::Other)},
         0,
         urn,
         Venue<Role::Tend>},
        {"holds a brawl down before anything else",
         {{"Counter", {"coffee"}, 90}},
         {"coffee"},
         {},
         2,
         venue,
         Venue<Role::CalmHold>},
        {"and asks for nothing else while she holds it",
         {{"Counter", {"coffee"}, 20}},
         {"coffee"},
         {At("Venue", Role::CalmHold)},
         2,
         std::nullopt,
         Venue<Role::CalmHold>},
        {"keeps tapping a brawl down",
         {{"Counter", {"coffee"}, 90}},
         {"coffee"},
         {At("Venue", Role::CalmBurst)},
         0,
         venue,
         Venue<Role::CalmBurst>},
        {"a won brawl lets her go on",
         {{"Counter", {"coffee"}, 90}},
         {},
         {At("Venue", Role::CalmHold)},
         0,
         urn},
    };
    ExpectPresses(Room(), cases);
}

}  // namespace
}  // namespace nk::drive
