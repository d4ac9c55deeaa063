/*
 * Ends the idle action when work is queued or its time runs out, and turns a character into a
 * helper. The idle action listens to a static event shared by all chains, so it must unsubscribe
 * when destroyed.
 */
#include "actors/characters/ActionIdle.h"

#include "actors/actions/Controllable.h"
#include "actors/characters/Character.h"
#include "level/patience/Satisfaction.h"

#include "engine/scene/World.h"

#include <algorithm>

namespace nk {

void ActionIdle::OnStart() {
    Controllable::OnActionChainAddEv.Subscribe(this, &ActionIdle::OnAddAction);
}

void ActionIdle::OnAddAction(Usable*, const ActionData& actionData) {
    // An element with this action's own id must not end it, and the doomed test keeps further
    // elements from destroying it twice.
    if (actionData.id == aData.id || IsDoomed())
        return;
    if (auto* chain = GetComponent<Controllable>()) {
        auto& elements = chain->EditActionChain();
        auto previewing =
            std::find_if(elements.begin(), elements.end(),
                         [&](const Controllable::ActionChainElement& e) { return e.actionId == aData.id; });
        if (previewing != elements.end())
            elements.erase(previewing);
    }
    GetWorld().Destroy(*this);
}

void ActionIdle::OnTimeout() {
    GetWorld().Destroy(*this);
}

void ActionIdle::OnDestroy() {
    Action::OnDestroy();
    Controllable::OnActionChainAddEv.Unsubscribe(this, &ActionIdle::OnAddAction);
}

void ActionHelper::Fire() {
    Action::Fire();
    Object& object = GetObject();
    // An existing chain is kept with its requests.
    if (!object.GetComponent<Controllable>())
        object.AddComponent<Controllable>();
    // Under this tag a chain starts its head even during a walk, and the character's idle timer
    // runs.
    object.SetTag("Helper");
    if (Character* character = GetCharacter())
        character->characterType = Character::CharacterType::playable;
    // Without patience the character's mood no longer changes through UpdateMood.
    if (auto* patience = object.GetComponent<Satisfaction>())
        GetWorld().Destroy(*patience);
    Complete();
}

}  // namespace nk
