#pragma once

#include "engine/app/Platform.h"
#include "engine/app/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/storage/UserFolders.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace nk {

class SoundSystem;
class Preferences;
class FolderAssetSource;
class RenderAssets;
class RenderSystem;
class FontLibrary;
class GlyphAtlas;
class InputSystem;
class UiContext;
class WebRequests;

struct EngineOptions {
    std::filesystem::path dataFolder;
    /// The player's folder; the preferences file lives there.
    std::filesystem::path userFolder;
    /// Where exported files go (UserFolders::Desktop); empty when the platform has none.
    std::filesystem::path desktopFolder;
    uint64_t seed = 1;
    /// Runs as fast as the CPU allows with a clock that moves by exactly one frame per
    /// frame, and completes background work on a fixed frame: the null platform's mode.
    bool deterministic = false;
    double frameRate = 60;
};

/// The game loop. It owns the world and the engine's systems, feeds them the
/// platform's events and time, and draws when a picture is wanted. Game code is
/// given the engine's world; it never sees the platform.
class Engine {
public:
    /// Throws LoadError when the data folder lacks what every game needs (its fonts).
    Engine(Platform platform, EngineOptions options);
    ~Engine();

    World& GetWorld() { return *_world; }
    SceneLoader& Scenes() { return *_scenes; }
    const AssetFolder& DataFolder() const { return _assets; }
    SoundSystem* Sound() { return _sound.get(); }
    RenderAssets& Assets() { return *_renderAssets; }
    RenderSystem& Rendering() { return *_rendering; }
    InputSystem& Input() { return *_input; }
    FontLibrary& Fonts() { return *_fonts; }
    /// The player's settings store: written at most once a frame, and at exit.
    Preferences& Settings() { return *_preferences; }
    /// Web requests on the platform's web device; answers arrive after the start hooks.
    WebRequests& Web() { return *_web; }
    /// The player's folders, also the world's service `const UserFolders`.
    const UserFolders& Folders() const { return _folders; }
    const Platform& GetPlatform() const { return _platform; }

    /// Runs frames until Quit is called or the window is closed and nobody cancels.
    void Run();
    /// One frame: events, the world's passes, sound, drawing, and the frame cap.
    void RunFrame();
    void Quit() { _quitting = true; }
    bool IsQuitting() const { return _quitting; }
    /// Ends the game at the end of this frame because it can't go on (a file it needs is
    /// missing or broken), logging why. Nothing is saved from then on: what a half-started
    /// game holds must not replace the player's saves. The first reason is kept.
    void Fail(std::string reason);
    /// Why the game can't go on; empty unless Fail was called.
    const std::string& Failure() const { return _failure; }

    /// Whether frames are drawn; the test driver draws only the frames it looks at.
    void SetDrawing(bool drawing) { _drawing = drawing; }
    void SetFrameRate(double framesPerSecond);
    double FrameRate() const { return _frameRate; }
    /// Whether frames repeat exactly (the null platform's mode, see EngineOptions).
    bool IsDeterministic() const { return _options.deterministic; }
    /// Real seconds a frame lasts on the deterministic clock.
    double FrameSeconds() const { return 1.0 / _frameRate; }

private:
    void LoadFonts();
    void HandleEvents();
    void Draw();
    void FlushSettings(double now);

    Platform _platform;
    EngineOptions _options;
    AssetFolder _assets;
    UserFolders _folders;
    std::unique_ptr<Preferences> _preferences;
    std::unique_ptr<World> _world;
    std::unique_ptr<SceneLoader> _scenes;
    std::unique_ptr<SoundSystem> _sound;
    std::unique_ptr<FolderAssetSource> _files;
    std::unique_ptr<RenderAssets> _renderAssets;
    std::unique_ptr<RenderSystem> _rendering;
    std::unique_ptr<FontLibrary> _fonts;
    std::unique_ptr<GlyphAtlas> _glyphs;
    std::unique_ptr<UiContext> _ui;
    std::unique_ptr<InputSystem> _input;
    std::unique_ptr<WebRequests> _web;
    std::vector<InputEvent> _events;
    double _frameRate;
    double _lastFrameStart = 0;
    double _startedAt = 0;
    double _nextFlush = 0;
    bool _quitting = false;
    std::string _failure;
    bool _drawing = true;
    bool _minimized = false;
    bool _firstFrameShown = false;
};

}  // namespace nk
