// Nelka: start-up of the desktop game.

#include "engine/app/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/storage/UserFolders.h"
#include "framework/GameStart.h"
#include "framework/startup/VersionNo.h"
#include "platform/DesktopPlatform.h"
#include "platform/InstanceLock.h"
#include "platform/MemoryPolicy.h"
#include "platform/audio/OpenAlDevice.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

/// Set by SIGTERM and SIGINT: the game ends at the end of the frame, saving as it goes, and
/// without asking the player (a quit request from the window is the player's, and asks).
std::atomic<bool> terminationRequested = false;

void RequestTermination(int) {
    terminationRequested = true;
}

/// Replaces the window library's own handlers, which would turn a signal into a window close.
void CatchTermination() {
    struct sigaction action = {};
    action.sa_handler = RequestTermination;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

/// The data folder beside the executable: "data" in the build tree, or the installed share folder.
std::filesystem::path DefaultDataFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "data";
    std::filesystem::path beside = exe.parent_path() / "data";
    if (std::filesystem::is_directory(beside))
        return beside;
    return exe.parent_path().parent_path() / "share" / "nelka" / "data";
}

/// The build's date and time that the data folder's "version.txt" holds; empty without one.
std::string BuildTime(const std::filesystem::path& data) {
    std::ifstream file(data / nk::VersionNo::kFile);
    std::string line;
    std::getline(file, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "nelka: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Nelka: serve the studio's customers against the clock."};
    std::filesystem::path dataFolder = DefaultDataFolder();
    std::string userFolder;
    bool version = false;
    std::string startScene;
    app.add_option("--data-dir", dataFolder, "Folder of the game's data");
    app.add_option("--user-dir", userFolder, "Folder for saves and settings (default: $XDG_DATA_HOME/nelka)");
    app.add_flag("--version", version, "Print the version and exit");
    app.add_option(
        "--scene", startScene,
        "Start on this scene; a level's location (\"01_louisiana_studio\") opens the level picker, "
        "\"GUI_Tavern\" the tavern's menu");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        return Fail(std::string(error.what()) + " (see --help)");
    }
    if (version) {
        const std::string built = BuildTime(dataFolder);
        if (built.empty())
            std::printf("nelka %s\n", nk::kGameVersion);
        else
            std::printf("nelka %s, built %s\n", nk::kGameVersion, built.c_str());
        return 0;
    }
    if (!std::filesystem::is_regular_file(dataFolder / "scenes" / (std::string(nk::kFirstScene) + ".xml"))) {
        return Fail("no game data in " + dataFolder.string() + " (give the folder with --data-dir)");
    }
    if (!startScene.empty()) {
        if (std::optional<std::string> problem = nk::StartSceneProblem(dataFolder, startScene))
            return Fail(*problem + " (see --scene in --help)");
    }

    bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        return Fail("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)");
    }

    std::string failure;
    try {
        auto folders = nk::UserFolders::FromEnvironment(
            userFolder.empty() ? std::optional<std::filesystem::path>() : std::filesystem::path(userFolder));
        if (!folders.EnsureData())
            return Fail("can't create the user folder " + folders.Data().string());
        // One game at a time on one set of saves: a second copy would overwrite the first's.
        nk::InstanceLock::Outcome lock = nk::InstanceLock::Take(folders.Data());
        if (lock.heldElsewhere)
            return Fail("another copy of the game is already running on the saves in " +
                        folders.Data().string() +
                        "; close it first, or give this one another folder with --user-dir");
        if (!lock.problem.empty())
            nk::Log::Warning("{}; a second copy of the game would not be noticed", lock.problem);
        nk::ReturnLargeBlocksToSystem();
        nk::DesktopPlatform desktop;
        // SDL falls back to windows nobody can see when there is no display; only
        // accept those when asked for by name (tests do).
        std::string driver = desktop.Window().VideoDriver();
        bool invisible = driver == "offscreen" || driver == "dummy";
        if (invisible && !driverChosen) {
            return Fail("no display could be opened (is DISPLAY or WAYLAND_DISPLAY set?)");
        }
        std::unique_ptr<nk::AudioDevice> audio = nk::OpenAudioDevice();
        nk::Platform platform = desktop.Devices();
        platform.audio = audio.get();

        nk::Engine engine(
            platform,
            {.dataFolder = dataFolder, .userFolder = folders.Data(), .desktopFolder = folders.Desktop()});
        nk::RegisterGameClasses();
        nk::StartGame(engine, startScene);
        CatchTermination();
        while (!engine.IsQuitting()) {
            if (terminationRequested)
                engine.Quit();
            engine.RunFrame();
        }
        failure = engine.Failure();
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    // Said again last, after the shutdown's lines, where a player reading the terminal looks.
    if (!failure.empty())
        return Fail("the game can't go on: " + failure);
    return 0;
}
