/*
 * Hands Action, ActionManager and Controllable to the scene registry, each under a text equal to
 * its class name.
 */
#include "actors/actions/RegisterActions.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/actions/Controllable.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterActions() {
    Registry::Add<Action>("Action");
    Registry::Add<ActionManager>("ActionManager");
    Registry::Add<Controllable>("Controllable");
}

}  // namespace nk
