/*
 * Owns the scenes with their object trees and drives components through creation, start, the
 * passes of a frame and destruction. Step advances time, runs pending starts, fixed steps, updates
 * with timers and routines, late updates, and then cleans up. Hooks may create or destroy things
 * at nearly any moment, so walks that call them go over handles collected beforehand or over a
 * count fixed at the start. Destroyed entities lose their handle at once, but their memory is kept
 * until the end of the frame, because code further up the stack may still be using it.
 */
#include "engine/scene/World.h"

#include "engine/scene/Guard.h"

namespace nk {
namespace {

// Limits the catching up after a slow frame, so that slow fixed steps can't cause ever more of
// them.
constexpr int kMaxFixedStepsPerFrame = 8;

World* currentWorld = nullptr;

}  // namespace

World* World::Current() {
    return currentWorld;
}

void World::SetCurrent(World* world) {
    currentWorld = world;
}

World::World(uint64_t seed) : _random(seed) {
    // The persistent scene is created first and stays at the front. Shutdown counts on this when
    // it unloads from the back and leaves the front for last.
    _scenes.push_back(std::unique_ptr<Scene>(new Scene(*this, "Persistent", true)));
    _activeScene = _scenes.front().get();
}

World::~World() {
    Shutdown();
}

// Scenes ----------------------------------------------------------------

Scene& World::CreateScene(std::string name, bool activate) {
    _scenes.push_back(std::unique_ptr<Scene>(new Scene(*this, std::move(name), false)));
    Scene& scene = *_scenes.back();
    scene._loadedAt = _time.time;
    if (activate)
        _activeScene = &scene;
    return scene;
}

Scene* World::FindScene(std::string_view name) const {
    for (auto& scene : _scenes) {
        // The persistent scene is not found by name, nor is one that has been unloaded. Among
        // scenes of equal name the oldest wins.
        if (!scene->_persistent && scene->_name == name && scene->IsAlive())
            return scene.get();
    }
    return nullptr;
}

std::vector<Scene*> World::Scenes() const {
    std::vector<Scene*> scenes;
    for (auto& scene : _scenes)
        scenes.push_back(scene.get());
    return scenes;
}

// Destroys the contents while the scene is still listed and alive, then ends the handle and takes
// the scene off the list. If it was active, the newest remaining scene takes over, which is the
// persistent one when no other is left.
void World::UnloadScene(Scene& scene) {
    if (!scene.IsAlive() || scene._unloading)
        return;
    // A counter and not a flag, because Shutdown raises it too and calls this method in between.
    ++_tearingDown;
    scene._unloading = true;
    DestroyRoots(scene);
    scene.KillHandle();
    // Searched only now, since hooks run by DestroyRoots may have added or removed scenes and
    // moved its position.
    for (auto it = _scenes.begin(); it != _scenes.end(); ++it) {
        if (it->get() == &scene) {
            Bury(std::move(*it));
            _scenes.erase(it);
            break;
        }
    }
    if (_activeScene == &scene)
        _activeScene = _scenes.back().get();
    --_tearingDown;
}

// Objects ---------------------------------------------------------------

Object& World::CreateObject(std::string name, Object* parent, Scene* scene) {
    // A parent decides the scene, whatever was passed for it. Only without both does the active
    // scene apply.
    Scene& home = parent ? *parent->_scene : scene ? *scene : *_activeScene;
    auto object = std::unique_ptr<Object>(new Object(*this, home, std::move(name), NextInstanceId()));
    Object& created = *object;
    if (parent) {
        created._parent = parent;
        created._activeInHierarchy = parent->_activeInHierarchy;
        parent->_children.push_back(std::move(object));
    } else {
        home._roots.push_back(std::move(object));
    }
    return created;
}

// Runs the creation hook and then the enable hook of each component, parents before children.
// Components already created are skipped, so awakening a tree twice doesn't repeat their hooks,
// and inactive objects are passed over.
void World::Awaken(Object& root) {
    std::vector<Ref<Object>> objects;
    auto collect = [&](auto& self, Object& object) -> void {
        objects.emplace_back(object);
        for (auto& child : object._children)
            self(self, *child);
    };
    collect(collect, root);
    for (auto& ref : objects) {
        Object* object = ref.Get();
        if (!object || !object->_activeInHierarchy)
            continue;
        for (auto& componentRef : object->ComponentRefs()) {
            Component* component = componentRef.Get();
            if (!component || component->_created || !object->_activeInHierarchy)
                continue;
            component->RunCreate();
            // Asked again because the creation hook may have destroyed or disabled the component
            // or switched its object off.
            if (component->IsAlive() && component->IsEnabled() && object->_activeInHierarchy)
                component->RunEnable();
        }
    }
}

void World::Register(Component& component) {
    _components.push_back({Ref<Component>(&component)});
}

// Takes the object out of its siblings and hands ownership to the caller. The result is null if it
// is no longer in the list, which happens when a nested teardown has already removed it.
std::unique_ptr<Object> World::Detach(Object& object) {
    auto& siblings = object.SiblingList();
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<Object> owned = std::move(*it);
            siblings.erase(it);
            return owned;
        }
    }
    return nullptr;
}

