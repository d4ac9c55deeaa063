#pragma once

#include "engine/scene/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace nk {

class Object;
class World;

/// A loaded scene: a named list of root objects. The World owns scenes; one of them,
/// the persistent scene, holds the objects that outlive scene changes.
class Scene final : public Entity {
public:
    ~Scene() override;

    const std::string& Name() const { return _name; }
    World& GetWorld() const { return *_world; }
    size_t RootCount() const { return _roots.size(); }
    Object* Root(size_t index) const;
    /// Scaled game time when the scene finished loading.
    double LoadedAt() const { return _loadedAt; }
    /// True while its objects are being destroyed by an unload.
    bool IsUnloading() const { return _unloading; }
    bool IsPersistent() const { return _persistent; }

private:
    friend class World;
    friend class Object;

    Scene(World& world, std::string name, bool persistent);

    World* _world;
    std::string _name;
    bool _persistent;
    bool _unloading = false;
    double _loadedAt = 0;
    std::vector<std::unique_ptr<Object>> _roots;
};

}  // namespace nk
