/*
 * Adds the story actions to the registry, pairing each class with its base type and the text name
 * it is registered under.
 */
#include "actors/story/RegisterStory.h"

#include "actors/actions/RegisterActions.h"
#include "actors/story/ActionFade.h"
#include "actors/story/ActionStory.h"
#include "actors/story/ActionStoryBackground.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterStory() {
    // Bases go in before the types that name them: this call brings Action, and ActionStory
    // follows ahead of the entries built on it, so a new entry goes after its own base.
    RegisterActions();
    Registry::Add<ActionStory, Action>("ActionStory");
    Registry::Add<ActionLeaveStory, ActionStory>("ActionLeaveStory");
    Registry::Add<ActionCamera, ActionStory>("ActionCamera");
    Registry::Add<ActionGhost, ActionStory>("ActionGhost");
    Registry::Add<ActionRetrospect, ActionStory>("ActionRetrospect");
    Registry::Add<ActionMergedAnimation, ActionStory>("ActionMergedAnimation");
    Registry::Add<ActionFakeMouse, ActionStory>("ActionFakeMouse");
    Registry::Add<ActionStoryBackground, Action>("ActionStoryBackground");
    Registry::Add<ActionChangeLocation, ActionStory>("ActionChangeLocation");
    Registry::Add<ActionFade, Action>("ActionFade");
    Registry::Add<ActionFadeHud, Action>("ActionFadeHud");
    Registry::Add<ActionSplash, Action>("ActionSplash");
}

}  // namespace nk