// Moves the whole tree the object belongs to, from its topmost parent down, since a child can't
// live in another scene than its parent. Detach comes before SetScene, while the root still
// belongs to the scene whose list holds it.
void World::KeepAcrossLoads(Object& object) {
    Object* root = &object;
    while (root->_parent)
        root = root->_parent;
    if (root->_scene->_persistent)
        return;
    std::unique_ptr<Object> owned = Detach(*root);
    root->SetScene(PersistentScene());
    PersistentScene()._roots.push_back(std::move(owned));
}

// Only queues the object; it stays alive until RunPendingDestroys at the end of the frame. The
// mark keeps a second call from queuing it twice.
void World::Destroy(Object& object) {
    if (!object.IsAlive() || object._doomed || object._dying)
        return;
    object._doomed = true;
    _doomedObjects.emplace_back(object);
}

void World::DestroyNow(Object& object) {
    if (!object.IsAlive() || object._dying)
        return;
    DestroySubtree(object);
}

// The timer belongs to the object and disappears with it if something else destroys it sooner. It
// follows scaled time, so it stands still while the time scale is 0, and when it fires the object
// still lasts until the end of that frame.
void World::DestroyAfter(Object& object, double delay) {
    Ref<Object> ref(object);
    _waits.Schedule(
        object.GetHandle(), delay, 0, TimeKind::Scaled,
        [this, ref] {
            if (Object* target = ref.Get())
                Destroy(*target);
        },
        _time);
}

void World::Destroy(Component& component) {
    if (!component.IsAlive() || component._doomed)
        return;
    component._doomed = true;
    _doomedComponents.emplace_back(component);
}

void World::DestroyNow(Component& component) {
    if (!component.IsAlive() || component._destroyed)
        return;
    DestroyComponentNow(component);
}

void World::DestroyComponentNow(Component& component) {
    component.RunDisable();
    // A component whose creation hook never ran gets no OnDestroy. The mark is set before the call
    // so that DestroyNow from inside the hook returns at once.
    if (component._created && !component._destroyed) {
        component._destroyed = true;
        component.Hook("OnDestroy", [&] { component.OnDestroy(); });
    }
    // Comes after OnDestroy so that timers and routines started by that hook are stopped as well.
    _waits.StopOwner(component.GetHandle());
    component.KillHandle();
    auto& list = component._object->_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            Bury(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

void World::DestroyRoots(Scene& scene) {
    // Starts again at the front each time and keeps no iterator, because the hooks may add or
    // remove roots.
    while (!scene._roots.empty()) {
        Object& root = *scene._roots.front();
        if (root._dying) {
            // Already being destroyed further up the stack; only its memory is left to keep.
            Bury(Detach(root));
            continue;
        }
        DestroySubtree(root);
    }
}

// Tears a tree down in stages: mark everything as dying, disable all components, run OnDestroy on
// all, end the handles, and finally detach the root. For a parent and its child this means both
// are disabled before either gets OnDestroy, so that hook can still reach the other one.
void World::DestroySubtree(Object& root) {
    // The hooks below may create, move or destroy anything, this subtree included,
    // so every walk is over handles collected beforehand.
    std::vector<Ref<Object>> objects;
    auto collect = [&](auto& self, Object& object) -> void {
        if (object._dying)
            return;
        // Marked before any hook runs, so a hook that calls DestroyNow on a member of this tree
        // changes nothing.
        object._dying = true;
        objects.emplace_back(object);
        for (auto& child : object._children)
            self(self, *child);
    };
    collect(collect, root);

    for (auto& ref : objects) {
        if (Object* object = ref.Get()) {
            for (auto& component : object->ComponentRefs()) {
                if (Component* c = component.Get())
                    c->RunDisable();
            }
        }
    }
    for (auto& ref : objects) {
        if (Object* object = ref.Get()) {
            for (auto& component : object->ComponentRefs()) {
                Component* c = component.Get();
                if (c && c->_created && !c->_destroyed) {
                    c->_destroyed = true;
                    c->Hook("OnDestroy", [&] { c->OnDestroy(); });
                }
            }
        }
    }

    // Goes through the tree as it stands now, not through the collected handles, so children
    // attached by the hooks lose their handles as well.
    auto kill = [&](auto& self, Object& object) -> void {
        for (auto& component : object._components) {
            _waits.StopOwner(component->GetHandle());
            component->KillHandle();
        }
        _waits.StopOwner(object.GetHandle());
        object._dying = true;
        object.KillHandle();
        for (auto& child : object._children)
            self(self, *child);
    };
    kill(kill, root);
    // Empty when DestroyRoots, called from one of the hooks, has already detached and buried this
    // root.
    if (std::unique_ptr<Object> owned = Detach(root))
        Bury(std::move(owned));
}

// Searches --------------------------------------------------------------

void World::Walk(const std::function<bool(Object&)>& visit) const {
    // Returning true means go on with the next sibling, false ends the whole search. An inactive
    // object hides everything below it. The lists are walked directly, so `visit` must not add,
    // move or destroy objects.
    auto walk = [&](auto& self, Object& object) -> bool {
        if (!object._activeInHierarchy || !object.IsAlive())
            return true;
        if (!visit(object))
            return false;
        for (auto& child : object._children) {
            if (!self(self, *child))
                return false;
        }
        return true;
    };
    for (auto& scene : _scenes) {
        for (auto& root : scene->_roots) {
            if (!walk(walk, *root))
                return;
        }
    }
}

Object* World::FindByName(std::string_view name) const {
    Object* found = nullptr;
    Walk([&](Object& object) {
        if (object.Name() == name)
            found = &object;
        return found == nullptr;
    });
    return found;
}

// "/Canvas/Menu/Play" looks for a root "Canvas" and below it "Menu/Play"; the leading slash is
// optional. If several roots share the name, those where the rest isn't found or is inactive are
// passed over and the search continues.
Object* World::FindByPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& scene : _scenes) {
        for (auto& root : scene->_roots) {
            if (root->_name != rootName || !root->_activeInHierarchy || !root->IsAlive())
                continue;
            if (rest.empty())
                return root.get();
            Object* found = root->FindChild(rest);
            if (found && found->_activeInHierarchy)
                return found;
        }
    }
    return nullptr;
}

