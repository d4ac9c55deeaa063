/*
 * Tells what one level leaves alive once the next one runs, by comparing three walks over the
 * world's objects. Mark takes the first snapshot, Remember subtracts it from a second, and
 * Survivors looks up the result in a third, so they have to be called in that order. The snapshots
 * hold handles as sorted numbers rather than pointers, so objects may be destroyed between the
 * calls. Survivors also reads state that no comparison of objects would show.
 */
#include "Leftovers.h"

#include "framework/sound/SoundManager.h"
#include "level/patience/Satisfaction.h"
#include "level/venues/BrawlManager.h"

#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace nk::drive {
namespace {

// The slot fills the upper 32 bits and the generation the lower ones, so slot 2 with generation 5
// becomes 0x200000005.
uint64_t Key(Handle handle) {
    return uint64_t(handle.slot) << 32 | handle.generation;
}

/// Every object of every scene, inactive ones included.
std::vector<const Object*> AllObjects(const World& world) {
    std::vector<const Object*> found;
    std::function<void(const Object&)> visit = [&](const Object& object) {
        found.push_back(&object);
        for (size_t i = 0; i < object.ChildCount(); ++i)
            visit(*object.Child(i));
    };
    for (const Scene* scene : world.Scenes()) {
        for (size_t i = 0; i < scene->RootCount(); ++i)
            visit(*scene->Root(i));
    }
    return found;
}

std::vector<uint64_t> SortedKeys(const std::vector<const Object*>& objects) {
    std::vector<uint64_t> keys;
    for (const Object* object : objects)
        keys.push_back(Key(object->GetHandle()));
    // Contains searches by halves and needs this order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool Contains(const std::vector<uint64_t>& keys, const Object& object) {
    return std::binary_search(keys.begin(), keys.end(), Key(object.GetHandle()));
}

std::string PathOf(const Object& object) {
    std::string path = object.Name();
    for (const Object* at = object.Parent(); at; at = at->Parent())
        path = at->Name() + "/" + path;
    return object.GetScene().Name() + ":" + path;
}

}  // namespace

void Leftovers::Mark(const World& world) {
    _marked = SortedKeys(AllObjects(world));
    // Objects remembered against an older mark would mix two levels, so until the next Remember no
    // object is reported.
    _remembered.clear();
}

void Leftovers::Remember(const World& world) {
    std::vector<const Object*> made;
    for (const Object* object : AllObjects(world)) {
        if (!Contains(_marked, *object))
            made.push_back(object);
    }
    // Replaces an earlier result instead of adding to it; an object made after this call goes
    // unreported.
    _remembered = SortedKeys(made);
}

std::vector<std::string> Leftovers::Survivors(const World& world) const {
    std::vector<std::string> found;
    for (const Object* object : AllObjects(world)) {
        if (!Contains(_remembered, *object))
            continue;
        // A survivor whose parent survives too is named once, by its topmost survivor. The
        // sound manager's pool of sources grows when a level plays many sounds at once and
        // serves every level after it.
        const Object* parent = object->Parent();
        if (parent && parent->GetComponent<SoundManager>())
            continue;
        if (!parent || !Contains(_remembered, *parent))
            found.push_back("object " + PathOf(*object));
    }
    // The comparison is exact: a level has to put back 1 itself, not a value near it.
    if (Satisfaction::globalSatisfactionSpeedModifier != 1)
        found.push_back(
            fmt::format("the patience drain factor is {}", Satisfaction::globalSatisfactionSpeedModifier));
    // What a shake leaves on the screen is the camera's effect, whoever set it.
    for (const Camera* camera : world.FindAll<Camera>()) {
        if (ScreenEffect effect = camera->Effect(); effect.enabled)
            found.push_back(fmt::format("the camera {} shakes ({}, zoom {})", camera->GetObject().Name(),
                                        effect.value, effect.zoom));
    }
    if (BrawlManager::Instance)
        found.push_back("a brawl manager");
    return found;
}

}  // namespace nk::drive
