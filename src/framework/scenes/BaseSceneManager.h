#pragma once

#include "engine/scene/Event.h"
#include "framework/core/Singleton.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nk {

class SceneLoad;

/// The one place where scenes are loaded and unloaded while the game runs. Levels,
/// their locations, the HUD and the menus are loaded in the background beside the
/// start-up scene. Callers never wait for a load themselves: they hand over an action
/// to run once a scene, the HUD or every pending load is ready, and the loader runs
/// the queued actions in a fixed order as frames pass.
///
/// A scene whose load completes in frame F raises OnLevelLoaded in F, and the
/// all-loaded queue runs in F if nothing else is pending; the scene counts as loaded
/// from F + 1, when its own queue runs. The HUD follows the same pattern. A load that
/// the engine refuses or that fails is logged as an error and never counts as loaded;
/// the actions waiting for that scene keep waiting.
class BaseSceneManager : public Singleton<BaseSceneManager> {
public:
    using Action = std::function<void()>;

    static inline const std::string HUD_SCENE_NAME = "Hud";

    /// Raised with the scene's name in the frame its load completes.
    static inline Event<const std::string&> OnLevelLoaded;
    /// Raised in the frame the HUD's load completes.
    static inline Event<> OnHUDLoaded;
    static inline Event<const std::string&> OnLevelUnloaded;
    static inline Event<> OnHUDUnloaded;

    /// Starts a background load of `name`, beside the loaded scenes when `additive`, in
    /// place of them otherwise. A scene that is loaded, loading or just loaded is refused
    /// with a warning.
    void LoadLevel(const std::string& name, bool additive);
    /// LoadLevel, then queues `action` for that scene.
    void LoadLevel(const std::string& name, Action action, bool additive);

    /// Runs `action` now when `name` counts as loaded. Otherwise starts an additive load
    /// of it when `loadScene` is set (with LoadLevel's refusals) and queues `action` until
    /// the scene has loaded. An action that throws is logged as an error.
    void DoWhenSceneLoaded(const std::string& name, Action action, bool loadScene);
    /// Runs `action` now when the HUD counts as loaded, else queues it for the HUD.
    void DoWhenHUDLoaded(Action action);
    /// Runs `action` now when no HUD or scene load is pending, else when none is.
    void DoWhenAllLoaded(Action action);

    /// Unloads `name` at once when it counts as loaded (a pending or just loaded scene is
    /// left alone), then releases the pictures nothing uses any more.
    virtual void UnloadLevel(const std::string& name);
    /// Marks the HUD not loaded and, unless its load is already pending, starts it.
    virtual void LoadHUD();
    /// Queues `action` for the HUD, then LoadHUD().
    virtual void LoadHUD(Action action);
    /// Unloads the HUD scene at once, releases unused pictures and marks the HUD not loaded.
    virtual void UnloadHUD();

    bool IsHUDLoaded() const { return _isHUDLoaded; }
    bool IsSceneLoaded(std::string_view name) const;
    /// True when no HUD load and no scene load is pending.
    bool IsDoneLoading() const { return !_hudOperation && _levelOperations.empty(); }

protected:
    void OnUpdate() override;

private:
    using PendingLoad = std::pair<std::string, std::shared_ptr<SceneLoad>>;

    bool IsPending(std::string_view name) const;
    bool IsJustLoaded(std::string_view name) const;
    /// The engine's load of `name`, or null with a warning when it can't be started.
    std::shared_ptr<SceneLoad> StartLoad(const std::string& name, bool additive);
    void UnloadScene(std::string_view name);
    void ReleaseUnusedAssets();
    void PollHUD();
    void PollScenes();
    void SceneReady(const std::string& name);
    void HUDReady();
    /// Runs the actions in order, each guarded; `scene` names a scene queue in the log.
    static void RunQueue(std::vector<Action> actions, std::string_view scene = {});
    static void RunGuarded(const Action& action, std::string_view scene = {});

    std::shared_ptr<SceneLoad> _hudOperation;
    bool _isHUDLoaded = false;
    std::vector<PendingLoad> _levelOperations;  // in the order they were asked for
    std::vector<std::string> _loadedScenes;
    std::vector<std::string> _justLoaded;
    std::map<std::string, std::vector<Action>, std::less<>> _onSceneLoaded;
    std::vector<Action> _onHUDLoaded;
    std::vector<Action> _onAllLoaded;
};

}  // namespace nk
