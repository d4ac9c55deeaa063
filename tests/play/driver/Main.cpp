// nelka-drive: plays a script, or a level by itself, against the real game on the null platform.

#include "AutoPlayer.h"
#include "Driver.h"
#include "Monkey.h"
#include "Script.h"

#include "engine/app/Engine.h"
#include "engine/app/NullPlatform.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/storage/UserFolders.h"
#include "framework/GameStart.h"
#include "platform/GlGraphicsDevice.h"
#include "platform/MemoryPolicy.h"
#include "platform/SdlImageCodec.h"
#include "platform/SdlWindow.h"
#include "services/sdk/NativeLibrary.h"

#include <CLI/CLI.hpp>

#include <dlfcn.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace {

// Follows the link to the running executable, so the data folder is looked for beside the program
// whatever the working directory is: /opt/game/nelka-drive gives /opt/game/data. When the link
// can't be read, "data" is taken relative to the working directory.
std::filesystem::path DefaultDataFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("data") : exe.parent_path() / "data";
}

/// A fresh folder for the run's saves, removed afterwards unless the script names one.
std::filesystem::path MakeUserFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nelka-drive-XXXXXX").string();
    // mkdtemp writes the chosen letters over the six X's in the string's own buffer and makes the
    // folder, so afterwards the pattern is the path to return.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("can't make a temporary user folder");
    return pattern;
}

/// What a monkey's seed grows by when it starts the game again: far from the seeds of the
/// runs that a list plays side by side.
constexpr uint64_t kMonkeyReseed = 1000003;

/// The run's calls to the outside services, in the order made.
nk::ServiceJournal serviceJournal;

/// Lets a stand-in SDK library (one that exports FakeSdk_SetSink) write its calls into the
/// run's journal, between the others; a real one is left alone.
void JoinSdkJournal(const std::string& library) {
    // The handle isn't closed, since the library has to stay loaded while it holds the sink.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    using SetSink = void (*)(void (*)(const char*));
    // A failed open and a missing symbol both end in a null pointer, and nothing is connected. The
    // lambda captures nothing, which lets it pass as a plain function pointer; it reaches the
    // journal because that has static storage.
    if (auto setSink = handle ? reinterpret_cast<SetSink>(dlsym(handle, "FakeSdk_SetSink")) : nullptr)
        setSink([](const char* line) { serviceJournal.Add(line); });
}

}  // namespace

