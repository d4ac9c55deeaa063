#include "ui/menus/RegisterMenus.h"

#include "framework/language/LangMenu.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/BaseUIManager.h"
#include "ui/menus/TMUIManager.h"

namespace nk {

void RegisterMenus() {
    Registry::Add<BaseMenu>("BaseMenu");
    Registry::Add<TMBaseMenu, BaseMenu>("TMBaseMenu");
    Registry::Add<MenuSceneLinker>("MenuSceneLinker");
    Registry::Add<BaseUIManager>("BaseUIManager");
    Registry::Add<TMUIManager, BaseUIManager>("TMUIManager");
    Registry::Add<LangMenu, BaseMenu>("LangMenu");
}

}  // namespace nk
