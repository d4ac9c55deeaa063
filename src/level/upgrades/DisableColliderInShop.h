#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace nk {

class Collider2D;
class EventTable;

template <typename T>
class Schema;

/// Keeps its object unclickable in the shop: it disables the object's collider when it
/// starts and enables it again at the next timeline start, then removes itself.
class DisableColliderInShop : public Component {
public:
    static void Describe(Schema<DisableColliderInShop>& schema);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnTimelineStart(Component* sender, const EventTable& args);

    Ref<Collider2D> _myCollider;
};

}  // namespace nk
