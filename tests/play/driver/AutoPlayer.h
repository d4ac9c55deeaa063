#pragma once

#include "AutoPlan.h"
#include "AutoStory.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nk {
class Engine;
class Object;
class TMInGameTutorialPopUp;
class World;
class Usable;
}  // namespace nk

namespace nk::drive {

class Driver;

struct AutoPlayOptions {
    std::string level;
    /// 0 easy, 1 normal, 2 expert.
    int difficulty = 1;
    /// Never serve: the level must end on its own.
    bool idle = false;
    /// Where a screenshot is saved every `shotInterval` game seconds; empty for none.
    std::filesystem::path shots;
    double shotInterval = 10;
    /// Every press, and whether it took, is written to stderr.
    bool trace = false;
    /// Says Yes to a first level's tutorial and then presses only where its arrow points
    /// until it has ended; without it the offer is declined.
    bool tutorial = false;
    /// Game seconds between two presses at the least: a third of a second for a quick
    /// player, two seconds for a leisurely one (`--leisurely`).
    double pressInterval = 1.0 / 3;
    /// Game seconds after which a level that has not ended is given up.
    double gameSecondsLimit = 1800;
    /// When set, play stops as soon as it holds (checked every frame).
    std::function<bool()> until;
    /// Skipping or rushing the story scenes; with any of it the Outro is played too.
    StoryProbeOptions story;
    /// The shop objects of the level's location (e.g. "Table_1Upgradable") whose upgrades
    /// the profile has bought before the level, as a returning player's would.
    std::vector<std::string> upgrades;
};

/// How a played level came out.
struct AutoPlayResult {
    std::string level;
    bool ended = false;
    int score = 0;
    int stars = 0;
    /// The level's side objective: its class name, or "none".
    std::string objective = "none";
    int errors = 0;
    /// Movie-set scenes that started playing.
    int scenes = 0;
    /// Tutorial pop-ups of the level that were read and closed.
    int popups = 0;
    /// The side objective's completion flag when the level ended: the diamond.
    bool side = false;
    /// The collectible mouse was caught in this play.
    bool mouse = false;
    StoryProbeResult story;
    double gameSeconds = 0;
    double wallSeconds = 0;

    /// One line of JSON with every field.
    std::string Json() const;
};

/// Plays one level as a good player would. It reads the game's state to decide (the
/// level, the heroine's queue and tray, the stations, the customers' orders and the
/// payers) but acts only through pointer presses on the screen, through the same
/// hit-testing as the driver's clicks, at most three a game second. Before the level it
/// makes a profile of the chosen difficulty in the run's user folder.
class AutoPlayer {
public:
    AutoPlayer(Engine& engine, Driver& driver, AutoPlayOptions options);

    /// Goes from the start to the map with a fresh profile, opens the level from there
    /// and plays it until it ends or the time limit passes. Throws Failure when the game
    /// never reaches the map.
    AutoPlayResult Run();
    /// Plays the level that is running (or about to run) until its Gameplay ends or the
    /// time limit passes.
    AutoPlayResult PlayLevel();
    /// Makes the profile, waits for the map and opens the level from there, as a first
    /// start does; returns once the level is on its way. Throws Failure when the game
    /// never reaches the map.
    void StartLevel();

    static constexpr double kPressInterval = 1.0 / 3;  // game seconds between two quick presses
    static constexpr double kLeisurelyInterval = 2;    // game seconds between two leisurely presses
    static constexpr double kRetryDelay = 1;           // game seconds a refused target is left alone
    static constexpr double kReadSeconds = 1.2;        // game seconds a story line is read before the tap
    // A tutorial pop-up stops game time, so its reading time counts in frames' worth of seconds.
    static constexpr double kPopUpReadSeconds = 2;     // a pop-up is read this long before it is closed
    static constexpr double kPopUpCloseSeconds = 2;    // a press that closed nothing is made again after this
    static constexpr double kPopUpGiveUpSeconds = 20;  // a pop-up still up after this counts as an error

private:
    void MakeProfile();
    double GameTime() const;
    /// One step of play: choose a press from what the game shows and make it.
    void Act();
    /// In a story scene: a tap on the screen when a shown line waits for one and has been
    /// read for kReadSeconds, as a player goes on through the story.
    void ReadStory();
    /// In a story scene: a tap on the fake mouse once it takes taps, as the beat that shows
    /// it waits for (screen taps do nothing there). True while one shows, which takes the turn.
    bool TapStoryMouse();
    /// While a tutorial pop-up of the level shows: reads it for kPopUpReadSeconds, then
    /// presses its close button (the one that hides it). True while one shows, which takes
    /// the turn; false once it cannot be closed, so that the run is not held up by it.
    bool ReadPopUp();
    PlayView Observe() const;
    /// The view without the targets that refused a press lately.
    PlayView WithoutRefused(PlayView view) const;
    /// Makes the press; false when the target could not be reached or changed nothing.
    bool Press(const PlayPress& press);
    Object* TargetOf(const PlayPress& press) const;
    void TakeShot();
    /// After the working day: plays (or skips) the Outro until the level's result shows.
    void PlayOutro(StoryProbe& probe, long frameLimit);

    Engine& _engine;
    Driver& _driver;
    AutoPlayOptions _options;
    double _startTime = 0;
    /// Errors logged before Run began, or -1 when the level was started by someone else.
    int _errorsAtStart = -1;
    double _lastPress = -1e9;
    double _lastStoryTap = -1e9;
    double _lastQuietTrace = -1e9;
    /// With --trace, a player who has pressed nothing for this long says what she sees.
    static constexpr double kQuietSeconds = 5;
    void TraceQuiet(const PlayView& view, double now) const;
    double _nextShot = 0;
    int _shots = 0;
    /// The tutorial pop-up being read, the frames it has been up, when its close button was
    /// last pressed (-1: not yet) and whether it has been photographed.
    std::string _popUp;
    long _popUpFrames = 0;
    long _popUpPressedAt = -1;
    bool _popUpShot = false;
    int _popUpsClosed = 0;
    std::optional<std::string> _popUpProblem;
    /// The side objective's class, count and flags, last seen (for the trace).
    std::string _objectiveState;
    /// A full-tray goal is emptying the tray.
    bool _unloading = false;
    /// Targets that refused a press, with the game time until which they are left alone.
    std::map<std::string, double> _refused;
};

/// Reads what a press on the station asks for now: the click action of its current state.
StationRole RoleOf(const Usable& usable);

/// The tutorial pop-up that shows now, or null.
TMInGameTutorialPopUp* ShownTutorialPopUp(const World& world);
/// The shown button of the pop-up whose click hides it, or null.
Object* TutorialPopUpClose(TMInGameTutorialPopUp& popup);

}  // namespace nk::drive
