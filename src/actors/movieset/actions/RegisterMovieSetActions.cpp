/*
 * Adds the movie-set action classes to the registry in one pass. RegisterService runs first
 * because it supplies classes that these derive from, such as ActionRequireItem.
 */
#include "actors/movieset/actions/RegisterMovieSetActions.h"

#include "actors/movieset/actions/ActorActions.h"
#include "actors/movieset/actions/DirectorActions.h"
#include "actors/movieset/actions/StudioActions.h"
#include "actors/service/RegisterService.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterMovieSetActions() {
    RegisterService();
    // Base classes precede their subclasses: ActionEmpty comes before ActionDirectorQuote and
    // ActionDirect, and ActionWait before ActionDirectorWait. A new action belongs after the class
    // given as its second template argument, and that argument should match the base in its
    // declaration.
    Registry::Add<ActionEmpty, Action>("ActionEmpty");
    Registry::Add<ActionWait, Action>("ActionWait");
    Registry::Add<ActionDirectorWait, ActionWait>("ActionDirectorWait");
    Registry::Add<ActionDirector, ActionRequireItem>("ActionDirector");
    Registry::Add<ActionDirectorQuote, ActionEmpty>("ActionDirectorQuote");
    Registry::Add<ActionDirectorCash, Action>("ActionDirectorCash");
    Registry::Add<ActionDirect, ActionEmpty>("ActionDirect");
    Registry::Add<ActionAct, Action>("ActionAct");
    Registry::Add<ActionActorRequireItem, ActionRequireItem>("ActionActorRequireItem");
    Registry::Add<ActionMakeUpArtist, Action>("ActionMakeUpArtist");
    Registry::Add<ActionLeaveAfter, Action>("ActionLeaveAfter");
    Registry::Add<ActionRequirePhoto, Action>("ActionRequirePhoto");
    Registry::Add<ActionTakePhoto, Action>("ActionTakePhoto");
    Registry::Add<ActionEnableMovieSet, Action>("ActionEnableMovieSet");
    Registry::Add<ActionDisableMovieSet, Action>("ActionDisableMovieSet");
}

}  // namespace nk
