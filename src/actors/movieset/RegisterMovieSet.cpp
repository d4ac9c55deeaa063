/*
 * Makes the movie set's classes known to the engine registry under string names. Station and
 * action registrations run first, then the controller, the set states and the helper and prop
 * classes, with derived classes naming their base as the second template argument.
 */
#include "actors/movieset/RegisterMovieSet.h"

#include "actors/movieset/MovieSetHelper.h"
#include "actors/movieset/MovieSetStates.h"
#include "actors/movieset/actions/RegisterMovieSetActions.h"
#include "actors/stations/RegisterStations.h"
#include "level/movieset/MovieSetController.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterMovieSet() {
    RegisterStations();
    RegisterMovieSetActions();
    Registry::Add<MovieSetController>("MovieSetController");
    Registry::Add<StateBreak, UsableState>("StateBreak");
    Registry::Add<StateSetRequireActors, UsableState>("StateSetRequireActors");
    Registry::Add<StateRequireSetUp, UsableState>("StateRequireSetUp");
    Registry::Add<StatePlayingScene, StateWorking>("StatePlayingScene");
    Registry::Add<MovieSetHelperUsable, Usable>("MovieSetHelperUsable");
    Registry::Add<StateMovieSetHelper, UsableState>("StateMovieSetHelper");
    // ActionEmpty is registered inside RegisterMovieSetActions, so that call has to come before
    // this line, just as this line comes before the class derived from it.
    Registry::Add<ActionUseSceneObject, ActionEmpty>("ActionUseSceneObject");
    Registry::Add<ActionUseSceneObjectAndTalk, ActionUseSceneObject>("ActionUseSceneObjectAndTalk");
}

}  // namespace nk
