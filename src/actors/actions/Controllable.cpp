/*
 * Runs a character's requests one at a time, in queue order. An insertion previews the request,
 * makes its station blink and starts it if it is alone; a completed action calls RemoveFromChain,
 * which drops the started head and starts the next. OnUpdate picks up a head that had to wait for
 * a walk to end. Cancelling methods copy elements out, erase them and only then call
 * UnblinkUnqueued, because a blink stops only when no remaining element targets the station. An
 * exception while a head is started empties the queue and destroys the character's actions.
 */
#include "actors/actions/Controllable.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/actions/ActionVisualiserHelper.h"
#include "actors/characters/Character.h"
#include "actors/stations/Usable.h"
#include "level/products/InventorySlot.h"
#include "level/products/ItemActionVisualisationManager.h"

#include "engine/base/Log.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <cxxabi.h>
#include <algorithm>
#include <exception>
#include <memory>
#include <typeinfo>

namespace nk {
namespace {

constexpr const char* kHelperTag = "Helper";

std::string Demangled(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer is released with free. If
    // demangling fails, the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? readable.get() : name;
}

/// The error's kind and message, as the recovery log shows them.
std::string ErrorText(const std::exception_ptr& error) {
    try {
        // Rethrowing is the way to get at the type behind an exception_ptr; anything not derived
        // from std::exception ends in the catch-all.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Demangled(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

void Controllable::Describe(Schema<Controllable>& /*schema*/) {}

Character* Controllable::GetCharacter() const {
    // Falls back to a component lookup while the reference is unset or its character is gone.
    if (Character* cached = _character.Get())
        return cached;
    return GetComponent<Character>();
}

void Controllable::OnStart() {
    _character = GetComponent<Character>();
    Character* character = _character.Get();
    // The type is read once, when the component starts; OnSlotClick tests it again at each tap.
    if (character && character->characterType == Character::CharacterType::playable)
        InventorySlot::OnClickEv.Subscribe(
            this, [this](InventorySlot*, const std::string& itemId) { OnSlotClick(itemId); });
}

void Controllable::OnDestroy() {
    // The subscribed lambda captures this component, so it must not stay subscribed after the
    // component is gone.
    InventorySlot::OnClickEv.UnsubscribeAll(this);
}

void Controllable::OnUpdate() {
    // A head queued while the character walked starts once she stands still with nothing
    // to do: the walk may have belonged to no action (after a recovery or a cancel).
    if (_actionChain.empty() || _actionChain.front().started)
        return;
    Character* character = GetCharacter();
    if (character && character->IsMoving())
        return;
    // An enabled action means the character is busy, and its completion will move the chain on.
    if (!GetObject().GetEnabledComponent<Action>())
        UpdateChain();
}

void Controllable::AddtoChain(Usable* targetUsable, const ActionData& aData) {
    InsertToChain(int(_actionChain.size()), targetUsable, aData);
}

void Controllable::InsertToChain(int index, Usable* targetUsable, const ActionData& aData) {
    ActionChainElement element;
    // The id is computed before the insertion because the rules treat the last element as the
    // request before this one.
    element.actionId = ActionVisualiserHelper::VisualiseActionChainElement(*this, targetUsable, aData);
    if (targetUsable)
        targetUsable->Blink(true);
    element.targetUsable = targetUsable;
    element.actionData = aData;
    element.serial = ++_nextSerial;
    // Nothing goes in front of the running head.
    int first = !_actionChain.empty() && _actionChain.front().started ? 1 : 0;
    // With a running head, index 0 becomes 1; in a chain of three, index 9 becomes 3. The lower
    // bound is 1 only when the chain is not empty, so it never exceeds the upper one.
    index = std::clamp(index, first, int(_actionChain.size()));
    _actionChain.insert(_actionChain.begin() + index, std::move(element));
    // Raised once the element is in place. Listeners may edit the chain, as ActionIdle does, so
    // its size is read only afterwards.
    OnActionChainAddEv.Raise(targetUsable, aData);
    RefreshTray();
    if (_actionChain.size() == 1)
        UpdateChain();
}

void Controllable::UpdateChain() {
    // No exception leaves this method; each one ends in Recover.
    try {
        RefreshTray();
        StartHead();
    } catch (...) {
        Recover(ErrorText(std::current_exception()));
    }
}

void Controllable::StartHead() {
    // Each pass either returns or drops a head whose action could not be made, and only a drop
    // leads to another pass.
    while (!_actionChain.empty()) {
        ActionChainElement& head = _actionChain.front();
        if (head.started)
            return;
        Character* character = GetCharacter();
        // The head stays unstarted during a walk, and OnUpdate tries again later. An object tagged
        // as helper does not wait.
        if (character && character->IsMoving() && GetObject().Tag() != kHelperTag)
            return;
        // Marked before the action is made: should it complete inside CreateAction,
        // RemoveFromChain must find a started head to drop.
        head.started = true;
        // These copies are needed because CreateAction may change the chain, which would leave the
        // reference to the head dangling. The serial finds the element again wherever it has
        // moved.
        uint64_t serial = head.serial;
        Ref<Usable> station = head.targetUsable;
        ActionData data = head.actionData;
        ActionManager* manager = ActionManager::Instance();
        if (manager && manager->CreateAction(data, &GetObject(), station.Get()))
            return;
        // The action could not be made: drop the request rather than block the queue.
        auto failed =
            std::find_if(_actionChain.begin(), _actionChain.end(),
                         [&](const ActionChainElement& element) { return element.serial == serial; });
        // The element has already been taken out during creation, so nothing is left to drop.
        if (failed == _actionChain.end())
            return;
        std::vector<ActionChainElement> removed{*failed};
        _actionChain.erase(failed);
        UnblinkUnqueued(removed);
        RefreshTray();
    }
}

void Controllable::RemoveFromChain() {
    // A waiting head stays, so the end of an action that did not come from the chain does not cost
    // the player a request.
    if (!_actionChain.empty() && _actionChain.front().started)
        _actionChain.erase(_actionChain.begin());
    UpdateChain();
}

void Controllable::RemoveAction(std::string_view actionId) {
    if (actionId.empty())
        return;
    std::vector<ActionChainElement> removed;
    // The index moves on only when nothing was erased, since an erase shifts the next element into
    // the same place.
    for (size_t i = 0; i < _actionChain.size();) {
        const ActionChainElement& element = _actionChain[i];
        bool runningHead = i == 0 && element.started;
        if (!runningHead && element.actionId == actionId) {
            removed.push_back(element);
            _actionChain.erase(_actionChain.begin() + long(i));
        } else {
            ++i;
        }
    }
    UnblinkUnqueued(removed);
    RefreshTray();
}

// Works only when the head itself targets the usable. A chain of stations A, A, A, B, A becomes A,
// B, A: the last request stays because B ends the run.
void Controllable::RemoveFollowingForUsable(const Usable* usable) {
    if (!usable || _actionChain.size() < 2 || _actionChain.front().targetUsable.Get() != usable)
        return;
    auto end =
        std::find_if(_actionChain.begin() + 1, _actionChain.end(),
                     [&](const ActionChainElement& element) { return element.targetUsable.Get() != usable; });
    std::vector<ActionChainElement> removed(_actionChain.begin() + 1, end);
    _actionChain.erase(_actionChain.begin() + 1, end);
    UnblinkUnqueued(removed);
}

void Controllable::KeepFirstForUsable(const Usable* usable) {
    bool first = true;
    std::vector<ActionChainElement> removed;
    // The predicate keeps state between elements: the first match clears the flag and survives,
    // later matches are dropped. Stations A, B, A, A become A, B, and a running head for the
    // usable is kept as its first request.
    std::erase_if(_actionChain, [&](const ActionChainElement& element) {
        if (element.targetUsable.Get() != usable)
            return false;
        bool drop = !first;
        first = false;
        if (drop)
            removed.push_back(element);
        return drop;
    });
    UnblinkUnqueued(removed);
}

// The running head counts as well as the waiting elements.
bool Controllable::HasActionForUsable(const Usable* usable) const {
    return std::any_of(_actionChain.begin(), _actionChain.end(), [&](const ActionChainElement& element) {
        return element.targetUsable.Get() == usable;
    });
}

bool Controllable::AnyHasActionForUsable(const World& world, const Usable* usable) {
    for (Controllable* chain : world.FindAll<Controllable>()) {
        if (chain->HasActionForUsable(usable))
            return true;
    }
    return false;
}

void Controllable::OnSlotClick(const std::string& itemId) {
    Character* character = GetCharacter();
    if (character && character->characterType == Character::CharacterType::playable)
        RemoveAction(itemId);
}

void Controllable::Recover(const std::string& error) {
    Log::Error("PANIC START: {}", error);
    Log::Error("PANIC LOG: Removing actions from player");
    // The actions are collected first because destroying them changes the component list. They are
    // held as references so that one destroyed along with another reads as null and is skipped.
    std::vector<Ref<Action>> actions;
    for (Action* action : GetObject().GetComponents<Action>())
        actions.emplace_back(action);
    for (const Ref<Action>& ref : actions) {
        Action* action = ref.Get();
        if (!action)
            continue;
        Usable* station = action->GetActionUsable();
        Log::Error("PANIC LOG: aData.id '{}' usable: '{}", action->aData.id,
                   station ? station->GetObject().Name() : std::string("Null"));
        GetWorld().DestroyNow(*action);
    }
    Log::Error("PANIC LOG: Chain state");
    for (const ActionChainElement& element : _actionChain) {
        if (Usable* station = element.targetUsable.Get())
            Log::Error("PANIC LOG: Chain usable {}", station->GetObject().Name());
        else
            Log::Error("PANIC LOG: Chain usable Null, id {}", element.actionId);
    }
    // The chain must be empty before the blinks are stopped, or its own elements would keep the
    // stations blinking. The explicit clear is needed because a moved-from vector has no
    // guaranteed content.
    std::vector<ActionChainElement> removed = std::move(_actionChain);
    _actionChain.clear();
    UnblinkUnqueued(removed);
    RefreshTray();
}

void Controllable::RefreshTray() {
    if (ItemActionVisualisationManager* tray = ItemActionVisualisationManager::Instance())
        tray->Refresh();
}

// Call this after the elements have left the chain. A station shared by several removed elements
// may be told to stop more than once.
void Controllable::UnblinkUnqueued(const std::vector<ActionChainElement>& removed) {
    for (const ActionChainElement& element : removed) {
        Usable* station = element.targetUsable.Get();
        if (station && !HasActionForUsable(station))
            station->Blink(false);
    }
}

}  // namespace nk
