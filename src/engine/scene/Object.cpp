/*
 * Keeps the tree of scene objects, in which each object owns its children and components, and a
 * scene's list owns the roots. Pose setters mark a subtree as changed, and WorldMatrix rebuilds
 * the cached matrices on demand. SetActive and SetParent work out whether the object is now active
 * in the hierarchy and leave a change to PropagateActivity, which runs the component hooks. Hooks
 * may alter the tree, so state is tested again around them.
 */
#include "engine/scene/Object.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <cmath>

namespace nk {

Object::Object(World& world, Scene& scene, std::string name, int instanceId)
    : _world(&world), _scene(&scene), _name(std::move(name)), _instanceId(instanceId) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    // Under an inactive parent only the object's own flag changes: `now` stays false and no hook
    // runs until the parent is activated.
    bool parentActive = !_parent || _parent->_activeInHierarchy;
    bool now = active && parentActive;
    if (now != _activeInHierarchy)
        PropagateActivity(now);
}

void Object::PropagateActivity(bool active) {
    // Collect first: hooks may add, move or remove objects while we go.
    std::vector<Ref<Object>> affected;
    auto collect = [&](auto& self, Object& object) -> void {
        // When activating, an object switched off by its own flag is skipped with its whole
        // subtree, which stays inactive.
        if (object._activeInHierarchy == active || (active && !object._activeSelf))
            return;
        affected.emplace_back(object);
        for (auto& child : object._children)
            self(self, *child);
    };
    collect(collect, *this);
    // All flags are set before the first hook runs, so a hook sees the whole subtree in its new
    // state.
    for (auto& ref : affected) {
        if (Object* object = ref.Get())
            object->_activeInHierarchy = active;
    }
    for (auto& ref : affected) {
        Object* object = ref.Get();
        if (!object)
            continue;
        for (auto& componentRef : object->ComponentRefs()) {
            Component* component = componentRef.Get();
            if (!component)
                continue;
            if (active) {
                // The flag is read again before each hook because an earlier one may have
                // deactivated the object. Creation runs once per component and before its first
                // enabling.
                if (object->_activeInHierarchy && !component->_created)
                    component->RunCreate();
                if (object->_activeInHierarchy && component->IsEnabled())
                    component->RunEnable();
            } else {
                component->RunDisable();
                _world->Waits().StopOwner(component->GetHandle());
            }
        }
    }
}

Component* Object::AddComponent(std::string_view className) {
    std::unique_ptr<Component> component = Registry::Create(className);
    if (!component)
        return nullptr;
    return &AddComponent(std::move(component), true);
}

Component& Object::AddComponent(std::unique_ptr<Component> component, bool awaken) {
    Component& added = *component;
    added._object = this;
    _components.push_back(std::move(component));
    // The component has its object and its place in the list before this call and before any hook
    // can use them.
    _world->Register(added);
    if (!awaken || !_activeInHierarchy)
        return added;
    added.RunCreate();
    // The creation hook may have destroyed or disabled the component, or deactivated the object,
    // so all three are checked afresh.
    if (added.IsAlive() && added.IsEnabled() && _activeInHierarchy)
        added.RunEnable();
    return added;
}

std::vector<Ref<Component>> Object::ComponentRefs() const {
    std::vector<Ref<Component>> refs;
    refs.reserve(_components.size());
    for (auto& component : _components)
        refs.emplace_back(component.get());
    return refs;
}

// Pose ------------------------------------------------------------------

void Object::MarkPoseChanged() {
    // A marked object's descendants are taken to be marked already, so the walk stops here.
    // WorldMatrix supports this by refreshing the parent before the child.
    if (_worldDirty)
        return;
    _worldDirty = true;
    for (auto& child : _children)
        child->MarkPoseChanged();
}

void Object::SetLocalPose(const Pose& pose) {
    _pose = pose;
    // Clearing the mark first keeps MarkPoseChanged from returning at once, so the walk reaches
    // the children. The other setters do the same.
    _worldDirty = false;
    MarkPoseChanged();
}

void Object::SetLocalPosition(Vec3 position) {
    _pose.position = position;
    _worldDirty = false;
    MarkPoseChanged();
}

void Object::SetLocalRotation(float degrees) {
    _pose.rotation = degrees;
    _worldDirty = false;
    MarkPoseChanged();
}

void Object::SetLocalScale(Vec2 scale) {
    _pose.scale = scale;
    _worldDirty = false;
    MarkPoseChanged();
}

void Object::SetMirrored(bool mirrored) {
    _pose.mirrored = mirrored;
    _worldDirty = false;
    MarkPoseChanged();
}

const Mat3& Object::WorldMatrix() const {
    if (_worldDirty) {
        _worldMatrix = _parent ? _parent->WorldMatrix() * _pose.Matrix() : _pose.Matrix();
        _worldDirty = false;
    }
    return _worldMatrix;
}