Object* World::FindWithTag(std::string_view tag) const {
    Object* found = nullptr;
    Walk([&](Object& object) {
        if (object.Tag() == tag)
            found = &object;
        return found == nullptr;
    });
    return found;
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    Walk([&](Object& object) {
        if (object.Tag() == tag)
            found.push_back(&object);
        return true;
    });
    return found;
}

// Frame -----------------------------------------------------------------

void World::BeginFrame(double realDelta) {
    if (realDelta < 0)
        realDelta = 0;
    ++_time.frameCount;
    _time.realDeltaTime = realDelta;
    _time.realTime += realDelta;
    // The cap applies before the scale, and only to scaled time. With a real delta of 0.5, a cap
    // of 0.1 and a scale of 2, deltaTime is 0.2 while realTime advances by the full 0.5.
    _time.deltaTime = std::min(realDelta, _time.maxDeltaTime) * _time.timeScale;
    _time.time += _time.deltaTime;
}

void World::RunStarts() {
    std::vector<Ref<Component>> queue;
    queue.swap(_startQueue);
    std::vector<Ref<Component>> later;
    for (auto& ref : queue) {
        Component* component = ref.Get();
        if (!component || component->_started)
            continue;
        if (!component->IsActiveAndEnabled()) {
            // Inactive components stay queued and are tried again each frame until they can start.
            // They go ahead of newly added ones, which preserves the order of creation.
            later.push_back(ref);
            continue;
        }
        component->_started = true;
        component->Hook("OnStart", [&] { component->OnStart(); });
    }
    // Components created meanwhile wait in _startQueue for the next frame.
    later.insert(later.end(), _startQueue.begin(), _startQueue.end());
    _startQueue.swap(later);
}

// Calls one hook on every started, active component in the order of registration. A component that
// has marked the hook as unused after a call is skipped in later passes before its handle is even
// looked up.
template <typename Call>
void World::RunPass(uint8_t hook, std::string_view name, Call call) {
    // Components added meanwhile wait for the next pass; the list may grow under us.
    size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        if (_components[i].unusedHooks & hook)
            continue;
        Component* component = _components[i].ref.Get();
        if (component && component->_started && component->IsActiveAndEnabled()) {
            component->Hook(name, [&] { call(*component); });
            // Indexed afresh because the hook may have registered components and moved the list's
            // storage.
            _components[i].unusedHooks = component->_unusedHooks;
        }
    }
}

