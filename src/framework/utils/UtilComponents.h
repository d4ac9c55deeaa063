#pragma once

#include "engine/base/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <vector>

namespace nk {

/// A point of interest on an object: its world position moved by `offset`. Hint
/// arrows point above it.
class Pivot : public Component {
public:
    static void Describe(Schema<Pivot>& schema) { schema.Field("offset", &Pivot::offset); }

    Vec3 Position() const { return GetObject().WorldPosition() + offset; }

    Vec3 offset{0, 0, 0};
};

/// Names the object that holds the station meant when this one is clicked or hinted.
class TargetObject : public Component {
public:
    static void Describe(Schema<TargetObject>& schema) { schema.Field("target", &TargetObject::target); }

    Ref<Object> target;
};

/// What a destroyed station switched off and on, so that it can be undone.
class DestroyedObjects : public Component {
public:
    static void Describe(Schema<DestroyedObjects>& schema) {
        schema.Field("disabledSRs", &DestroyedObjects::disabledSRs)
            .Field("disabledGOs", &DestroyedObjects::disabledGOs)
            .Field("enabledSRs", &DestroyedObjects::enabledSRs)
            .Field("enabledGOs", &DestroyedObjects::enabledGOs);
    }

    std::vector<Ref<SpriteRenderer>> disabledSRs;
    std::vector<Ref<Object>> disabledGOs;
    std::vector<Ref<SpriteRenderer>> enabledSRs;
    std::vector<Ref<Object>> enabledGOs;
};

/// A marker some scenes carry; it does nothing.
class TrackMouseMovement : public Component {};

}  // namespace nk
