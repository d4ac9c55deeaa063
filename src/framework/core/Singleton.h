#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <string>

namespace nk {

/// The base of a component that exists once per class: `class Foo : public Singleton<Foo>`.
/// `Instance()` hands out the live one, taking it from the loaded scenes or making a new
/// object for it on first use. An instance that sits at the root of its scene is kept
/// across scene loads; one placed under another object lives and dies with its scene.
///
/// After an instance is destroyed the next `Instance()` makes a new one (levels rely on
/// that), except while the world tears down scenes or quits: then it gives null and
/// creates nothing, so destroy hooks may call it safely.
template <typename T>
class Singleton : public Component {
public:
    /// The live instance: the cached one, else the first T on an active object of the
    /// current world (returned without calling Init), else a new root object named after
    /// T's registered class name carrying a new T, on which Init runs once. Null when
    /// there is no current world, or during tear-down when none is alive.
    static T* Instance() {
        if (T* live = InstanceIfAny())
            return live;
        World* world = World::Current();
        if (!world || world->IsTearingDown())
            return nullptr;
        Object& object = world->CreateObject(std::string(Registry::NameOf(typeid(T))));
        T* created = object.AddComponent<T>();
        _instance = Ref<T>(created);
        created->Init();
        return _instance.Get();
    }

    /// The live instance if one exists, found as Instance() finds it; never creates one.
    /// Meant for destroy hooks and other code that must not bring a manager back.
    static T* InstanceIfAny() {
        if (T* cached = _instance.Get(); cached && !IsLeaving(*cached))
            return cached;
        _instance.Reset();
        World* world = World::Current();
        if (!world)
            return nullptr;
        T* found = nullptr;
        world->Walk([&](Object& object) {
            for (T* candidate : object.template GetComponents<T>()) {
                if (!IsLeaving(*candidate)) {
                    found = candidate;
                    return false;
                }
            }
            return true;
        });
        _instance = Ref<T>(found);
        return found;
    }

    /// Same as InstanceIfAny().
    static T* Find() { return InstanceIfAny(); }

    /// Loads the manager's data. Empty here; Instance() calls it once on a new instance,
    /// managers may call it again and make repeated runs harmless.
    virtual void Init() {}

protected:
    Singleton() = default;

    /// Keeps a root object across scene loads. Overrides call this first.
    void OnCreate() override {
        Object& object = GetObject();
        if (!object.Parent() && !object.GetWorld().IsTearingDown())
            object.GetWorld().KeepAcrossLoads(object);
        if (!_instance.Get())
            _instance = Ref<T>(static_cast<T*>(this));
    }

private:
    /// Destroyed, or due to be at the frame's end with its object or an ancestor.
    static bool IsLeaving(const Component& component) {
        if (component.IsDoomed())
            return true;
        for (const Object* at = &component.GetObject(); at; at = at->Parent()) {
            if (at->IsDoomed())
                return true;
        }
        return false;
    }

    static inline Ref<T> _instance;
};

}  // namespace nk
