/*
 * Registers three window types by name with their base classes; LevelInfo is added before
 * NelkaLevelInfo, which derives from it.
 */
#include "ui/menus/results/RegisterResults.h"

#include "ui/menus/results/LevelComplete.h"
#include "ui/menus/results/LevelInfo.h"

namespace nk {

void RegisterResults() {
    Registry::Add<LevelInfo, TMBaseMenu>("LevelInfo");
    Registry::Add<NelkaLevelInfo, LevelInfo>("NelkaLevelInfo");
    Registry::Add<LevelComplete, TMBaseMenu>("LevelComplete");
}

}  // namespace nk
