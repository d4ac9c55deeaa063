// The game itself on the null platform, drawing off, as the test driver runs it:
// - PlaySpeed: the level "1_1" played from its start with nobody serving; the counter
//   "game_s_per_wall_s" is how many seconds of game time one second of work buys.
// - CustomersFrame/N: one frame of that level with N customers standing in the room,
//   each a real character from its template running a real timed action; the
//   level's own timeline is held so that the count stays N.
// Both need the built data folder; they are skipped without it.
#include "actors/actions/Action.h"
#include "actors/actions/ActionData.h"
#include "actors/actions/ActionManager.h"
#include "actors/characters/Character.h"
#include "engine/app/Engine.h"
#include "engine/app/NullPlatform.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/scene/World.h"
#include "engine/storage/UserFolders.h"
#include "framework/GameStart.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMInitManager.h"
#include "level/core/TMLevel.h"
#include "platform/SdlImageCodec.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace nk {
namespace {

constexpr const char* kLevel = "1_1";
constexpr double kPlaySeconds = 120;    // game seconds of play per measured round
constexpr double kStartupSeconds = 60;  // game seconds the start-up and the Intro may take
constexpr float kRoomLeft = -9, kRoomBottom = -6.5f;
constexpr float kRoomWidth = 18, kRoomHeight = 7;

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

private:
    Game() {
        _user = std::filesystem::temp_directory_path() / "nelka-bench-user";
        std::filesystem::remove_all(_user);
        auto folders = UserFolders::FromEnvironment(_user);
        if (!folders.EnsureData() || !std::filesystem::exists(DataFolder() / "scenes")) {
            _problem = "no data folder beside the benchmark";
            return;
        }
        Platform platform{&_window, &_graphics, &_audio, &_images, &_clock};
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
        TMInitManager& init = *TMInitManager::InstanceIfAny();
        init.RemoveCurrentLevel();
        TMInitManager::currentLevel = kLevel;
        TMInitManager::choosenTimeline = TimelineType::Intro;
        TMInitManager::ActivatePlayMode();
        init.InitLevel();
        auto playing = [] {
            TMLevel* level = TMLevel::InstanceIfAny();
            return level && level->currentTimelineType == TimelineType::Gameplay;
        };
        if (!RunUntil(playing, kStartupSeconds))
            _problem = std::string("the level ") + kLevel + " never reached Gameplay";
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
    NullGraphicsDevice _graphics;
    SdlImageCodec _images;
    std::unique_ptr<Engine> _engine;
    std::string _problem;
    int _customers = 0;
};

void PlaySpeed(benchmark::State& state) {
    Game& game = Game::Get();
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

void CustomersFrame(benchmark::State& state) {
    Game& game = Game::Get();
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