// Reads the options, plays in one of three ways inside the try block, then works on what outlives
// the game: the journal, the restart, the user folder and the report. Naming nothing to play or an
// unreadable script returns 2 before a user folder is made, a failure returns 1, and kRestart
// leads to a new process instead of an exit.
int main(int argc, char** argv) {
    CLI::App app{"Plays a script against the game on the null platform, at full speed."};
    uint64_t seed = 1;
    std::string userFolder;
    std::filesystem::path dataFolder = DefaultDataFolder();
    std::filesystem::path scriptPath;
    nk::drive::AutoPlayOptions autoplay;
    int resumeAfter = 0;
    std::string startScene;
    bool removeUserFolder = false;
    std::string sdkLibrary;
    std::filesystem::path journalFile;
    bool failingServices = false;
    app.add_option("--seed", seed, "Seed of the game's chance");
    // Given by the restart below, with the line of the "restart" command that ended the last
    // process; 0 plays from the top.
    app.add_option("--resume-after", resumeAfter, "Play the script from the command after this line")
        ->group("");
    app.add_flag("--remove-user-dir", removeUserFolder, "Remove the user folder at the end")->group("");
    app.add_option("--user-dir", userFolder, "Folder for saves (default: a fresh temporary folder)");
    app.add_option("--data-dir", dataFolder, "Folder of the game's data");
    app.add_option("--scene", startScene,
                   "Start on this scene instead of the first (a level's location opens the level picker)");
    app.add_option("--sdk-library", sdkLibrary, "Open this file as the maker's SDK library");
    app.add_option("--services-journal", journalFile,
                   "Write the calls made to the outside services (attribution, game services, launcher, "
                   "and a stand-in SDK's own) here, one a line");
    app.add_flag("--failing-services", failingServices,
                 "The null platform's attribution and game services throw on every call");
    auto* level =
        app.add_option("--autoplay", autoplay.level, "Play this level (\"1_1\") as a good player would");
    app.add_option("--difficulty", autoplay.difficulty, "Difficulty of the autoplay profile: 0, 1 or 2")
        ->check(CLI::Range(0, 2))
        ->needs(level);
    app.add_flag("--idle", autoplay.idle, "Autoplay without serving anyone")->needs(level);
    app.add_option("--shots", autoplay.shots, "Autoplay saves a screenshot every 10 game seconds here")
        ->needs(level);
    app.add_option("--shot-every", autoplay.shotInterval, "Game seconds between two autoplay screenshots")
        ->check(CLI::PositiveNumber)
        ->needs(level);
    app.add_option("--skip-at", autoplay.story.skipIntroAt,
                   "Autoplay presses the skip button this many game seconds into the Intro")
        ->needs(level);
    app.add_option("--skip-outro-at", autoplay.story.skipOutroAt, "The same for the Outro")->needs(level);
    app.add_flag("--tap-fast", autoplay.story.tapFast,
                 "Autoplay taps through the story scenes in every frame")
        ->needs(level);
    app.add_flag_callback(
           "--leisurely", [&] { autoplay.pressInterval = nk::drive::AutoPlayer::kLeisurelyInterval; },
           "Autoplay presses at most once every 2 game seconds")
        ->needs(level);
    app.add_flag("--trace", autoplay.trace, "Autoplay writes every press to stderr")->needs(level);
    app.add_flag("--tutorial", autoplay.tutorial, "Autoplay says Yes to the tutorial and follows its arrows")
        ->needs(level);
    double monkeySeconds = 0;
    auto* monkey =
        app.add_option("--monkey", monkeySeconds,
                       "Press, drag, type and resize at random for this many game seconds, from the "
                       "start of the game; fails on an error, a crash or a game stuck away from the map")
            ->check(CLI::PositiveNumber)
            ->excludes(level);
    int headStart = 0;
    app.add_option("--head-start", headStart,
                   "The monkey's first player has passed this many chapters (7: the tavern's evenings too)")
        ->check(CLI::Range(0, 7))
        ->needs(monkey);
    app.add_option("script", scriptPath, "The script to play")->excludes(level)->excludes(monkey);
    CLI11_PARSE(app, argc, argv);
    bool autoplaying = !autoplay.level.empty();
    bool monkeying = monkeySeconds > 0;
    if (!autoplaying && !monkeying && scriptPath.empty()) {
        std::fprintf(stderr, "nelka-drive: name a script, --autoplay LEVEL or --monkey SECONDS\n");
        return 2;
    }

    std::stringstream text;
    if (!autoplaying && !monkeying) {
        std::ifstream file(scriptPath);
        if (!file) {
            std::fprintf(stderr, "nelka-drive: can't read %s\n", scriptPath.c_str());
            return 2;
        }
        text << file.rdbuf();
    }

    // A folder counts as temporary when this process makes it, or when an earlier process made it
    // and handed it on through a restart. By then it is named by --user-dir, so the flag has to
    // carry that fact. A folder the caller names with --user-dir alone is kept.
    bool temporaryUser = userFolder.empty() || removeUserFolder;
    std::filesystem::path user = userFolder.empty() ? MakeUserFolder() : std::filesystem::path(userFolder);
    int result = 1;
    int restartLine = 0;
    double monkeyLeft = 0;
    // Declared outside the try block, so that the report can still be printed after the game and
    // its devices are gone.
    std::optional<nk::drive::AutoPlayResult> played;
    try {
        std::vector<nk::drive::Command> commands = nk::drive::ParseScript(text.str());
        auto folders = nk::UserFolders::FromEnvironment(user);
        if (!folders.EnsureData())
            throw std::runtime_error("can't make the user folder " + user.string());
        // The run's desktop is a folder of its own inside the user folder, so that nothing a
        // script exports reaches the real desktop.
        std::filesystem::path desktop = user / "Desktop";
        std::filesystem::create_directories(desktop);

        // Pictures are drawn by real GL in an offscreen window, but only for screenshots.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        nk::ReturnLargeBlocksToSystem();  // as the game does
        // Locals are destroyed in reverse order, so the driver goes first, then the engine, then
        // the devices the engine was given pointers to. Keep the devices declared above the
        // engine, and all of it inside this block: the steps after it count on a game that has
        // shut down.
        nk::NullWindow window;
        nk::ManualClock clock;
        nk::NullAudioDevice audio;
        nk::SdlImageCodec images;
        std::unique_ptr<nk::SdlWindow> glWindow;
        std::unique_ptr<nk::GraphicsDevice> graphics;
        try {
            glWindow = std::make_unique<nk::SdlWindow>();
            graphics = std::make_unique<nk::GlGraphicsDevice>(*glWindow);
        } catch (const std::exception& error) {
            nk::Log::Warning("no OpenGL, so no screenshots: {}", error.what());
            // The window may exist although the device failed. Dropping it leaves glWindow null,
            // which tells the driver below that it can't draw; the run itself goes on with the
            // null device.
            glWindow.reset();
            graphics = std::make_unique<nk::NullGraphicsDevice>();
        }

        nk::RecordingAttribution attribution(serviceJournal);
        nk::RecordingGameServices gameServices(serviceJournal);
        nk::RecordingAppLauncher launcher(serviceJournal);
        attribution.SetFailing(failingServices);
        gameServices.SetFailing(failingServices);
        if (!sdkLibrary.empty()) {
            nk::ovsdk::NativeLibrary::SetFile(sdkLibrary);
            JoinSdkJournal(sdkLibrary);
        }

        nk::Platform platform{&window, graphics.get(), &audio, &images, &clock};
        platform.attribution = &attribution;
        platform.gameServices = &gameServices;
        platform.launcher = &launcher;
        nk::Engine engine(platform, {.dataFolder = dataFolder,
                                     .userFolder = folders.Data(),
                                     .desktopFolder = desktop,
                                     .seed = seed,
                                     .deterministic = true});
        engine.SetDrawing(false);
        nk::RegisterGameClasses();
        if (!startScene.empty()) {
            if (std::optional<std::string> problem = nk::StartSceneProblem(dataFolder, startScene))
                throw std::runtime_error(*problem);
        }
        nk::StartGame(engine, startScene);
        nk::drive::Driver driver(engine,
                                 {&window, glWindow.get(), graphics.get(), &images, glWindow != nullptr});
        if (autoplaying) {
            // How the level went is told by the report, not by the exit code: once Run returns,
            // the result is 0, and an exception turns it into 1.
            played = nk::drive::AutoPlayer(engine, driver, autoplay).Run();
            result = 0;
        } else if (monkeying) {
            using End = nk::drive::MonkeyResult::End;
            nk::drive::MonkeyResult run =
                nk::drive::Monkey(engine, driver, seed, headStart).Run(monkeySeconds);
            // Time running out gives 0. A quit or a head start doesn't end the run: the time left
            // goes to a new process, so a monkey given 600 seconds whose game quits after 150
            // hands on 450.
            result = run.end == End::Failed ? 1 : 0;
            if (run.end == End::Quit || run.end == End::HeadStart) {
                monkeyLeft = monkeySeconds - run.gameSeconds;
                result = nk::drive::Driver::kRestart;
            }
        } else {
            result = driver.Run(commands, scriptPath, resumeAfter);
            restartLine = driver.RestartLine();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "nelka-drive: %s\n", error.what());
        result = 1;
    }
    // Opened for appending, so the processes of a restarted run add to one file. It has to be
    // written before execv, which would discard the lines held in memory.
    if (!journalFile.empty()) {
        std::ofstream journal(journalFile, std::ios::app);
        for (const std::string& line : serviceJournal.Lines())
            journal << line << '\n';
        if (!journal)
            std::fprintf(stderr, "nelka-drive: can't write %s\n", journalFile.c_str());
    }
    if (result == nk::drive::Driver::kRestart) {
        // Everything of the first game is shut down and saved by now: start a new process
        // on the same saves, as a player starting the game again would. A monkey that made
        // the game quit plays on with the time it has left, and a new seed.
        std::fflush(nullptr);
        std::vector<std::string> arguments = {argv[0], "--user-dir", user.string(), "--data-dir",
                                              dataFolder.string()};
        // With seed 1 the next process gets 1000004 and a further one 2000007. The head start
        // isn't passed on: its levels are in the saves by now, and asking for it again would end
        // the new run at the map once more.
        if (monkeying)
            arguments.insert(arguments.end(), {"--seed", std::to_string(seed + kMonkeyReseed), "--monkey",
                                               std::to_string(monkeyLeft)});
        else
            arguments.insert(arguments.end(),
                             {"--seed", std::to_string(seed), "--resume-after", std::to_string(restartLine)});
        // The new process is given a named folder and would otherwise keep it.
        if (temporaryUser)
            arguments.push_back("--remove-user-dir");
        if (!sdkLibrary.empty())
            arguments.insert(arguments.end(), {"--sdk-library", sdkLibrary});
        if (!journalFile.empty())
            arguments.insert(arguments.end(), {"--services-journal", journalFile.string()});
        if (failingServices)
            arguments.push_back("--failing-services");
        if (!monkeying)
            arguments.push_back(scriptPath.string());
        // execv wants a null-terminated array of writable pointers. They point into the strings of
        // the arguments, so that vector must not change from here on.
        std::vector<char*> pointers;
        for (std::string& argument : arguments)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        // On success this doesn't return: the same process goes on as the new game, so the folder
        // isn't removed below and the caller sees the exit code of the last game. Coming back at
        // all means failure, which gives 1 and lets the cleanup run.
        execv("/proc/self/exe", pointers.data());
        std::fprintf(stderr, "nelka-drive: can't start the game again: %s\n", std::strerror(errno));
        result = 1;
    }
    if (temporaryUser) {
        // Given an error code, remove_all reports a file it can't delete there instead of
        // throwing, and such a leftover doesn't change the result.
        std::error_code ignored;
        std::filesystem::remove_all(user, ignored);
    }
    // The report is the last line of the run, after everything the shutdown logs.
    if (played) {
        std::printf("%s\n", played->Json().c_str());
        std::fflush(stdout);
    }
    return result;
}
