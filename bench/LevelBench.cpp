// The game itself on the null platform as the test driver runs it (a manual clock, silent
// sound, the GL device in an offscreen window when there is one), drawing off unless a
// benchmark draws. Levels start straight at their working day, as "try again" does.
// - PlaySpeed: the level "1_1" played from its start with nobody serving; the counter
//   "game_s_per_wall_s" is how many seconds of game time one second of work buys.
// - CustomersFrame/N: one frame of that level with N customers standing in the room,
//   each a real character from its template running a real timed action; the
//   level's own timeline is held so that the count stays N.
// - LevelLoad/N: one level of kLoadLevels loaded afresh, as "try again" does, from the
//   load's start until the first frame that shows it; the CPU time is the whole
//   process's, background reading and decoding included, waits on the disk left out.
// - BusyFrame/0 and /1: a frame of the level with kBusyCustomers customers on the GL
//   device: /0 submits the frame's draw list bare, /1 runs the whole frame (every pass
//   of the engine, the list built and drawn). The GPU is waited for each time.
// All need the built data folder; they are skipped without it. The game's GL window is
// offscreen; without GL the frames benchmarks are skipped and the rest draw nothing.
// They run before the other files' benchmarks, whose windows would take the GL context.
#include "actors/actions/Action.h"
#include "actors/actions/ActionData.h"
#include "actors/actions/ActionManager.h"
#include "actors/characters/Character.h"
#include "engine/app/Engine.h"
#include "engine/app/NullPlatform.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/storage/UserFolders.h"
#include "framework/GameStart.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMInitManager.h"
#include "level/core/TMLevel.h"
#include "platform/GlGraphicsDevice.h"
#include "platform/SdlImageCodec.h"
#include "platform/SdlWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace nk {
namespace {

constexpr const char* kLevel = "1_1";
constexpr double kPlaySeconds = 120;    // game seconds of play per measured round
constexpr double kStartupSeconds = 60;  // game seconds the start-up or a level load may take
constexpr float kRoomLeft = -9, kRoomBottom = -6.5f;
constexpr float kRoomWidth = 18, kRoomHeight = 7;
// Days of three locations: the canteen, a later one and the tavern.
constexpr const char* kLoadLevels[] = {"1_1", "3_5", "7_1"};
// Customers standing in the room for the busy frame.
constexpr int kBusyCustomers = 30;

std::filesystem::path DataFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("data") : exe.parent_path() / "data";
}

/// One game on the null platform, started once for the whole run and taken to the
/// Gameplay of the level.
class Game {
public:
    static Game& Get() {
        static Game game;
        return game;
    }

    /// Why the game could not reach Gameplay; empty when it did.
    const std::string& Problem() const { return _problem; }
    Engine& GetEngine() { return *_engine; }
    World& GetWorld() { return _engine->GetWorld(); }
    double Now() { return GetWorld().GetTime().time; }
    int Customers() const { return _customers; }

    /// Frames until the condition holds; false after `seconds` of game time.
    template <typename Condition>
    bool RunUntil(Condition condition, double seconds) {
        double deadline = Now() + seconds;
        while (!condition()) {
            if (Now() > deadline || _engine->IsQuitting())
                return false;
            _engine->RunFrame();
        }
        return true;
    }

    /// Adds customers until there are `count`, each from the template of the first
    /// customer character of the balance workbook, thinking where it stands.
    void FillCustomers(int count) {
        ActionManager* actions = ActionManager::InstanceIfAny();
        TMLevel* level = TMLevel::InstanceIfAny();
        if (!actions || !level)
            return;
        level->TimelineStop();
        for (; _customers < count; ++_customers) {
            ActionData data = Thinking();
            Action* action = actions->CreateAction(data);
            if (!action)
                continue;
            float fx = float((_customers * 37) % 100) / 100, fy = float((_customers * 61) % 100) / 100;
            action->GetObject().SetLocalPosition(
                Vec2(kRoomLeft + kRoomWidth * fx, kRoomBottom + kRoomHeight * fy));
        }
    }

