/*
 * Defines Scene's constructor, destructor and bounds-checked root lookup where Object is complete,
 * as destroying the owned roots requires.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Object.h"

namespace nk {

Scene::Scene(World& world, std::string name, bool persistent)
    : _world(&world), _name(std::move(name)), _persistent(persistent) {}

Scene::~Scene() = default;

Object* Scene::Root(size_t index) const {
    return index < _roots.size() ? _roots[index].get() : nullptr;
}

}  // namespace nk