void World::RunFixedSteps() {
    // What is left over carries into the next frame. With a step of 0.02 and a delta of 0.05, two
    // steps run and 0.01 remains.
    _fixedAccumulator += _time.deltaTime;
    int steps = 0;
    while (_fixedAccumulator >= _time.fixedDeltaTime && _time.fixedDeltaTime > 0) {
        _fixedAccumulator -= _time.fixedDeltaTime;
        if (++steps > kMaxFixedStepsPerFrame) {
            // Reached when a ninth step would be due. The remaining time is dropped, so fixed time
            // falls behind scaled time for good and the next frame starts without a debt.
            _fixedAccumulator = 0;
            break;
        }
        _time.fixedTime += _time.fixedDeltaTime;
        RunPass(Component::kFixedStepHook, "OnFixedStep", [](Component& c) { c.OnFixedStep(); });
    }
}

void World::RunUpdates() {
    RunPass(Component::kUpdateHook, "OnUpdate", [](Component& c) { c.OnUpdate(); });
    // Timers and routines follow the updates of all components and precede the late updates, which
    // therefore see their results.
    _waits.Tick(_time);
}

void World::RunLateUpdates() {
    RunPass(Component::kLateUpdateHook, "OnLateUpdate", [](Component& c) { c.OnLateUpdate(); });
}

void World::RunPendingDestroys() {
    // Repeats because hooks may doom more while this runs. Each list is swapped out before it is
    // walked, so such additions land in an empty list and are handled in the next round.
    while (!_doomedObjects.empty() || !_doomedComponents.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(_doomedComponents);
        for (auto& ref : components) {
            if (Component* component = ref.Get())
                DestroyComponentNow(*component);
        }
        std::vector<Ref<Object>> objects;
        objects.swap(_doomedObjects);
        for (auto& ref : objects) {
            if (Object* object = ref.Get())
                DestroyNow(*object);
        }
    }
}

// The order matters: routines resumed here may still call Destroy, the destroys then empty
// handles, and only after that are dead entries dropped and memory freed. It must not be called
// from a hook, whose own component might be in the graveyard.
void World::EndFrame() {
    _waits.TickEndOfFrame(_time);
    RunPendingDestroys();
    std::erase_if(_components, [](const Listed& listed) { return !listed.ref; });
    _waits.Collect();
    std::vector<std::unique_ptr<Entity>> graveyard;
    // Swapped out first, so that anything buried while these entities are freed goes into a fresh
    // list and not the one being cleared.
    graveyard.swap(_graveyard);
    graveyard.clear();
}

void World::Step(double realDelta) {
    BeginFrame(realDelta);
    // Starts come before the passes because RunPass skips components that haven't started. One
    // created during an update therefore gets its first update in a later frame.
    RunStarts();
    RunFixedSteps();
    RunUpdates();
    RunLateUpdates();
    EndFrame();
}

// Application events ----------------------------------------------------

void World::ForEachCreated(const std::function<void(Component&)>& visit) {
    size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _components[i].ref.Get();
        if (component && component->IsActiveAndEnabled())
            visit(*component);
    }
}

void World::NotifyFocus(bool focused) {
    ForEachCreated([&](Component& c) { c.Hook("OnFocusChanged", [&] { c.OnFocusChanged(focused); }); });
}

void World::NotifyPause(bool paused) {
    ForEachCreated([&](Component& c) { c.Hook("OnPauseChanged", [&] { c.OnPauseChanged(paused); }); });
}

// Asks every active component, even after one has cancelled, and gives the answer afterwards. It
// shuts nothing down itself.
bool World::RequestQuit() {
    QuitRequest request;
    ForEachCreated([&](Component& c) { c.Hook("OnQuitRequested", [&] { c.OnQuitRequested(request); }); });
    return !request.IsCancelled();
}

// Unloads the newest scenes first and empties the persistent one last, so objects kept across
// loads outlive the others. A second call, such as the one from the destructor, finds no scenes
// and returns.
void World::Shutdown() {
    if (_scenes.empty())
        return;
    ++_tearingDown;
    while (_scenes.size() > 1)
        UnloadScene(*_scenes.back());
    Scene& persistent = *_scenes.front();
    DestroyRoots(persistent);
    _components.clear();
    _startQueue.clear();
    // Comes before the graveyard is cleared, so that local variables of stopped coroutines are
    // destroyed while the entities they may point to still have their memory.
    _waits.Collect();
    _graveyard.clear();
    _scenes.clear();
    _activeScene = nullptr;
    --_tearingDown;
}

}  // namespace nk
