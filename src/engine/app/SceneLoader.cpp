/*
 * Turns XML scene and template files into objects in the World, either at once through LoadNow or
 * in stages through LoadAsync. An asynchronous load is parsed on its own thread and waits in
 * `_loads` until BuildFinished takes the document and builds it; CompleteBuilt then removes it and
 * raises `completed`. BuildFinished therefore has to run before CompleteBuilt for a load to end in
 * the same frame. Parsing threads and Instantiate share the template cache, which `_templateMutex`
 * guards; `_loads` has no lock and is not touched by the parsing threads.
 */
#include "engine/app/SceneLoader.h"

#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"

#include <filesystem>

namespace nk {
namespace {

std::string ScenePath(const std::string& name) {
    return "scenes/" + name + ".xml";
}
std::string TemplateFile(std::string_view path) {
    return "templates/" + std::string(path) + ".xml";
}

}  // namespace

SceneLoader::SceneLoader(World& world, const AssetFolder& assets, bool deterministic)
    : _world(world), _assets(assets), _deterministic(deterministic) {}

SceneLoader::~SceneLoader() {
    // Parsing threads touch nothing but their own results and the template cache; wait for them.
    for (auto& load : _loads) {
        // A future is no longer valid once BuildFinished has called get() on it, and waiting on it
        // then would be undefined.
        if (load->_parsing.valid())
            load->_parsing.wait();
    }
}

bool SceneLoader::Exists(const std::string& name) const {
    auto path = _assets.Resolve(ScenePath(name));
    return path && std::filesystem::is_regular_file(*path);
}

bool SceneLoader::HasTemplate(std::string_view path) const {
    auto file = _assets.Resolve(TemplateFile(path));
    return file && std::filesystem::is_regular_file(*file);
}

// Runs on parsing threads as well as in LoadNow, so exceptions become text in `error`; callers
// recognise failure by the null `document`.
SceneLoad::Parsed SceneLoader::Parse(const std::string& name) const {
    SceneLoad::Parsed parsed;
    try {
        auto text = _assets.ReadText(ScenePath(name));
        if (!text)
            throw LoadError(ScenePath(name), "can't be read");
        parsed.document = SceneDocument::Parse(ScenePath(name), std::move(*text));
    } catch (const std::exception& error) {
        parsed.error = error.what();
    }
    return parsed;
}

std::shared_ptr<SceneLoad> SceneLoader::LoadAsync(const std::string& name, LoadMode mode) {
    if (!Exists(name)) {
        Failed(fmt::format("no scene named '{}' ({} is missing)", name, ScenePath(name)));
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->_name = name;
    load->_mode = mode;
    // `name` is captured by copy because the caller's string may be gone before the thread reads
    // it. Without launch::async the task could be deferred, and a deferred task never reports
    // ready to the check in BuildFinished.
    load->_parsing = std::async(std::launch::async, [this, name] {
        SceneLoad::Parsed parsed = Parse(name);
        if (parsed.document) {
            // Warm the template cache and the pictures while we are off the main thread.
            for (const std::string& path : parsed.document->TemplatePaths())
                FindTemplate(path);
        }
        return parsed;
    });
    _loads.push_back(load);
    return load;
}

Scene& SceneLoader::LoadNow(const std::string& name, LoadMode mode) {
    SceneLoad::Parsed parsed = Parse(name);
    if (!parsed.document)
        throw LoadError(ScenePath(name), parsed.error);
    return Build(name, mode, *parsed.document);
}

// The document is parsed before this point, so a file that fails to parse leaves the loaded scenes
// alone. With Replace, the scenes that aren't persistent are unloaded before the new one is
// created, and a later error in BuildScene doesn't bring them back.
Scene& SceneLoader::Build(const std::string& name, LoadMode mode, const SceneDocument& document) {
    if (_preload)
        _preload(document.AttributeValues("sprite"), ScenePath(name));
    if (mode == LoadMode::Replace) {
        for (Scene* scene : _world.Scenes()) {
            if (!scene->IsPersistent())
                _world.UnloadScene(*scene);
        }
    }
    Scene& scene = _world.CreateScene(name);
    try {
        SceneBuilder(_world, *this).BuildScene(document, scene);
    } catch (...) {
        // Removes the partly built scene, then lets the caller see the original error.
        _world.UnloadScene(scene);
        throw;
    }
    return scene;
}

void SceneLoader::Failed(const std::string& reason) const {
    if (_failed)
        _failed(reason);
    else
        Log::Error("{}", reason);
}

void SceneLoader::BuildFinished() {
    for (size_t i = 0; i < _loads.size(); ++i) {
        // The index and the copied pointer stay usable if a LoadAsync call made during Build
        // appends to `_loads` and reallocates it.
        std::shared_ptr<SceneLoad> load = _loads[i];
        if (load->_built)
            continue;
        // In deterministic mode this test is skipped and get() blocks until parsing ends, so
        // thread speed can't change the frame in which a scene is built.
        if (!_deterministic && load->_parsing.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            continue;
        SceneLoad::Parsed parsed = load->_parsing.get();
        // Set before the outcome is known, so that a failed load also reaches CompleteBuilt and
        // raises `completed` with a null scene.
        load->_built = true;
        if (!parsed.document) {
            Failed(fmt::format("scene '{}' failed to load: {}", load->_name, parsed.error));
            continue;
        }
        try {
            load->_scene = Ref<Scene>(Build(load->_name, load->_mode, *parsed.document));
        } catch (const std::exception& error) {
            Failed(fmt::format("scene '{}' failed to load: {}", load->_name, error.what()));
        }
    }
}

void SceneLoader::CompleteBuilt() {
    // Listeners may start further loads; those wait for a later frame.
    std::vector<std::shared_ptr<SceneLoad>> finished;
    std::erase_if(_loads, [&](const std::shared_ptr<SceneLoad>& load) {
        if (!load->_built)
            return false;
        finished.push_back(load);
        return true;
    });
    for (auto& load : finished) {
        // Set before Raise, so a listener that asks IsDone() or Failed() already gets the final
        // answer.
        load->_done = true;
        load->completed.Raise(load->_scene.Get());
    }
}

std::shared_ptr<const SceneDocument> SceneLoader::ParseTemplate(std::string_view path) const {
    auto text = _assets.ReadText(TemplateFile(path));
    if (!text)
        return nullptr;
    return SceneDocument::Parse(TemplateFile(path), std::move(*text));
}

// The lock is released while the file is read and parsed, so two threads may parse the same path
// at once; emplace keeps the first entry and both callers get that one. A missing or malformed
// template isn't cached, so the next call reads the file again.
std::shared_ptr<const SceneDocument> SceneLoader::FindTemplate(std::string_view path) {
    {
        std::lock_guard lock(_templateMutex);
        auto found = _templates.find(path);
        if (found != _templates.end())
            return found->second;
    }
    std::shared_ptr<const SceneDocument> document;
    try {
        document = ParseTemplate(path);
    } catch (const LoadError& error) {
        Log::Error("{}", error.what());
    }
    if (!document)
        return nullptr;
    std::lock_guard lock(_templateMutex);
    return _templates.emplace(std::string(path), document).first->second;
}

Object* SceneLoader::Instantiate(std::string_view path, Object* parent, Vec3 position, float rotation) {
    std::shared_ptr<const SceneDocument> document = FindTemplate(path);
    if (!document) {
        Log::Error("no object template '{}'", path);
        return nullptr;
    }
    try {
        return &SceneBuilder(_world, *this).BuildTemplate(*document, parent, nullptr, [&](Object& object) {
            object.SetName(object.Name() + "(Clone)");
            object.SetLocalPosition(position);
            object.SetLocalRotation(rotation);
        });
    } catch (const std::exception& error) {
        Log::Error("object template '{}': {}", path, error.what());
        return nullptr;
    }
}

std::vector<std::string> SceneLoader::TemplatesIn(std::string_view folder) const {
    std::vector<std::string> paths;
    auto root = _assets.Resolve("templates/" + std::string(folder));
    if (!root || !std::filesystem::is_directory(*root))
        return paths;
    for (const auto& entry : std::filesystem::directory_iterator(*root)) {
        // Paths come out in the form FindTemplate takes: "Bat.xml" in folder "Prefabs/Actors"
        // gives "Prefabs/Actors/Bat". Subfolders aren't searched.
        if (entry.path().extension() == ".xml")
            paths.push_back(std::string(folder) + "/" + entry.path().stem().string());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace nk
