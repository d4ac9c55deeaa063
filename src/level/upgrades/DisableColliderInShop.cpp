/*
 * Holds the object's collider off between the component's start and the level's timeline event.
 * OnStart keeps the handle that the event handler later uses to switch the collider back on.
 */
#include "level/upgrades/DisableColliderInShop.h"

#include "actors/actions/EventTable.h"
#include "engine/input/Collider2D.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "level/core/TMLevel.h"

namespace nk {

void DisableColliderInShop::Describe(Schema<DisableColliderInShop>& /*schema*/) {}

void DisableColliderInShop::OnStart() {
    _myCollider = Ref<Collider2D>(GetComponent<Collider2D>());
    if (Collider2D* collider = _myCollider.Get())
        collider->SetEnabled(false);
    TMLevel::OnTimelineStart.Subscribe(this, &DisableColliderInShop::OnTimelineStart);
}

void DisableColliderInShop::OnTimelineStart(Component* /*sender*/, const EventTable& /*args*/) {
    if (Collider2D* collider = _myCollider.Get())
        collider->SetEnabled(true);
    TMLevel::OnTimelineStart.UnsubscribeAll(this);
    GetWorld().Destroy(*this);
}

void DisableColliderInShop::OnDestroy() {
    // Covers an object destroyed before the timeline starts, when the handler has not yet dropped
    // the subscription.
    TMLevel::OnTimelineStart.UnsubscribeAll(this);
}

}  // namespace nk
