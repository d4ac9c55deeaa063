#pragma once

#include <string>

namespace nk {
class Engine;
class Object;
}  // namespace nk

namespace nk::drive {

class Driver;

/// What a visit to the shop came to.
struct ShopVisit {
    /// Upgrades bought, and what they cost.
    int bought = 0;
    int spent = 0;
    /// New products put off.
    int productsDeclined = 0;
};

/// Works the shop that opens before a day, as a saving player does, with presses only:
/// puts off every new product it offers (the menu stays as the day was made for), closes
/// its tutorial windows, turns to the upgrades and buys the ones the money pays for,
/// cheapest first, then starts the day. Throws Failure when the shop can't be left.
class AutoShop {
public:
    AutoShop(Engine& engine, Driver& driver, bool trace) : _engine(engine), _driver(driver), _trace(trace) {}

    /// Whether the shop is open now.
    static bool IsOpen();
    /// Works the open shop until the day starts.
    ShopVisit Visit();

    static constexpr double kPressInterval = 1.0;  // game seconds between two presses in the shop
    static constexpr double kGiveUpSeconds = 120;  // a shop still open after this is a failure

private:
    /// One press toward the day; false when nothing could be pressed.
    bool Step(ShopVisit& visit);
    bool Press(const std::string& what, Object* target);

    Engine& _engine;
    Driver& _driver;
    bool _trace = false;
    /// The last press tried, and whether it took: what a failure names.
    std::string _last;
};

}  // namespace nk::drive
