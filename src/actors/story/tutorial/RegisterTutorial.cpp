/*
 * Adds the tutorial component and its timeline actions to the registry, with the action base
 * brought in first.
 */
#include "actors/story/tutorial/RegisterTutorial.h"

#include "actors/actions/RegisterActions.h"
#include "actors/story/tutorial/TutorialActions.h"
#include "level/tutorial/Tutorial.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterTutorial() {
    RegisterActions();
    // Tutorial is added without a base type, unlike the actions after it.
    Registry::Add<Tutorial>("Tutorial");
    Registry::Add<ActionTutorialStart, Action>("ActionTutorialStart");
    Registry::Add<ActionTutorialForceClick, Action>("ActionTutorialForceClick");
    Registry::Add<ActionTutorialEnd, Action>("ActionTutorialEnd");
    Registry::Add<ActionForceStock, Action>("ActionForceStock");
}

}  // namespace nk
