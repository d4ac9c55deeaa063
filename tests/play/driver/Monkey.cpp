/*
 * Plays the game with random input until the time is up, the game quits, a head start is taken or
 * something goes wrong. Run repeats one cycle: Observe reads the current menu and level, the
 * checks for a head start and for being stuck use what it stored, Step does one random action
 * through the Driver, and the errors logged meanwhile are looked at. Actions are noted in a short
 * trail that is printed on a failure or by FrameWatch, whose own thread catches a step that
 * doesn't return.
 */
#include "Monkey.h"

#include "Driver.h"

#include "engine/app/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyNames.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "level/core/TMLevel.h"
#include "profile/PlayerProfile.h"
#include "ui/menus/TMUIManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace nk::drive {
namespace {

// One look at the screen tests 20 x 13 = 260 points; on a 1280x800 window a cell is 64 by about
// 61.5 pixels.
constexpr int kProbeColumns = 20;
constexpr int kProbeRows = 13;
constexpr size_t kTrailLength = 40;

/// Screens where the player is at home: the map, or the title it opens from.
bool IsHome(const std::string& menu) {
    return menu == "LevelMenu" || menu == "Intro";
}

/// Words in the names of the buttons that lead back toward the map.
bool LeadsHome(const std::string& path) {
    static constexpr std::array kWords = {"back", "close", "map", "exit", "home", "resume", "continue",
                                          "skip", "next",  "ok",  "done", "yes",  "play"};
    // The words are looked for anywhere in the lower-cased path, so a parent's name counts as well
    // and "ok" also fits "Book". A wrong match costs a wasted press, and the next choice among the
    // matches is random again.
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return std::any_of(kWords.begin(), kWords.end(),
                       [&](const char* word) { return lower.find(word) != std::string::npos; });
}

/// Error lines that the game logs for a player's own slip, which it also tells the player
/// about on the screen: a new player named like one that exists.
bool IsPlayersMistake(const std::string& error) {
    return error.starts_with("profile '") && error.ends_with("' already exists");
}

/// Sizes a player's window might take, the usual ones and some awkward ones.
constexpr std::array<DisplayMode, 7> kWindowSizes = {
    {{1280, 800}, {1920, 1080}, {1024, 768}, {800, 600}, {1366, 768}, {2560, 1080}, {640, 960}}};

constexpr std::array kTexts = {"Ann",  "x", "Zoë Ölmann", "日本語", "  ", "1234567890123456789012345",
                               "<&\">"};

/// Aborts the process when the step counter stops moving: a game that hangs in one frame
/// never returns to the monkey to be caught any other way. The trail is read from this
/// thread only once the game's thread has stopped writing it, being stuck.
class FrameWatch {
public:
    explicit FrameWatch(std::function<std::string()> trail)
        : _trail(std::move(trail)), _thread([this] { Watch(); }) {}
    ~FrameWatch() {
        {
            // Set under the lock, so that the watching thread can't check the flag, miss the
            // change and then sleep through the notification.
            std::lock_guard lock(_mutex);
            _done = true;
        }
        _wake.notify_one();
        _thread.join();
    }
    void Tick() { _ticks.fetch_add(1, std::memory_order_relaxed); }

private:
    // Compares the counter with its value one interval ago. A step may get stuck just after a
    // look, so the abort comes between one and two intervals after the last tick. Waiting releases
    // the lock, which lets the destructor in.
    void Watch() {
        std::unique_lock lock(_mutex);
        uint64_t seen = _ticks.load();
        while (!_wake.wait_for(lock, std::chrono::seconds(Monkey::kHungFrameSeconds),
                               [this] { return _done; })) {
            uint64_t now = _ticks.load();
            if (now == seen) {
                std::fprintf(stderr, "monkey: hung: one step has taken more than %d s\n%s",
                             Monkey::kHungFrameSeconds, _trail().c_str());
                std::fflush(stderr);
                std::abort();
            }
            seen = now;
        }
    }

    std::function<std::string()> _trail;
    std::atomic<uint64_t> _ticks{0};
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _done = false;
    // Declared last because members are initialised in this order: Watch starts running at once
    // and uses the counter, the mutex and the flag above.
    std::thread _thread;
};

}  // namespace

