// The window on a real X server: Xvfb stands in for the display and xdotool for the
// player's hand. Skipped where either program is missing.
#include "platform/GlGraphicsDevice.h"
#include "platform/KeepLibraries.h"
#include "platform/SdlWindow.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace nk {
namespace {

constexpr int ServerStartMilliseconds = 10000;
constexpr auto EventPatience = std::chrono::seconds(10);

// Walks PATH one colon-separated folder at a time. With "/usr/bin:/bin", start goes 0, 9, then 14,
// which is past the size of 13 and ends the loop. An empty entry, even a last one, tries the bare
// program name in the current directory.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Takes the strings by value because argv needs writable char pointers; they stay valid since the
// vector is not changed while argv is in use. A returned pid has to be reaped with WaitFor.
std::optional<pid_t> Spawn(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    return pid;
}

// Blocks until the child ends and reaps it. A child killed by a signal gives -1, so it can't pass
// for exit code 0.
int WaitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An Xvfb server on a display number it picks itself; stopped when this goes away.
class XvfbServer {
public:
    XvfbServer() {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        _pid = Spawn({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0", "640x480x24",
                      "-nolisten", "tcp"});
        // The child holds its own copy of the write end. With this one closed, a server that exits
        // early gives ReadDisplay an end of file instead of a full timeout.
        close(pipeEnds[1]);
        if (_pid)
            _display = ReadDisplay(pipeEnds[0]);
        close(pipeEnds[0]);
    }
    ~XvfbServer() {
        if (!_pid)
            return;
        // Waiting after the signal reaps the server, so it leaves no zombie and has ended before
        // the destructor returns.
        kill(*_pid, SIGTERM);
        WaitFor(*_pid);
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    /// ":N", or nothing when the server did not come up.
    const std::optional<std::string>& Display() const { return _display; }

private:
    // Reads one byte at a time up to the newline, so "5\n" becomes ":5". The timeout applies to
    // each byte, not to the whole number; a timeout, end of file or read error gives nothing.
    static std::optional<std::string> ReadDisplay(int fd) {
        std::string number;
        pollfd ready{fd, POLLIN, 0};
        while (poll(&ready, 1, ServerStartMilliseconds) > 0) {
            char c;
            if (read(fd, &c, 1) != 1)
                break;
            if (c == '\n')
                return ":" + number;
            number += c;
        }
        return std::nullopt;
    }

    std::optional<pid_t> _pid;
    std::optional<std::string> _display;
};

// Sets an environment variable for the scope, then puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : _name(name) {
        // Copied into a string first, since setenv may invalidate the pointer getenv gave. An
        // empty _old means the variable was unset, which differs from being set to an empty value.
        if (const char* old = std::getenv(name))
            _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    // Not copied, so the name must outlive this object; the test passes string literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(XvfbWindowTest, ClickArrivesAtItsFramebufferPosition) {
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    // Declaration order matters: destruction runs backwards, so the device and window go first,
    // then the environment is put back, and the server stops last.
    XvfbServer server;
    ASSERT_TRUE(server.Display()) << "Xvfb did not start";
    ScopedEnvironment display("DISPLAY", *server.Display());
    ScopedEnvironment driver("SDL_VIDEODRIVER", "x11");

    SdlWindow window(WindowOptions{.size = {320, 240}});
    EXPECT_EQ(window.VideoDriver(), "x11");
    std::optional<uint64_t> id = window.X11WindowId();
    ASSERT_TRUE(id);

    GlGraphicsDevice device(window);
    KeepLoadedLibraries();
    DrawList list;
    list.width = 320;
    list.height = 240;
    list.clearColor = {1, 0, 0, 1};
    device.Render(list);
    Image frame = device.ReadPixels();
    ASSERT_FALSE(frame.Empty());
    EXPECT_EQ(frame.Pixel(10, 10)[0], 255);

    std::vector<InputEvent> events;
    window.PollEvents(events);
    std::optional<pid_t> hand = Spawn(
        {"xdotool", "mousemove", "--sync", "--window", std::to_string(*id), "100", "100", "click", "1"});
    ASSERT_TRUE(hand);
    EXPECT_EQ(WaitFor(*hand), 0);

    std::optional<InputEvent> down, up;
    auto deadline = std::chrono::steady_clock::now() + EventPatience;
    // The click may reach the window some time after xdotool exits. The first press is kept, and a
    // release counts only after it; the deadline keeps a lost event from hanging the test.
    while (!(down && up) && std::chrono::steady_clock::now() < deadline) {
        events.clear();
        window.PollEvents(events);
        for (const InputEvent& event : events) {
            if (event.type == InputEvent::Type::PointerDown && !down)
                down = event;
            if (event.type == InputEvent::Type::PointerUp && down && !up)
                up = event;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(down) << "no PointerDown arrived";
    ASSERT_TRUE(up) << "no PointerUp arrived";
    EXPECT_EQ(down->button, PointerButton::Left);
    EXPECT_NEAR(down->position.x, 100, 1);
    EXPECT_NEAR(down->position.y, 100, 1);
    EXPECT_NEAR(up->position.x, 100, 1);
    EXPECT_NEAR(up->position.y, 100, 1);
}

}  // namespace
}  // namespace nk
