#pragma once

#include "engine/base/Math.h"
#include "engine/base/Random.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace nk {
class Engine;
class Object;
}  // namespace nk

namespace nk::drive {

class Driver;

/// How a monkey's run ended.
struct MonkeyResult {
    /// Quit: the game quit; HeadStart: the levels of the head start were passed and the
    /// game wants starting again on them.
    enum class End { TimeUp, Quit, HeadStart, Failed };
    End end = End::TimeUp;
    double gameSeconds = 0;
    /// What went wrong, for a failed run.
    std::string failure;
};

/// Plays like a toddler let loose on the game: presses whatever takes a press, drags, taps
/// keys, types, resizes the window, loses and gains focus, minimises and asks to quit, at
/// random but repeatably for a seed. It fails on the first error the game logs and on a
/// game that has not come back to the map (or the title) for a long while although it was
/// steered there; a frame that never ends aborts the process. A failure prints the last
/// things it did.
class Monkey {
public:
    /// With `headStartChapters` from 1 to 6, the first player the monkey makes has passed that
    /// many chapters, so that later levels are open; 7 passes the tavern's evenings too.
    Monkey(Engine& engine, Driver& driver, uint64_t seed, int headStartChapters = 0);

    /// Plays for `gameSeconds` of game time, or until the game quits.
    MonkeyResult Run(double gameSeconds);

    /// Game seconds away from the map after which the monkey looks for a way back, and after
    /// which a game that it could not steer there counts as stuck.
    static constexpr double kHomingAfterSeconds = 20 * 60;
    static constexpr double kStuckAfterSeconds = 40 * 60;
    /// Real seconds one frame may take before the run is taken for hung.
    static constexpr int kHungFrameSeconds = 180;

private:
    struct Spot {
        Object* receiver;
        Vec2 point;
    };

    void Step();
    /// Passes the head start's levels once a player is at home; true when it did.
    bool TakeHeadStart();
    /// Everything that a press would reach now, each with one point that reaches it, found
    /// by probing the screen on a jittered grid.
    std::vector<Spot> ReachableSpots();
    void PressSomething();
    void PressAnywhere();
    void PressHomeward();
    void DragSomewhere();
    void TapSomeKey();
    void TypeSomething();
    void ChangeWindow();
    void Idle();
    Vec2 RandomPoint();
    /// Notes what the game shows now: its menu, its level, whether it is home.
    void Observe();
    void Note(std::string what);
    std::string Trail() const;
    double Now() const;

    Engine& _engine;
    Driver& _driver;
    uint64_t _seed;
    Random _random;
    int _headStartChapters;
    double _lastHome = 0;
    int _homeVisits = 0;
    int _actions = 0;
    std::string _menu;
    std::string _level;
    std::set<std::string> _menusSeen;
    std::set<std::string> _levelsSeen;
    std::deque<std::string> _trail;
};

}  // namespace nk::drive