// The seed is altered by a fixed constant, so the monkey's generator doesn't start from the very
// number the engine is given, yet the same seed still starts it alike.
Monkey::Monkey(Engine& engine, Driver& driver, uint64_t seed, int headStartChapters)
    : _engine(engine),
      _driver(driver),
      _seed(seed),
      _random(seed ^ 0x6d6f6e6b6579ull),
      _headStartChapters(headStartChapters) {}

// Returns true once the levels are passed, and Run then ends so that main can start the game again
// on the saved profile. It relies on Observe having set _menu. Chapters 1 to 6 count ten days each
// and the tavern eleven evenings, its twelfth being left to play: a head start of 2 passes 20
// levels, one of 7 passes 60 + 11 = 71.
bool Monkey::TakeHeadStart() {
    // The map shows only once a player has been made (the title may show before).
    if (_headStartChapters <= 0 || _menu != "LevelMenu" || !PlayerProfile::Data())
        return false;
    constexpr int kDaysAChapter = 10;
    constexpr int kTavernChapter = 7;
    constexpr int kTavernEvenings = 12;
    constexpr int kStoryChapters = 6;
    std::vector<std::string> levels;
    for (int chapter = 1; chapter <= std::min(_headStartChapters, kStoryChapters); ++chapter) {
        for (int day = 1; day <= kDaysAChapter; ++day)
            levels.push_back(fmt::format("{}_{}", chapter, day));
    }
    if (_headStartChapters > kStoryChapters) {
        for (int evening = 1; evening < kTavernEvenings; ++evening)
            levels.push_back(fmt::format("{}_{}", kTavernChapter, evening));
    }
    _driver.PassLevels(levels);
    Note(fmt::format("head start: {} levels passed", levels.size()));
    return true;
}

double Monkey::Now() const {
    return const_cast<Engine&>(_engine).GetWorld().GetTime().realTime;
}

MonkeyResult Monkey::Run(double gameSeconds) {
    FrameWatch watch([this] { return Trail(); });
    const double start = Now();
    _lastHome = start;
    MonkeyResult result;
    try {
        while (Now() - start < gameSeconds) {
            if (_engine.IsQuitting()) {
                result.end = MonkeyResult::End::Quit;
                break;
            }
            Observe();
            if (TakeHeadStart()) {
                result.end = MonkeyResult::End::HeadStart;
                break;
            }
            if (Now() - _lastHome > kStuckAfterSeconds)
                throw Failure(
                    fmt::format("stuck: neither the map nor the title for {:.0f} game minutes, the "
                                "last {:.0f} of them looking for a way back",
                                kStuckAfterSeconds / 60, (kStuckAfterSeconds - kHomingAfterSeconds) / 60));
            Step();
            watch.Tick();
            // Looked at after each step, so the last notes in the trail tell what was being done
            // when the error was logged.
            for (const std::string& error : _driver.TakeErrors()) {
                if (!IsPlayersMistake(error))
                    throw Failure("unexpected error: " + error);
            }
        }
    } catch (const std::exception& error) {
        result.end = MonkeyResult::End::Failed;
        result.failure = error.what();
    }
    result.gameSeconds = Now() - start;

    std::string menus, levels;
    for (const std::string& menu : _menusSeen)
        menus += " " + menu;
    for (const std::string& level : _levelsSeen)
        levels += " " + level;
    std::fprintf(stderr, "monkey: seed %llu, %.0f game s, %d actions, home %d times; menus:%s; levels:%s\n",
                 static_cast<unsigned long long>(_seed), result.gameSeconds, _actions, _homeVisits,
                 menus.c_str(), levels.empty() ? " none" : levels.c_str());
    if (result.end == MonkeyResult::End::Failed)
        std::fprintf(stderr, "monkey: FAILED at %.1f game s: %s\n%s", Now(), result.failure.c_str(),
                     Trail().c_str());
    return result;
}

