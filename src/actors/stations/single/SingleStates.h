#pragma once

#include "actors/stations/UsableState.h"

#include "engine/scene/Handle.h"

#include <string>

namespace nk {

/// A station that holds one single item (the id of its SlotItem). A click, when the
/// heroine's tray has room, switches the station's collider off so the item is asked for
/// once; when she takes the item the station's object goes away. It comes back when she
/// drops that item from her tray: its child "Item" is hidden until the item's icon has
/// flown back from the tray, and the collider is on again. A request that leaves the chain
/// without the item taken (refused on a full tray, cancelled from the tray) switches the
/// collider back on too.
class StatePickOnce : public UsableState {
public:
    static constexpr const char* kItemChild = "Item";

    void PickItem() override;
    void MouseUpHandler() override;
    /// The tray lost an item by the player's tap; only this station's item counts.
    void OnItemRemove(int itemsCount, const std::string& itemId);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void EnableCollider(bool enabled);
    std::string ItemId() const;

    bool _clickPending = false;
    /// The heroine carries this station's item.
    bool _taken = false;
};

/// A station a customer works at: while this state lasts the station shows its "closed"
/// look, after it the "open" one (children of `<station>/Sprites/Normal`, or of
/// `/Sprites/Upgraded` once its UpgradableLinker is bought). A customer whose action
/// times out here frees its places before the state moves on with "OnTimeout"; a
/// completion sends "OnService". Missing looks are left alone.
class StateWorkAndRelease : public StateWorking {
public:
    Ref<Object> closededState;
    Ref<Object> openedState;

    void OnActionTimeout(Action* action) override;

protected:
    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace nk
