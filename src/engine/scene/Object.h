#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Component;
class Scene;
class World;

/// A scene object: a named node of a scene's hierarchy with a pose, a tag, a
/// layer and an ordered list of components. It belongs to its parent, or to its
/// scene when it is a root; it is created and destroyed through the World.
///
/// Lifetime: once destroyed (World::Destroy at the frame's end, World::DestroyNow at
/// once) its Refs read as null and it leaves the hierarchy; its memory, and that of
/// its components, lasts until the end of the frame, so a handler still running on
/// it may finish.
class Object final : public Entity {
public:
    ~Object() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    /// Unique for the run and never 0.
    int InstanceId() const { return _instanceId; }

    World& GetWorld() const { return *_world; }
    Scene& GetScene() const { return *_scene; }

    // Activity. An object is active when it and all its ancestors are.
    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActive() const { return _activeInHierarchy; }
    /// Runs enable or disable hooks in the subtree whose activity changes. Components
    /// that have never been active get their creation hook on first activation.
    /// Deactivation stops the waits and routines of the subtree's components.
    void SetActive(bool active);
    /// True from World::Destroy until the object is gone.
    bool IsDoomed() const { return _doomed; }

    // Pose.
    const Pose& LocalPose() const { return _pose; }
    void SetLocalPose(const Pose& pose);
    Vec3 LocalPosition() const { return _pose.position; }
    void SetLocalPosition(Vec3 position);
    void SetLocalPosition(Vec2 position) { SetLocalPosition(Vec3(position, _pose.position.z)); }
    float LocalRotation() const { return _pose.rotation; }
    void SetLocalRotation(float degrees);
    Vec2 LocalScale() const { return _pose.scale; }
    void SetLocalScale(Vec2 scale);
    bool IsMirrored() const { return _pose.mirrored; }
    void SetMirrored(bool mirrored);
    /// World matrix (parent's world times the local pose).
    const Mat3& WorldMatrix() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    float WorldRotation() const;
    Vec2 WorldScale() const;
    Vec2 LocalToWorld(Vec2 point) const;
    Vec2 WorldToLocal(Vec2 point) const;

    // Hierarchy.
    Object* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    Object* Child(size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
    /// Moves the object under `parent` (null: a root of the parent's scene, or of its
    /// own scene), at the end of the new sibling list. With `keepWorldPose` the object
    /// stays where it is on screen.
    void SetParent(Object* parent, bool keepWorldPose = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(int(SiblingList().size()) - 1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsDescendantOf(const Object& ancestor) const;
    /// A descendant by a "/"-separated path of names, inactive ones included; null if none.
    Object* FindChild(std::string_view path) const;
    /// The first object named `name` in a depth-first walk of this subtree, itself included.
    Object* FindInSubtree(std::string_view name, bool includeInactive = true);
    /// The path of names from the scene root, "A/B/C".
    std::string Path() const;

    // Components, in the order they were added.
    size_t ComponentCount() const { return _components.size(); }
    Component* ComponentAt(size_t index) const {
        return index < _components.size() ? _components[index].get() : nullptr;
    }
    /// Adds a component of class T. Its creation hook runs at once if the object is
    /// active (else on first activation), then its enable hook; its start hook runs
    /// before its first update.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AddComponent(std::move(component), true);
        return raw;
    }
    /// Adds a component by its registered class name; null (and a logged error) if unknown.
    Component* AddComponent(std::string_view className);
    /// Adds a component made elsewhere. With `awaken` its hooks run as for AddComponent;
    /// without, they wait for World::Awaken (used while a file of objects is built).
    Component& AddComponent(std::unique_ptr<Component> component, bool awaken);

    /// The first component that is a T (subclasses count), destroyed-at-frame-end ones included.
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get()))
                return match;
        }
        return nullptr;
    }
    /// The first enabled component that is a T.
    template <typename T>
    T* GetEnabledComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get()))
                found.push_back(match);
        }
        return found;
    }
    /// Depth-first from this object, itself first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy)
            return nullptr;
        if (T* here = GetComponent<T>())
            return here;
        for (const auto& child : _children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    /// This object's, or the nearest ancestor's.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Object* at = this; at; at = at->_parent) {
            if (T* found = at->GetComponent<T>())
                return found;
        }
        return nullptr;
    }

private:
    friend class World;
    friend class Scene;
    friend class Component;

    Object(World& world, Scene& scene, std::string name, int instanceId);

    std::vector<std::unique_ptr<Object>>& SiblingList() const;
    /// The components as they are now, for walks during which hooks may change the list.
    std::vector<Ref<Component>> ComponentRefs() const;
    void SetScene(Scene& scene);
    void PropagateActivity(bool active);
    void MarkPoseChanged();
    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy)
            return;
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get()))
                found.push_back(match);
        }
        for (const auto& child : _children)
            child->CollectInChildren(found, includeInactive);
    }

    World* _world;
    Scene* _scene;
    Object* _parent = nullptr;
    std::string _name;
    std::string _tag;
    int _layer = 0;
    int _instanceId;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _doomed = false;
    bool _dying = false;
    Pose _pose;
    mutable Mat3 _worldMatrix{1};
    mutable bool _worldDirty = true;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<Object>> _children;
};

}  // namespace nk

#include "engine/scene/Component.h"

namespace nk {

template <typename T>
T* Object::GetEnabledComponent() const {
    for (const auto& component : _components) {
        if (!component->IsEnabled())
            continue;
        if (auto* match = dynamic_cast<T*>(component.get()))
            return match;
    }
    return nullptr;
}

}  // namespace nk