void Monkey::Observe() {
    auto* menus = dynamic_cast<TMUIManager*>(BaseUIManager::InstanceIfAny());
    StateMachine* machine = menus ? menus->fsm.Get() : nullptr;
    std::string menu = machine ? machine->ActiveStateName() : "";
    TMLevel* level = TMLevel::InstanceIfAny();
    std::string levelName = level ? level->LevelName() : "";
    // Compared before _menu is overwritten, so a visit home is counted on arrival and not on each
    // step spent there. Going from the title to the map counts as two.
    if (menu != _menu) {
        Note("menu " + (menu.empty() ? std::string("(none)") : menu));
        if (IsHome(menu))
            ++_homeVisits;
    }
    if (levelName != _level && !levelName.empty())
        Note("level " + levelName);
    _menu = menu;
    _level = levelName;
    _menusSeen.insert(menu);
    if (!levelName.empty())
        _levelsSeen.insert(levelName);
    if (IsHome(menu))
        _lastHome = Now();
}

void Monkey::Step() {
    ++_actions;
    // After too long away from home, about seven steps in ten look for a way back; the others stay
    // random, in case the way out isn't behind a button that LeadsHome knows.
    if (Now() - _lastHome > kHomingAfterSeconds && _random.Chance(0.7)) {
        PressHomeward();
        Idle();
        return;
    }
    // Each test takes its share off the roll, and the first to go below zero wins: 0.60 - 0.55 =
    // 0.05 passes the first, 0.05 - 0.08 is negative, so PressAnywhere runs. The shares add up to
    // 0.95; the remaining rolls just idle.
    double roll = _random.Unit();
    if ((roll -= 0.55) < 0)
        PressSomething();
    else if ((roll -= 0.08) < 0)
        PressAnywhere();
    else if ((roll -= 0.09) < 0)
        DragSomewhere();
    else if ((roll -= 0.13) < 0)
        TapSomeKey();
    else if ((roll -= 0.03) < 0)
        TypeSomething();
    else if ((roll -= 0.07) < 0)
        ChangeWindow();
    Idle();
}

std::vector<Monkey::Spot> Monkey::ReachableSpots() {
    DisplayMode screen = _driver.ScreenSize();
    const float cellWidth = float(screen.width) / kProbeColumns;
    const float cellHeight = float(screen.height) / kProbeRows;
    std::vector<Spot> spots;
    for (int row = 0; row < kProbeRows; ++row) {
        for (int column = 0; column < kProbeColumns; ++column) {
            // A random place in the middle 80% of the cell: column 3 of 64-pixel cells gives x
            // from 198.4 to 249.6. A button small enough to slip between the points of one look
            // can be hit in a later one.
            Vec2 point((float(column) + _random.Range(0.1f, 0.9f)) * cellWidth,
                       (float(row) + _random.Range(0.1f, 0.9f)) * cellHeight);
            Object* receiver = _engine.Input().ReceiverAt(point);
            if (!receiver)
                continue;
            // Listed once however many points hit it, so a wide panel is no likelier to be chosen
            // than a small button.
            bool known = std::any_of(spots.begin(), spots.end(),
                                     [&](const Spot& spot) { return spot.receiver == receiver; });
            if (!known)
                spots.push_back({receiver, point});
        }
    }
    return spots;
}

void Monkey::PressSomething() {
    std::vector<Spot> spots = ReachableSpots();
    if (spots.empty()) {
        _driver.PressAt(RandomPoint());
        Note("press: nothing takes a press");
        return;
    }
    const Spot& spot = spots[size_t(_random.Range(0, int(spots.size())))];
    // Noted before the press: the press may destroy the receiver, and if the game hangs in it, the
    // trail already names what was pressed.
    Note(fmt::format("press '{}' at ({:.0f}, {:.0f})", spot.receiver->Path(), spot.point.x, spot.point.y));
    _driver.PressAt(spot.point);
}

void Monkey::PressAnywhere() {
    Vec2 point = RandomPoint();
    Note(fmt::format("press at ({:.0f}, {:.0f})", point.x, point.y));
    _driver.PressAt(point);
}

void Monkey::PressHomeward() {
    std::vector<Spot> spots = ReachableSpots();
    std::erase_if(spots, [](const Spot& spot) { return !LeadsHome(spot.receiver->Path()); });
    if (spots.empty() || _random.Chance(0.2)) {
        Note("homing: Escape");
        _driver.TapKey(Key::Escape);
        return;
    }
    const Spot& spot = spots[size_t(_random.Range(0, int(spots.size())))];
    Note(fmt::format("homing: press '{}'", spot.receiver->Path()));
    _driver.PressAt(spot.point);
}