    GlGraphicsDevice* Gl() { return _gl; }

    /// Makes `level` the running level, in its Gameplay, loading it when another runs.
    void Play(const std::string& level) {
        if (!_problem.empty())
            return;
        TMLevel* running = TMLevel::InstanceIfAny();
        if (running && running->LevelName() == level &&
            running->currentTimelineType == TimelineType::Gameplay)
            return;
        Leave();
        if (!Load(level))
            return;
        auto playing = [] {
            TMLevel* level = TMLevel::InstanceIfAny();
            return level && level->currentTimelineType == TimelineType::Gameplay;
        };
        if (!RunUntil(playing, kStartupSeconds))
            _problem = "the level " + level + " never reached Gameplay";
    }

    /// Removes the running level, as a player's "try again" does, and lets a frame free it.
    void Leave() {
        if (TMInitManager* init = TMInitManager::InstanceIfAny())
            init->RemoveCurrentLevel();
        _customers = 0;
        _engine->RunFrame();
    }

    /// Loads `level` straight into its working day, once the running level has been left,
    /// as "try again" does (the story scenes wait for taps that nobody gives here), running
    /// frames (drawn when the game has GL) until the first that shows it; false if none does.
    bool Load(const std::string& level) {
        TMInitManager* init = TMInitManager::InstanceIfAny();
        if (!init) {
            _problem = "the start-up scene is gone";
            return false;
        }
        TMInitManager::currentLevel = level;
        TMInitManager::choosenTimeline = TimelineType::Gameplay;
        TMInitManager::ActivatePlayMode();
        init->InitLevel();
        _engine->SetDrawing(_gl != nullptr);
        bool loaded = RunUntil(
            [this] {
                BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny();
                return TMLevel::InstanceIfAny() && scenes && scenes->IsDoneLoading() &&
                       !_engine->Scenes().IsBusy();
            },
            kStartupSeconds);
        _engine->RunFrame();  // the first drawn with every load complete
        _engine->SetDrawing(false);
        if (!loaded)
            _problem = "the level " + level + " never loaded";
        return loaded;
    }

private:
    Game() {
        _user = std::filesystem::temp_directory_path() / "nelka-bench-user";
        std::filesystem::remove_all(_user);
        auto folders = UserFolders::FromEnvironment(_user);
        if (!folders.EnsureData() || !std::filesystem::exists(DataFolder() / "scenes")) {
            _problem = "no data folder beside the benchmark";
            return;
        }
        OpenGl();
        GraphicsDevice* graphics = _gl ? static_cast<GraphicsDevice*>(_gl) : &_nullGraphics;
        Platform platform{&_window, graphics, &_audio, &_images, &_clock};
        _engine = std::make_unique<Engine>(
            platform,
            EngineOptions{
                .dataFolder = DataFolder(), .userFolder = folders.Data(), .seed = 1, .deterministic = true});
        _engine->SetDrawing(false);
        RegisterGameClasses();
        StartGame(*_engine);
        if (!RunUntil([] { return TMInitManager::InstanceIfAny() != nullptr; }, kStartupSeconds)) {
            _problem = "the start-up scene never came up";
            return;
        }
        Play(kLevel);
    }

