/*
 * Enters the hint and tutorial components in the engine's Registry, each under a string equal to
 * its C++ class name.
 */
#include "level/hints/RegisterHints.h"

#include "level/hints/HintArrow.h"
#include "level/hints/TMHintManager.h"
#include "level/tutorial/TMButtonPopUp.h"
#include "level/tutorial/TMInGameTutorialManager.h"
#include "level/tutorial/TMInGameTutorialPopUp.h"
#include "level/tutorial/TMShopTutorialPopUp.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterHints() {
    Registry::Add<TMHintManager>("TMHintManager");
    Registry::Add<HintArrow>("HintArrow");
    Registry::Add<TMInGameTutorialManager>("TMInGameTutorialManager");
    Registry::Add<TMInGameTutorialPopUp>("TMInGameTutorialPopUp");
    // These two pop-ups name TMInGameTutorialPopUp as their second type argument and follow its
    // own registration.
    Registry::Add<TMShopTutorialPopUp, TMInGameTutorialPopUp>("TMShopTutorialPopUp");
    Registry::Add<TMButtonPopUp, TMInGameTutorialPopUp>("TMButtonPopUp");
}

}  // namespace nk
