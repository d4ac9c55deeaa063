/*
 * Builds the world and the systems around it from the platform's devices, then drives them one
 * frame at a time. RunFrame takes in window events, gives the world the frame's time, steps it
 * through its passes, draws, flushes the settings and waits out the rest of the frame. The event
 * list filled by HandleEvents is read again by the input system later in the same frame. Quitting
 * is only a flag that Run tests between frames, so a frame already begun still goes through its
 * remaining steps.
 */
#include "engine/app/Engine.h"

#include "engine/app/WebRequests.h"
#include "engine/audio/SoundSystem.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/MotionAssets.h"
#include "engine/render/FolderAssetSource.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/text/Font.h"
#include "engine/render/text/GlyphAtlas.h"
#include "engine/storage/Preferences.h"
#include "engine/widgets/UiContext.h"

namespace nk {
namespace {

constexpr double kFlushRetrySeconds = 5;

struct FontFile {
    const char* name;
    const char* file;
};
// The first font is the game's own; the last covers the scripts the others lack.
constexpr FontFile kFonts[] = {
    {"Comfortaa-Bold", "Fonts/Comfortaa-Bold.ttf"},
    {"Comfortaa-Regular", "Fonts/Comfortaa-Regular.ttf"},
    {"wqy-microhei", "Fonts/wqy-microhei.ttc"},
};

}  // namespace

// Members are built in the order the class declares them, so _options must stay declared ahead of
// the folders, preferences and world that read it. They read the member because the argument has
// been moved from by then.
Engine::Engine(Platform platform, EngineOptions options)
    : _platform(platform),
      _options(std::move(options)),
      _assets(_options.dataFolder),
      _folders(_options.userFolder, _options.desktopFolder),
      _preferences(std::make_unique<Preferences>(_options.userFolder / Preferences::kFileName)),
      _world(std::make_unique<World>(_options.seed)),
      _frameRate(_options.frameRate) {
    World::SetCurrent(_world.get());
    _world->SetService<Engine>(this);
    _scenes = std::make_unique<SceneLoader>(*_world, _assets, _options.deterministic);
    _world->SetService<SceneLoader>(_scenes.get());
    _world->SetService<const AssetFolder>(&_assets);
    _world->SetService<Preferences>(_preferences.get());
    _world->SetService<const UserFolders>(&_folders);
    // The game asks the window about the system (its languages, its screen modes) and sets
    // what the player chooses: the screen mode, the screen saver, links to open.
    _world->SetService<Window>(_platform.window);
    // Created before the render assets and the motion assets because both are handed a reference
    // to it.
    _files = std::make_unique<FolderAssetSource>(_assets);
    _renderAssets = std::make_unique<RenderAssets>(*_files, *_platform.images, *_platform.graphics);
    RenderAssets::SetCurrent(_renderAssets.get());
    MotionAssets::UseSource(*_files);
    _rendering = std::make_unique<RenderSystem>(*_platform.graphics);
    _world->SetService<RenderAssets>(_renderAssets.get());
    _world->SetService<RenderSystem>(_rendering.get());
    _fonts = std::make_unique<FontLibrary>();
    LoadFonts();
    _glyphs = std::make_unique<GlyphAtlas>(*_platform.graphics);
    _ui = std::make_unique<UiContext>(*_world);
    _ui->fonts = _fonts.get();
    _ui->atlas = _glyphs.get();
    _ui->sortingLayerIndex = [this](std::string_view layer) { return _rendering->Layers().Order(layer); };
    DisplayMode size = _platform.window->PixelSize();
    _ui->screenSize = Vec2(size.width, size.height);
    _input = std::make_unique<InputSystem>(*_world);
    _web = std::make_unique<WebRequests>(_platform.web);
    _world->SetService<WebRequests>(_web.get());
    // These three pointers come straight from the platform and may be null, unlike the systems the
    // engine creates itself.
    _world->SetService<AttributionClient>(_platform.attribution);
    _world->SetService<GameServicesClient>(_platform.gameServices);
    _world->SetService<AppLauncher>(_platform.launcher);
    _scenes->SetPreloader([this](const std::vector<std::string>& sprites, const std::string& wantedBy) {
        _renderAssets->Sprites().Preload(sprites, wantedBy);
    });
    // Scenes are the game's screens and rooms: without one it asked for it can't go on.
    _scenes->SetFailureHandler([this](const std::string& reason) { Fail(reason); });
    // Without an audio device _sound stays null and no sound service is set, so RunFrame tests the
    // pointer and callers of Sound() must too.
    if (_platform.audio) {
        _sound = std::make_unique<SoundSystem>(*_platform.audio);
        _world->SetService<SoundSystem>(_sound.get());
    }
    // Starting the frame clock here keeps the time spent loading in this constructor out of the
    // first frame's delta.
    _startedAt = _lastFrameStart = _platform.clock->Seconds();
}

Engine::~Engine() {
    // Destroy hooks still reach the systems (and may save), so the world goes first.
    _world->Shutdown();
    // Comes after the shutdown so that settings stored by destroy hooks are included, and ignores
    // the retry delay of FlushSettings because no later frame will try again.
    _preferences->Flush();
    RenderAssets::SetCurrent(nullptr);
}

void Engine::Fail(std::string reason) {
    // Later failures are often consequences of the first, so they neither replace the reason nor
    // get logged.
    if (_failure.empty()) {
        Log::Error("the game can't go on: {}", reason);
        _failure = std::move(reason);
    }
    _preferences->StopWriting();
    _quitting = true;
}

void Engine::LoadFonts() {
    for (const FontFile& font : kFonts) {
        auto bytes = _assets.ReadBytes(font.file);
        if (!bytes)
            throw LoadError(font.file, "a font of the game is missing");
        _fonts->Add(font.name, std::move(*bytes), font.file);
    }
    // The last table entry becomes the default fallback: with three fonts that is index 2,
    // "wqy-microhei". A font added to the table must therefore go before it.
    _fonts->SetDefaultFallbacks({kFonts[std::size(kFonts) - 1].name});
}

void Engine::SetFrameRate(double framesPerSecond) {
    // FrameSeconds divides by this rate, so zero and negative values become 60.
    _frameRate = framesPerSecond > 0 ? framesPerSecond : 60;
}

void Engine::Run() {
    while (!_quitting)
        RunFrame();
}

void Engine::HandleEvents() {
    _events.clear();
    _platform.window->PollEvents(_events);
    for (const InputEvent& event : _events) {
        switch (event.type) {
            case InputEvent::Type::FocusGained:
                _world->NotifyFocus(true);
                break;
            case InputEvent::Type::FocusLost:
                _world->NotifyFocus(false);
                break;
            case InputEvent::Type::Minimized:
                _minimized = true;
                _world->NotifyPause(true);
                break;
            case InputEvent::Type::Restored:
                _minimized = false;
                _world->NotifyPause(false);
                break;
            case InputEvent::Type::QuitRequested:
                // The world can turn the request down, in which case the loop simply goes on. A
                // quit already decided is never undone here.
                if (_world->RequestQuit())
                    _quitting = true;
                break;
            default:
                break;
        }
    }
}

void Engine::RunFrame() {
    Clock& clock = *_platform.clock;
    double start = clock.Seconds();
    // A deterministic run gets the nominal step, 1/60 s at 60 frames per second, whatever the
    // clock says; otherwise the delta is the time between the starts of two frames, waiting
    // included.
    double realDelta = _options.deterministic ? FrameSeconds() : start - _lastFrameStart;
    _lastFrameStart = start;

    HandleEvents();
    _scenes->BuildFinished();
    World& world = *_world;
    world.BeginFrame(realDelta);
    world.RunStarts();
    _scenes->CompleteBuilt();
    _web->Poll();
    // Uses the events polled at the top of this frame, so input is handled before the updates that
    // react to it.
    _input->ProcessFrame(_events);
    world.RunFixedSteps();
    world.RunUpdates();
    world.RunLateUpdates();
    if (_sound)
        _sound->Update(realDelta);
    _renderAssets->Sprites().Poll();
    // The event flag and the window's own state are both consulted, and either one is enough to
    // skip drawing. The world is still stepped and settings are still flushed.
    if (_drawing && !_minimized && !_platform.window->IsMinimized())
        Draw();
    world.EndFrame();
    FlushSettings(start);

    // The deadline counts from the frame's start, so work uses up part of the wait. At 60 frames
    // per second a frame with 10 ms of work waits about 6.7 ms; one that overran isn't made up for
    // by shorter frames later.
    clock.SleepUntil(start + FrameSeconds());
}

void Engine::FlushSettings(double now) {
    // A store that can't be written is retried now and then, not every frame.
    if (now < _nextFlush)
        return;
    // After a failure at 100 s, calls return early until 105 s. Success leaves _nextFlush in the
    // past, so the next frame flushes again.
    if (!_preferences->Flush())
        _nextFlush = now + kFlushRetrySeconds;
}

void Engine::Draw() {
    DisplayMode size = _platform.window->PixelSize();
    // The flag is tested after RenderFrame, so rendering happens on every call while the message
    // waits for the first frame that reports success.
    if (_rendering->RenderFrame(*_world, size.width, size.height) && !_firstFrameShown) {
        _firstFrameShown = true;
        Log::Info("first frame shown, {:.3f} s after the engine started",
                  _platform.clock->Seconds() - _startedAt);
    }
}

}  // namespace nk
