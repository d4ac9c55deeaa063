/*
 * Enters three component types in the registry under fixed names, with BaseMenu given as the base
 * of both screens.
 */
#include "ui/menus/intro/RegisterIntro.h"

#include "engine/scene/Registry.h"
#include "ui/menus/intro/Intro.h"
#include "ui/menus/intro/IntroEvents.h"
#include "ui/menus/intro/Splash.h"

namespace nk {

void RegisterIntro() {
    Registry::Add<Splash, BaseMenu>("Splash");
    Registry::Add<Intro, BaseMenu>("Intro");
    Registry::Add<IntroEvents>("IntroEvents");
}

}  // namespace nk
