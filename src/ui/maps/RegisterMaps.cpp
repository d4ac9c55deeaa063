/*
 * Registers the title, map and level-picker components by name, most of them together with their
 * base class, and binds the float property "groupAlpha" to a canvas group's alpha. Motion can then
 * read and write that alpha by name, without knowing the component's type.
 */
#include "ui/maps/RegisterMaps.h"

#include "engine/motion/PropertyBinding.h"
#include "engine/widgets/Canvas.h"

#include "ui/maps/LevelButton.h"
#include "ui/maps/LevelMenu.h"
#include "ui/maps/MainMenu.h"
#include "ui/maps/NelkaLevelMenu.h"
#include "ui/maps/Selector.h"

namespace nk {

void RegisterMaps() {
    Registry::Add<LevelButton>("LevelButton");
    Registry::Add<LevelMenu, TMBaseMenu>("LevelMenu");
    Registry::Add<NelkaLevelMenu, LevelMenu>("NelkaLevelMenu");
    Registry::Add<TavernLevelMenu, TMBaseMenu>("TavernLevelMenu");
    Registry::Add<Selector, BaseMenu>("Selector");
    Registry::Add<MainMenu, TMBaseMenu>("MainMenu");
    // The title and map faces fade by their canvas groups.
    PropertyBindings::BindFloat<CanvasGroup>(
        "groupAlpha", [](CanvasGroup& group) { return group.alpha; },
        [](CanvasGroup& group, float alpha) { group.alpha = alpha; });
}

}  // namespace nk