Vec3 Object::WorldPosition() const {
    const Mat3& m = WorldMatrix();
    // Depth is not part of the 2D matrix: it is the plain sum of z up the parents, untouched by
    // rotation or scale.
    float z = _pose.position.z;
    for (Object* at = _parent; at; at = at->_parent)
        z += at->_pose.position.z;
    return {m[2].x, m[2].y, z};
}

void Object::SetWorldPosition(Vec3 position) {
    Vec2 local = _parent ? _parent->WorldToLocal(Vec2(position)) : Vec2(position);
    float parentZ = _parent ? _parent->WorldPosition().z : 0;
    SetLocalPosition(Vec3(local, position.z - parentZ));
}

// Degrees are added without wrapping, so 350 under a parent at 20 gives 370.
float Object::WorldRotation() const {
    float rotation = 0;
    for (const Object* at = this; at; at = at->_parent)
        rotation += at->_pose.rotation;
    return rotation;
}

// These are the lengths of the matrix columns, so they are never negative, even for a mirrored
// object.
Vec2 Object::WorldScale() const {
    const Mat3& m = WorldMatrix();
    return {glm::length(Vec2(m[0])), glm::length(Vec2(m[1]))};
}

Vec2 Object::LocalToWorld(Vec2 point) const {
    return Vec2(WorldMatrix() * Vec3(point, 1));
}

Vec2 Object::WorldToLocal(Vec2 point) const {
    return Vec2(glm::inverse(WorldMatrix()) * Vec3(point, 1));
}

// Hierarchy -------------------------------------------------------------

std::vector<std::unique_ptr<Object>>& Object::SiblingList() const {
    return _parent ? _parent->_children : _scene->_roots;
}

int Object::SiblingIndex() const {
    auto& siblings = SiblingList();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this)
            return int(i);
    }
    return -1;
}

void Object::SetSiblingIndex(int index) {
    auto& siblings = SiblingList();
    int from = SiblingIndex();
    if (from < 0 || siblings.empty())
        return;
    // The index is the final position, clamped to the list: in A B C D, moving A to 2 gives B C A
    // D, and 99 would put it last.
    int to = std::clamp(index, 0, int(siblings.size()) - 1);
    if (from == to)
        return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

void Object::SetScene(Scene& scene) {
    _scene = &scene;
    for (auto& child : _children)
        child->SetScene(scene);
}

void Object::SetParent(Object* parent, bool keepWorldPose) {
    if (parent == _parent)
        return;
    // Moving an object under itself or its own descendant would make a cycle, so the request is
    // ignored.
    if (parent && (parent == this || parent->IsDescendantOf(*this)))
        return;
    // The world pose has to be read now, while the old parent chain is still in place.
    Vec3 worldPosition = WorldPosition();
    float worldRotation = WorldRotation();
    Vec2 worldScale = WorldScale();

    std::unique_ptr<Object> self = _world->Detach(*this);
    _parent = parent;
    if (parent) {
        SetScene(*parent->_scene);
        parent->_children.push_back(std::move(self));
    } else {
        // Without a parent the object becomes a root of the scene it already belongs to.
        _scene->_roots.push_back(std::move(self));
    }

    if (keepWorldPose) {
        Pose pose = _pose;
        Vec2 parentScale = parent ? parent->WorldScale() : Vec2(1);
        // World rotation 90 under a parent at 30 gives local 60, and world scale 6 under a parent
        // scale of 2 gives 3.
        pose.rotation = worldRotation - (parent ? parent->WorldRotation() : 0);
        pose.scale = {SafeDivide(worldScale.x, parentScale.x, 1), SafeDivide(worldScale.y, parentScale.y, 1)};
        _pose = pose;
        // This goes through the new `_parent`, and also marks the subtree as changed after the
        // rotation and scale are stored.
        SetWorldPosition(worldPosition);
    } else {
        _worldDirty = false;
        MarkPoseChanged();
    }

    // Activity comes last, so hooks find the object in its new list with its final pose.
    bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    if (now != _activeInHierarchy)
        PropagateActivity(now);
}

bool Object::IsDescendantOf(const Object& ancestor) const {
    for (const Object* at = _parent; at; at = at->_parent) {
        if (at == &ancestor)
            return true;
    }
    return false;
}

// Each step takes the first child of that name and never tries a later namesake, so "A/B" fails if
// only a second A has a B. An empty path gives null, not this object.
Object* Object::FindChild(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Object* next = nullptr;
        for (auto& child : at->_children) {
            if (child->_name == name) {
                next = child.get();
                break;
            }
        }
        at = next;
    }
    return const_cast<Object*>(at == this ? nullptr : at);
}

// Depth first, starting with this object itself. An inactive object ends the search of its branch
// unless inactive ones are included.
Object* Object::FindInSubtree(std::string_view name, bool includeInactive) {
    if (!includeInactive && !_activeInHierarchy)
        return nullptr;
    if (_name == name)
        return this;
    for (auto& child : _children) {
        if (Object* found = child->FindInSubtree(name, includeInactive))
            return found;
    }
    return nullptr;
}

// The path begins with the root's own name, whereas FindChild expects names from the first child
// down: for "A/B/C", A finds C by "B/C".
std::string Object::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

}  // namespace nk
