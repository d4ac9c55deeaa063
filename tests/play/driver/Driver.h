#pragma once

#include "Leftovers.h"
#include "Script.h"

#include "engine/app/Platform.h"
#include "engine/base/Math.h"
#include "engine/input/InputEvent.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace nk {
class Engine;
class GraphicsDevice;
class ImageCodec;
class NullWindow;
class Object;
class RectTransform;
class Text;
class Usable;
class Window;
}  // namespace nk

namespace nk::drive {

/// A failed expectation or a command that could not be carried out.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What the driver needs besides the engine: the null window it pushes events into,
/// and the devices that take screenshots (the graphics device may be a null one, in
/// which case screenshots fail).
struct DriverDevices {
    NullWindow* window = nullptr;
    Window* pictureWindow = nullptr;  // the offscreen window behind the graphics device, resized along
    GraphicsDevice* graphics = nullptr;
    const ImageCodec* images = nullptr;
    bool canDraw = false;
};

/// Plays a script against the running game, one command after the other, and
/// fails on the first unmet expectation or on an error the script did not expect.
/// Clicks go through the game's own hit-testing: clicking a button that something
/// covers fails.
class Driver {
public:
    Driver(Engine& engine, DriverDevices devices);
    ~Driver();

    /// What Run returns when the script asks for the game to be started again.
    static constexpr int kRestart = 3;

    /// Runs the commands written after line `resumeAfter`; returns 0 when all passed, else
    /// prints the failing line and returns 1. A "restart" command stops the run with
    /// kRestart, and RestartLine() tells where the next process goes on. Files that
    /// commands name are found beside the script.
    int Run(const std::vector<Command>& commands, const std::filesystem::path& script, int resumeAfter = 0);
    /// The line of the "restart" command that ended the last run.
    int RestartLine() const { return _restartLine; }

    void RunFrames(int count);
    /// Presses and releases the pointer on the target at the first point of it that the
    /// press would reach (its middle first, then points across its bounds); false, with
    /// nothing pressed, when something else covers all of them.
    bool PressIfReachable(Object& target);
    /// Presses and releases the pointer in the middle of the screen, whatever lies there:
    /// the tap a player gives to go on with a story line.
    void TapScreenCentre();
    /// Presses and releases the pointer at a screen point, whatever lies there.
    void PressAt(Vec2 point);
    /// Presses at `from`, moves by `offset` in a few steps, then releases.
    void DragFrom(Vec2 from, Vec2 offset);
    /// Presses and releases a key.
    void TapKey(Key key);
    /// Gives the window (and the one screenshots are drawn in) a new size.
    void Resize(DisplayMode size);
    /// Hands the game one event of the window's and runs a frame.
    void Send(InputEvent event);
    /// The window's size in pixels.
    DisplayMode ScreenSize() const;
    /// The current player's record of each named level ("2_7") gets a star, and the profile
    /// is saved: a shortcut to a later part of the game. Throws Failure without a player.
    void PassLevels(const std::vector<std::string>& levels);
    /// The error lines logged since the last call (or since the driver started).
    std::vector<std::string> TakeErrors();
    /// Draws one frame and saves it as PNG; throws Failure without OpenGL.
    void Screenshot(const std::filesystem::path& path);
    /// Error lines logged since the driver started and not yet checked by a script.
    int ErrorCount() const;

private:
    void Execute(const Command& command);
    void WaitSeconds(double seconds);
    void WaitUntil(const Command& command, size_t conditionAt);
    bool Holds(const std::vector<std::string>& condition, size_t at) const;
    /// Runs frames until the condition holds; false when it has not after `seconds`.
    bool WaitFor(const std::vector<std::string>& condition, double seconds);
    /// Presses the named object as soon as a press reaches it; throws Failure when none
    /// has after `seconds`.
    void PressWhenReachable(const std::string& name, double seconds);
    /// From the map into the level, as a player goes: the level's button, Play in its
    /// window, the shop when it opens first (see AutoShop); returns once the level runs.
    void EnterLevel(const std::string& level);
    /// On the map: while the named level button lies off the screen, swipes the map
    /// toward it as a player does and lets it snap to the next chapter.
    void SwipeMapTo(const std::string& name);
    /// The automatic player plays the running level until the condition holds; throws
    /// Failure when the level ends or `seconds` of game time pass first.
    void PlayUntil(const Command& command);
    /// The station of that name, or with a name ending in "*" every station whose name
    /// begins with the rest.
    std::vector<const Usable*> StationsNamed(const std::string& name) const;
    /// "FIELD=VALUE" against the current profile and the device-wide volumes.
    bool ProfileHolds(const std::string& condition) const;

    Object& Named(const std::string& name) const;
    Object* FindNamed(const std::string& name) const;
    Vec2 ScreenPoint(Object& object) const;
    bool TextVisible(const std::string& text) const;
    /// Whether the text is drawn at all: active, enabled and not transparent.
    static bool Drawn(const Text& text);
    /// A shown text that stands for a missing language key, if any.
    std::optional<std::string> UntranslatedText() const;
    static bool VisibleThroughMasks(RectTransform& rect, Rect frame);

    void Click(Object& target);
    /// Whether a press at the screen point reaches the target (or something inside it).
    bool Reaches(Vec2 point, Object& target) const;
    void PressKey(const std::string& name);
    /// Replaces the loaded scenes with one read from a file outside the data folder (a test fixture).
    void OpenSceneFile(const std::filesystem::path& path);
    void CheckLog(const Command& command);

    int _restartLine = 0;

    Engine& _engine;
    DriverDevices _devices;
    int _logSink = 0;
    mutable std::mutex _logMutex;
    std::vector<std::string> _errors;
    std::vector<std::string> _expectedErrors;
    std::filesystem::path _scriptFolder;
    Leftovers _leftovers;
};

}  // namespace nk::drive
