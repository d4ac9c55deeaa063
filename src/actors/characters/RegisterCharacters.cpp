/*
 * Enters the character components in the Registry under the text names that lookups such as
 * ClassNames::IsA use. A second template argument names the registered base.
 */
#include "actors/characters/RegisterCharacters.h"

#include "actors/characters/ActionIdle.h"
#include "actors/characters/Character.h"
#include "actors/characters/CharacterLeader.h"
#include "actors/characters/Companions.h"
#include "actors/characters/Movement.h"
#include "actors/characters/nodes/Node.h"
#include "actors/characters/paths/PathRoom.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterCharacters() {
    // The string is the lookup key, so renaming the C++ class alone leaves lookups by name
    // working, while changing the string breaks them.
    Registry::Add<Character>("Character");
    Registry::Add<CharacterMouseEvent>("CharacterMouseEvent");
    Registry::Add<CharacterLeader>("CharacterLeader");
    Registry::Add<Node>("Node");
    Registry::Add<NodeFollower, Node>("NodeFollower");
    Registry::Add<NodeQueue, Node>("NodeQueue");
    // The bases form a chain: NodeUsable derives from NodeQueue, which derives from Node.
    Registry::Add<NodeUsable, NodeQueue>("NodeUsable");
    Registry::Add<NodeBrawl, NodeQueue>("NodeBrawl");
    Registry::Add<NodeQueueTheater, NodeQueue>("NodeQueueTheater");
    Registry::Add<NodeListener>("NodeListener");
    Registry::Add<PathRoom>("PathRoom");
    Registry::Add<PathSeeker>("PathSeeker");
    Registry::Add<Movement>("Movement");
    Registry::Add<ActionIdle, Action>("ActionIdle");
    Registry::Add<ActionHelper, Action>("ActionHelper");
    Registry::Add<TMOrder>("TMOrder");
    Registry::Add<Entertainer>("Entertainer");
    Registry::Add<Togglable>("Togglable");
    Registry::Add<TriggerToggle>("TriggerToggle");
    Registry::Add<UpgradableColider>("UpgradableColider");
}

}  // namespace nk
