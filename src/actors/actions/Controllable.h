#pragma once

#include "actors/actions/ActionData.h"

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Character;
class Usable;
class World;

template <typename T>
class Schema;

/// The queue of requests of a character that takes orders: the heroine, and a helper once
/// it serves. Each click on a station appends an element; the head's action is created on
/// the character and runs, and its completion drops the head and starts the next one.
/// Pending elements are previewed on the tray by their visual ids, and a tap on a preview
/// cancels the requests behind it.
///
/// Any error while starting an element empties the queue and removes the character's
/// actions, logging lines that begin "PANIC START: " and "PANIC LOG: ".
class Controllable : public Component {
public:
    static void Describe(Schema<Controllable>& schema);

    struct ActionChainElement {
        Ref<Usable> targetUsable;
        /// The data of the action to create; the action copies it.
        ActionData actionData;
        /// The tray preview id: icon id, ":" and a number; "" when the element previews nothing.
        std::string actionId;
        /// Set once the element's action has been created; a running head is never
        /// cancelled from the tray, and only a started head is dropped by a completion.
        bool started = false;
        /// Tells elements apart across changes made while one is being started.
        uint64_t serial = 0;
    };

    /// Raised with the station and the data of every element added.
    using ActionChainEvHandler = Event<Usable*, const ActionData&>;
    static inline ActionChainEvHandler OnActionChainAddEv;

    /// Appends a request (see InsertToChain).
    void AddtoChain(Usable* targetUsable, const ActionData& aData);
    /// Inserts a request at `index` (clamped to the chain): gives it its visual id, makes
    /// the station blink, raises OnActionChainAddEv, refreshes the tray and, when it is
    /// the only element, starts it.
    void InsertToChain(int index, Usable* targetUsable, const ActionData& aData);
    /// Starts the head unless it is started already or the character is walking (a
    /// helper starts at once). A head whose action cannot be created is dropped and the
    /// next one tried. Errors run the recovery.
    void UpdateChain();
    /// Drops the head when it was started, then UpdateChain. Every completing action of
    /// the character calls it.
    void RemoveFromChain();
    /// Drops every waiting element whose visual id equals `actionId`; "" drops nothing and
    /// the running head stays. Stations left without a request stop blinking.
    void RemoveAction(std::string_view actionId);
    /// Drops the elements behind the head that target `usable`, up to the first element
    /// for another station (the requests a refused action makes pointless).
    void RemoveFollowingForUsable(const Usable* usable);
    /// Drops every element for `usable` but the first (a station worked once needs one
    /// request, not several).
    void KeepFirstForUsable(const Usable* usable);
    bool HasActionForUsable(const Usable* usable) const;
    /// Whether any character's chain in `world` holds a request for `usable`.
    static bool AnyHasActionForUsable(const World& world, const Usable* usable);
    /// A tap on a tray slot showing `itemId` (the id read before the tray redraws itself).
    void OnSlotClick(const std::string& itemId);

    const std::vector<ActionChainElement>& ActionChain() const { return _actionChain; }
    std::vector<ActionChainElement>& EditActionChain() { return _actionChain; }
    bool IsEmpty() const { return _actionChain.empty(); }
    Character* GetCharacter() const;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void StartHead();
    void Recover(const std::string& error);
    void RefreshTray();
    /// Stops the blink of each station of `removed` that no element still targets.
    void UnblinkUnqueued(const std::vector<ActionChainElement>& removed);

    std::vector<ActionChainElement> _actionChain;
    Ref<Character> _character;
    uint64_t _nextSerial = 0;
    int _updating = 0;
};

}  // namespace nk