void Monkey::DragSomewhere() {
    DisplayMode screen = _driver.ScreenSize();
    Vec2 from = RandomPoint();
    Vec2 offset(_random.Range(-0.5f, 0.5f) * float(screen.width),
                _random.Range(-0.5f, 0.5f) * float(screen.height));
    if (_random.Chance(0.3)) {
        // The amount to scroll travels in the event's position, so the wheel event can't say where
        // it happens; the pointer is moved there first.
        InputEvent wheel{InputEvent::Type::Wheel};
        wheel.position = Vec2(0, float(_random.Range(-3, 4)));
        InputEvent move{InputEvent::Type::PointerMove};
        move.position = from;
        _driver.Send(move);
        _driver.Send(wheel);
        Note(fmt::format("wheel {:.0f} at ({:.0f}, {:.0f})", wheel.position.y, from.x, from.y));
        return;
    }
    Note(fmt::format("drag from ({:.0f}, {:.0f}) by ({:.0f}, {:.0f})", from.x, from.y, offset.x, offset.y));
    _driver.DragFrom(from, offset);
}

void Monkey::TapSomeKey() {
    // Escape is 3 of the 11 entries, so it comes up in about 0.8 x 3/11 = 22% of the taps, besides
    // its turns in the draw over the whole range of keys.
    static constexpr std::array kOften = {Key::Escape, Key::Escape, Key::Escape,   Key::Return,
                                          Key::Space,  Key::Tab,    Key::Left,     Key::Right,
                                          Key::Up,     Key::Down,   Key::Backspace};
    Key key = _random.Chance(0.8) ? kOften[size_t(_random.Range(0, int(kOften.size())))]
                                  : Key(_random.Range(int(Key::Escape), int(Key::Count)));
    Note(fmt::format("key {}", KeyName(key)));
    _driver.TapKey(key);
}

void Monkey::TypeSomething() {
    InputEvent text{InputEvent::Type::Text};
    text.text = kTexts[size_t(_random.Range(0, int(kTexts.size())))];
    Note("type '" + text.text + "'");
    _driver.Send(text);
}

void Monkey::ChangeWindow() {
    // The limits are cumulative: 40% resize, 30% lose the focus, 23% minimize and 7% ask to quit.
    // Frames run between the two halves of a pair, so the game also lives through the time in
    // between.
    double roll = _random.Unit();
    if (roll < 0.4) {
        DisplayMode size = kWindowSizes[size_t(_random.Range(0, int(kWindowSizes.size())))];
        Note(fmt::format("resize to {}x{}", size.width, size.height));
        _driver.Resize(size);
    } else if (roll < 0.7) {
        Note("focus lost, then gained");
        _driver.Send({InputEvent::Type::FocusLost});
        _driver.RunFrames(_random.Range(1, 120));
        _driver.Send({InputEvent::Type::FocusGained});
    } else if (roll < 0.93) {
        Note("minimize, then restore");
        _driver.Send({InputEvent::Type::Minimized});
        _driver.RunFrames(_random.Range(1, 120));
        _driver.Send({InputEvent::Type::Restored});
    } else {
        Note("ask to quit");
        _driver.Send({InputEvent::Type::QuitRequested});
    }
}

void Monkey::Idle() {
    // Mostly quick hands, sometimes a pause to watch.
    double seconds = _random.Chance(0.85) ? _random.Range(0.05f, 0.8f) : _random.Range(1.0f, 6.0f);
    // At 60 frames a second, half a second gives 30 frames. At least one frame runs, so the game's
    // clock moves on and Run can reach its time limit.
    _driver.RunFrames(std::max(1, int(seconds * _engine.FrameRate())));
}

Vec2 Monkey::RandomPoint() {
    DisplayMode screen = _driver.ScreenSize();
    // Less one pixel, so the point stays on the window: 0 to 1279 for a width of 1280.
    return Vec2(_random.Range(0.0f, float(screen.width - 1)), _random.Range(0.0f, float(screen.height - 1)));
}

void Monkey::Note(std::string what) {
    _trail.push_back(fmt::format("  {:8.1f}  {}", Now(), what));
    if (_trail.size() > kTrailLength)
        _trail.pop_front();
}

std::string Monkey::Trail() const {
    std::string text = "monkey: the last things done (game seconds):\n";
    for (const std::string& line : _trail)
        text += line + "\n";
    return text;
}

}  // namespace nk::drive