    /// The GL device in an offscreen window of the null window's size, when one can be had.
    void OpenGl() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        try {
            _glWindow = std::make_unique<SdlWindow>(WindowOptions{.size = _window.PixelSize()});
            _glDevice = std::make_unique<GlGraphicsDevice>(*_glWindow);
            _gl = _glDevice.get();
        } catch (const std::runtime_error&) {
            _glDevice.reset();
            _glWindow.reset();
        }
    }

    ~Game() {
        _engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_user, ignored);
    }

    /// A long wait of a customer where it stands, in its plain pose: the first generic
    /// character of the balance workbook.
    static ActionData Thinking() {
        ActionData data;
        data.id = "actionThinkAbout_bench";
        data.type = "ActionSimple";
        data.duration = "100000";
        if (BalanceSheet* balance = BalanceSheet::InstanceIfAny()) {
            for (const Sheet::Row& row : balance->characterSheet) {
                if (row["#type"] == "generic") {
                    data.actor = row["#id"];
                    break;
                }
            }
        }
        return data;
    }

    std::filesystem::path _user;
    NullWindow _window;
    ManualClock _clock;
    NullAudioDevice _audio;
    NullGraphicsDevice _nullGraphics;
    std::unique_ptr<SdlWindow> _glWindow;
    std::unique_ptr<GlGraphicsDevice> _glDevice;
    GlGraphicsDevice* _gl = nullptr;
    SdlImageCodec _images;
    std::unique_ptr<Engine> _engine;
    std::string _problem;
    int _customers = 0;
};

void PlaySpeed(benchmark::State& state) {
    Game& game = Game::Get();
    game.Play(kLevel);
    if (!game.Problem().empty()) {
        state.SkipWithError(game.Problem().c_str());
        return;
    }
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        double from = game.Now();
        auto start = std::chrono::steady_clock::now();
        game.RunUntil([&] { return game.Now() - from >= kPlaySeconds || !TMLevel::InstanceIfAny(); },
                      kPlaySeconds * 2);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += game.Now() - from;
    }
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(PlaySpeed)->Unit(benchmark::kMillisecond)->Iterations(1);

void LevelLoad(benchmark::State& state) {
    Game& game = Game::Get();
    const std::string level = kLoadLevels[state.range(0)];
    state.SetLabel(level);
    for (auto _ : state) {
        state.PauseTiming();
        game.Leave();
        state.ResumeTiming();
        if (!game.Load(level))
            break;
    }
    if (!game.Problem().empty())
        state.SkipWithError(game.Problem().c_str());
}
BENCHMARK(LevelLoad)
    ->DenseRange(0, int(std::size(kLoadLevels)) - 1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

void BusyFrame(benchmark::State& state) {
    Game& game = Game::Get();
    game.Play(kLevel);
    if (!game.Problem().empty() || !game.Gl()) {
        state.SkipWithError(game.Problem().empty() ? "no OpenGL" : game.Problem().c_str());
        return;
    }
    game.FillCustomers(kBusyCustomers);
    Engine& engine = game.GetEngine();
    GlGraphicsDevice& gl = *game.Gl();
    engine.SetDrawing(true);
    engine.RunFrame();  // the new characters start
    engine.RunFrame();
    const bool bare = state.range(0) == 0;
    const DrawList list = engine.Rendering().List();
    for (auto _ : state) {
        if (bare)
            gl.Render(list);
        else
            engine.RunFrame();
        gl.Finish();
    }
    engine.SetDrawing(false);
    state.SetLabel(bare ? "draw list alone" : "whole frame");
    state.counters["quads"] = double(list.vertices.size() / 4);
    state.counters["draw_calls"] = gl.LastDrawCalls();
}
// Before CustomersFrame, which leaves hundreds of customers in the room.
BENCHMARK(BusyFrame)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void CustomersFrame(benchmark::State& state) {
    Game& game = Game::Get();
    game.Play(kLevel);
    if (!game.Problem().empty()) {
        state.SkipWithError(game.Problem().c_str());
        return;
    }
    game.FillCustomers(int(state.range(0)));
    game.GetEngine().RunFrame();  // the new characters start
    for (auto _ : state)
        game.GetEngine().RunFrame();
    state.counters["characters"] = double(game.GetWorld().FindAll<Character>().size());
}
// Increasing counts: one game serves them all and only ever adds customers.
BENCHMARK(CustomersFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nk
