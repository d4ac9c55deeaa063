#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/SceneFile.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nk {

class AssetFolder;
class World;

enum class LoadMode { Additive, Replace };

/// A scene load under way. It is done once the scene's objects exist and their start
/// hooks have run; `completed` is raised then (or with a null scene on failure).
class SceneLoad {
public:
    const std::string& Name() const { return _name; }
    LoadMode Mode() const { return _mode; }
    bool IsDone() const { return _done; }
    bool Failed() const { return _done && !_scene; }
    Scene* GetScene() const { return _scene.Get(); }
    Event<Scene*> completed;

private:
    friend class SceneLoader;
    struct Parsed {
        std::shared_ptr<const SceneDocument> document;
        std::string error;
    };

    std::string _name;
    LoadMode _mode = LoadMode::Additive;
    std::future<Parsed> _parsing;
    Ref<Scene> _scene;
    bool _built = false;
    bool _done = false;
};

/// Loads scenes ("scenes/NAME.xml" in the data folder) and object templates
/// ("templates/PATH.xml"). Reading and parsing happen on a worker thread; objects are
/// built on the main thread at the start of a frame. With `deterministic` set (the
/// null platform), a load always completes on the frame after it was asked for,
/// whatever the machine's speed.
class SceneLoader final : public TemplateSource {
public:
    SceneLoader(World& world, const AssetFolder& assets, bool deterministic);
    ~SceneLoader() override;

    /// Starts a load; null (and a logged error) when no such scene exists.
    std::shared_ptr<SceneLoad> LoadAsync(const std::string& name, LoadMode mode);
    /// Loads at once. Throws LoadError when the scene is missing or malformed.
    Scene& LoadNow(const std::string& name, LoadMode mode);
    bool Exists(const std::string& name) const;
    /// Whether the data folder has the object template `path`, without reading it.
    bool HasTemplate(std::string_view path) const;

    /// A copy of the template under `parent` (or a root of the active scene), named
    /// after the template's root with "(Clone)"; null with a logged error when the
    /// template is missing or broken.
    Object* Instantiate(std::string_view path, Object* parent = nullptr, Vec3 position = Vec3(0),
                        float rotation = 0);

    /// Every template of a folder ("Prefabs/Actors"), by path.
    std::vector<std::string> TemplatesIn(std::string_view folder) const;

    std::shared_ptr<const SceneDocument> FindTemplate(std::string_view path) override;

    /// Called with the sprite paths a scene names while it is parsed, so pictures
    /// decode in the background too, and the scene's file, which wants them.
    using Preloader =
        std::function<void(const std::vector<std::string>& sprites, const std::string& wantedBy)>;
    void SetPreloader(Preloader preload) { _preload = std::move(preload); }
    /// Called, in place of the logged error, when a scene asked for asynchronously is
    /// missing or can't be built.
    void SetFailureHandler(std::function<void(const std::string& reason)> handler) {
        _failed = std::move(handler);
    }

    /// Frame start: builds the scenes whose parsing has finished.
    void BuildFinished();
    /// After the start hooks: completes the loads built this frame.
    void CompleteBuilt();
    bool IsBusy() const { return !_loads.empty(); }

private:
    SceneLoad::Parsed Parse(const std::string& name) const;
    Scene& Build(const std::string& name, LoadMode mode, const SceneDocument& document);
    std::shared_ptr<const SceneDocument> ParseTemplate(std::string_view path) const;

    World& _world;
    const AssetFolder& _assets;
    bool _deterministic;
    void Failed(const std::string& reason) const;

    Preloader _preload;
    std::function<void(const std::string&)> _failed;
    std::vector<std::shared_ptr<SceneLoad>> _loads;
    mutable std::mutex _templateMutex;
    std::map<std::string, std::shared_ptr<const SceneDocument>, std::less<>> _templates;
};

}  // namespace nk
