/*
 * Moves each scene load through three lists: pending in _levelOperations, finished in _justLoaded,
 * counted as loaded in _loadedScenes. OnUpdate polls the pending loads, and After(0, ...) carries
 * a finished one on to SceneReady, which runs the actions queued under its name. The HUD goes the
 * same way with one operation and one flag. Queues are moved out of their members before they run,
 * so an action may queue more work without disturbing the loop that runs it.
 */
#include "framework/scenes/BaseSceneManager.h"

#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>

namespace nk {
namespace {

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool BaseSceneManager::IsSceneLoaded(std::string_view name) const {
    return Contains(_loadedScenes, name);
}

bool BaseSceneManager::IsPending(std::string_view name) const {
    return std::any_of(_levelOperations.begin(), _levelOperations.end(),
                       [&](const PendingLoad& load) { return load.first == name; });
}

// Covers the gap between a load's completion and SceneReady, when the scene is in neither the
// pending nor the loaded list. Without this check LoadLevel would start the same scene a second
// time in that gap.
bool BaseSceneManager::IsJustLoaded(std::string_view name) const {
    return Contains(_justLoaded, name);
}

void BaseSceneManager::LoadLevel(const std::string& name, bool additive) {
    if (IsSceneLoaded(name)) {
        Log::Warning("Scene '{}' already loaded", name);
        return;
    }
    if (IsPending(name)) {
        Log::Warning("Scene '{}' already loading", name);
        return;
    }
    if (IsJustLoaded(name)) {
        Log::Warning("Scene '{}' just loaded", name);
        return;
    }
    // A load the engine refuses is kept as an empty entry; the next update reports it.
    _levelOperations.emplace_back(name, StartLoad(name, additive));
}

// When the scene already counts as loaded, the first call only warns and the action still runs at
// once.
void BaseSceneManager::LoadLevel(const std::string& name, Action action, bool additive) {
    LoadLevel(name, additive);
    // The load has just been asked for; asking again would only warn that it is under way.
    DoWhenSceneLoaded(name, std::move(action), false);
}

// A missing loader and a std::exception from LoadAsync both end as null, so callers have a single
// failure value to test for.
std::shared_ptr<SceneLoad> BaseSceneManager::StartLoad(const std::string& name, bool additive) {
    SceneLoader* loader = GetWorld().GetService<SceneLoader>();
    if (!loader) {
        Log::Warning("Scene '{}' can't be loaded: the game has no scene loader", name);
        return nullptr;
    }
    try {
        return loader->LoadAsync(name, additive ? LoadMode::Additive : LoadMode::Replace);
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
        return nullptr;
    }
}

void BaseSceneManager::DoWhenSceneLoaded(const std::string& name, Action action, bool loadScene) {
    if (IsSceneLoaded(name)) {
        RunGuarded(action);
        return;
    }
    // A pending or just loaded scene doesn't count as loaded yet, so it gets here too: LoadLevel
    // then only warns, and the action is queued all the same.
    if (loadScene)
        LoadLevel(name, true);
    _onSceneLoaded[name].push_back(std::move(action));
}

void BaseSceneManager::DoWhenHUDLoaded(Action action) {
    if (_isHUDLoaded) {
        RunGuarded(action);
        return;
    }
    _onHUDLoaded.push_back(std::move(action));
}

void BaseSceneManager::DoWhenAllLoaded(Action action) {
    if (IsDoneLoading()) {
        RunGuarded(action);
        return;
    }
    _onAllLoaded.push_back(std::move(action));
}

void BaseSceneManager::UnloadLevel(const std::string& name) {
    auto loaded = std::find(_loadedScenes.begin(), _loadedScenes.end(), name);
    if (loaded != _loadedScenes.end()) {
        _loadedScenes.erase(loaded);
        UnloadScene(name);
    }
    ReleaseUnusedAssets();
}

void BaseSceneManager::LoadHUD() {
    // Cleared before the early return, so the HUD stops counting as loaded even when a load is
    // already under way.
    _isHUDLoaded = false;
    if (_hudOperation)
        return;
    _hudOperation = StartLoad(HUD_SCENE_NAME, true);
    if (!_hudOperation)
        Log::Error("Scene '{}' could not be loaded; the HUD's actions wait for a later load", HUD_SCENE_NAME);
}

void BaseSceneManager::LoadHUD(Action action) {
    // The flag has to go down first: with it still set, DoWhenHUDLoaded would run the action at
    // once against the old HUD instead of queueing it for the new one.
    _isHUDLoaded = false;
    DoWhenHUDLoaded(std::move(action));
    LoadHUD();
}

void BaseSceneManager::UnloadHUD() {
    UnloadScene(HUD_SCENE_NAME);
    ReleaseUnusedAssets();
    _isHUDLoaded = false;
}

void BaseSceneManager::UnloadScene(std::string_view name) {
    World& world = GetWorld();
    if (Scene* scene = world.FindScene(name))
        world.UnloadScene(*scene);
}

void BaseSceneManager::ReleaseUnusedAssets() {
    if (auto* assets = GetWorld().GetService<RenderAssets>())
        assets->Sprites().ReleaseUnused();
}

void BaseSceneManager::OnUpdate() {
    PollHUD();
    PollScenes();
    // A failed load has left the pending list too, so it doesn't hold this queue back. A load that
    // a listener started during the two polls does, until it is finished.
    if (IsDoneLoading() && !_onAllLoaded.empty())
        RunQueue(std::exchange(_onAllLoaded, {}));
}

void BaseSceneManager::PollHUD() {
    if (!_hudOperation || !_hudOperation->IsDone())
        return;
    bool failed = _hudOperation->Failed();
    // Let go before the result is handled, so IsDoneLoading no longer counts it and an OnHUDLoaded
    // listener that calls LoadHUD gets a new load.
    _hudOperation.reset();
    if (failed) {
        Log::Error("Scene '{}' failed to load; the HUD's actions wait for a later load", HUD_SCENE_NAME);
        return;
    }
    After(0, [this] { HUDReady(); });
    OnHUDLoaded.Raise();
}

void BaseSceneManager::PollScenes() {
    // Finished loads leave the pending list before any listener runs, so a listener
    // may start new loads freely.
    std::vector<PendingLoad> finished;
    std::erase_if(_levelOperations, [&](PendingLoad& load) {
        // An entry without a load object is finished at once and is reported as failed below. With
        // A still loading, B done and C refused, A stays while B and C move to `finished`.
        if (load.second && !load.second->IsDone())
            return false;
        finished.push_back(std::move(load));
        return true;
    });
    for (const PendingLoad& pending : finished) {
        const std::string& name = pending.first;
        const std::shared_ptr<SceneLoad>& load = pending.second;
        if (!load || load->Failed()) {
            Log::Error("Scene '{}' failed to load; its actions wait for a later load", name);
            continue;
        }
        _justLoaded.push_back(name);
        // The lambda takes its own copy of the name, because `finished` is gone by the time it
        // runs.
        After(0, [this, name] { SceneReady(name); });
        OnLevelLoaded.Raise(name);
    }
}

void BaseSceneManager::SceneReady(const std::string& name) {
    std::erase(_justLoaded, name);
    // Listed as loaded before the queue runs, so an action that calls DoWhenSceneLoaded for this
    // scene has its own action run immediately.
    _loadedScenes.push_back(name);
    auto queued = _onSceneLoaded.find(name);
    if (queued == _onSceneLoaded.end())
        return;
    std::vector<Action> actions = std::move(queued->second);
    _onSceneLoaded.erase(queued);
    RunQueue(std::move(actions), name);
}

void BaseSceneManager::HUDReady() {
    _isHUDLoaded = true;
    RunQueue(std::exchange(_onHUDLoaded, {}));
}

void BaseSceneManager::RunQueue(std::vector<Action> actions, std::string_view scene) {
    for (const Action& action : actions)
        RunGuarded(action, scene);
}

// Keeps a throwing action from stopping the rest of its queue. An empty std::function ends up in
// the log as well, since calling it throws std::bad_function_call.
void BaseSceneManager::RunGuarded(const Action& action, std::string_view scene) {
    auto report = [&](std::string_view message) {
        if (!scene.empty())
            Log::Error("Resolve on scene '{}'", scene);
        Log::Error("{}", message);
    };
    try {
        action();
    } catch (const std::exception& error) {
        report(error.what());
    } catch (...) {
        report("unknown exception");
    }
}

}  // namespace nk
