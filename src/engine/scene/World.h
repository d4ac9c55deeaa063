#pragma once

#include "engine/base/Random.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Waits.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace nk {

/// The clocks of the frame. All times are seconds.
struct Time {
    double time = 0;           // scaled game time since the world began
    double deltaTime = 0;      // scaled time of this frame
    double realTime = 0;       // real time since the world began
    double realDeltaTime = 0;  // real time of this frame
    double timeScale = 1;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;           // scaled time reached by fixed steps
    double maxDeltaTime = 1.0 / 3;  // longer frames are cut to this, for the game's sake
    int64_t frameCount = 0;
};

/// The running game's scenes, clock and frame. It owns every scene, runs the
/// components' hooks in a fixed order each frame, and is where objects and
/// components are created, found and destroyed.
///
/// Guarantees:
/// - Destroy takes effect at the end of the frame, DestroyNow at once; memory is freed
///   only at the end of the frame in both cases.
/// - Searches walk scenes in load order and each scene depth-first, so their order is stable.
/// - During Shutdown and scene unloads, IsTearingDown tells destroy hooks not to create managers.
class World {
public:
    explicit World(uint64_t seed = 1);
    World(const World&) = delete;
    ~World();

    /// The world the game runs in: one per process, set by the engine at start-up
    /// (tests set their own). Game code that has no component at hand to ask, such as a
    /// manager's static accessor, reaches the world through it. Null when there is none.
    static World* Current();
    static void SetCurrent(World* world);

    // Scenes.
    Scene& PersistentScene() { return *_scenes.front(); }
    /// A new, empty scene that becomes the active one if `activate`.
    Scene& CreateScene(std::string name, bool activate = true);
    Scene* FindScene(std::string_view name) const;
    std::vector<Scene*> Scenes() const;
    Scene& ActiveScene() const { return *_activeScene; }
    void SetActiveScene(Scene& scene) { _activeScene = &scene; }
    /// Destroys the scene's objects at once (their hooks run) and removes it.
    void UnloadScene(Scene& scene);
    bool IsTearingDown() const { return _tearingDown > 0; }

    // Objects.
    /// A new active object: a root of `scene` (default the active scene), or a child of `parent`.
    Object& CreateObject(std::string name, Object* parent = nullptr, Scene* scene = nullptr);
    /// Moves a root object (or the root above it) to the persistent scene.
    void KeepAcrossLoads(Object& object);
    void Destroy(Object& object);
    void DestroyNow(Object& object);
    /// Destroys the object after `delay` seconds of scaled time, even if it is deactivated meanwhile.
    void DestroyAfter(Object& object, double delay);
    void Destroy(Component& component);
    void DestroyNow(Component& component);

    // Searches over active objects.
    Object* FindByName(std::string_view name) const;
    /// "/"-separated path from a scene root.
    Object* FindByPath(std::string_view path) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    template <typename T>
    T* FindFirst() const {
        T* found = nullptr;
        Walk([&](Object& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> FindAll() const {
        std::vector<T*> found;
        Walk([&](Object& object) {
            for (T* component : object.GetComponents<T>())
                found.push_back(component);
            return true;
        });
        return found;
    }
    /// Calls `visit` on every active object in search order until it returns false.
    void Walk(const std::function<bool(Object&)>& visit) const;

    // Services: engine-wide systems (input, drawing, sound, ...) that components reach
    // through their world. The engine owns them; the world only points at them.
    template <typename T>
    void SetService(T* service) {
        _services[std::type_index(typeid(T))] = const_cast<void*>(static_cast<const void*>(service));
    }
    /// The service, or null when the engine runs without it.
    template <typename T>
    T* GetService() const {
        auto found = _services.find(std::type_index(typeid(T)));
        return found != _services.end() ? static_cast<T*>(found->second) : nullptr;
    }

    // Clock and chance.
    const Time& GetTime() const { return _time; }
    void SetTimeScale(double scale) { _time.timeScale = scale < 0 ? 0 : scale; }
    void SetFixedDeltaTime(double seconds) { _time.fixedDeltaTime = seconds; }
    Random& GetRandom() { return _random; }
    WaitScheduler& Waits() { return _waits; }

    // The frame, in this order. Engine::RunFrame calls them; tests may too.
    /// Advances the clocks by `realDelta` seconds of real time.
    void BeginFrame(double realDelta);
    /// Start hooks of components that have not started yet.
    void RunStarts();
    void RunFixedSteps();
    void RunUpdates();
    void RunLateUpdates();
    /// End-of-frame work: pending destroys, then freeing memory.
    void EndFrame();
    /// All of the above in order.
    void Step(double realDelta);

    // Application events, delivered to every created component.
    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);
    /// Returns true unless a component cancelled the quit.
    bool RequestQuit();
    /// Destroys every scene, running destroy hooks, and frees everything.
    void Shutdown();

    /// Runs the creation and enable hooks of the subtree's components that were added
    /// without them, in depth-first order, skipping inactive objects.
    void Awaken(Object& root);

    /// Components are listed here when created, for the frame's passes.
    void Register(Component& component);
    int NextInstanceId() { return ++_lastInstanceId; }
    size_t GraveyardSize() const { return _graveyard.size(); }

private:
    friend class Object;
    friend class Component;

    void DestroySubtree(Object& object);
    /// Destroys every root of the scene at once, running their hooks.
    void DestroyRoots(Scene& scene);
    void DestroyComponentNow(Component& component);
    void Bury(std::unique_ptr<Entity> entity) { _graveyard.push_back(std::move(entity)); }
    std::unique_ptr<Object> Detach(Object& object);
    void ForEachCreated(const std::function<void(Component&)>& visit);
    void RunPendingDestroys();

    std::unordered_map<std::type_index, void*> _services;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    /// A component in the frame's passes, with the hooks its class leaves to the base
    /// (copied from it once seen), so the passes skip it without touching it.
    struct Listed {
        Ref<Component> ref;
        uint8_t unusedHooks = 0;
    };
    template <typename Call>
    void RunPass(uint8_t hook, std::string_view name, Call call);

    std::vector<Listed> _components;  // creation order
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<Object>> _doomedObjects;
    std::vector<Ref<Component>> _doomedComponents;
    std::vector<std::unique_ptr<Entity>> _graveyard;
    WaitScheduler _waits;
    Time _time;
    Random _random;
    double _fixedAccumulator = 0;
    int _lastInstanceId = 0;
    int _tearingDown = 0;
};

}  // namespace nk
