/*
 * Registers the scrolling screens and the infinite list's parts under string names. HowToPlayMenu
 * and CustomersMenu add no members to ScrollingMenu but get names of their own.
 * ScrollingMenuInfinite is entered with BaseMenu as its base, so WhoIsWhoMenu does not belong to
 * the ScrollingMenu family.
 */
#include "ui/galleries/scrolling/RegisterScrollingMenus.h"

#include "engine/scene/Registry.h"
#include "ui/galleries/scrolling/CreditsMenu.h"
#include "ui/galleries/scrolling/ScrollingMenu.h"
#include "ui/galleries/scrolling/ScrollingMenuInfinite.h"
#include "ui/galleries/scrolling/ScrollingMenuInfiniteElement.h"
#include "ui/galleries/scrolling/WhoIsWhoMenu.h"

namespace nk {

void RegisterScrollingMenus() {
    Registry::Add<ScrollingMenu, BaseMenu>("ScrollingMenu");
    Registry::Add<HowToPlayMenu, ScrollingMenu>("HowToPlayMenu");
    Registry::Add<CustomersMenu, ScrollingMenu>("CustomersMenu");
    Registry::Add<CreditsMenu, ScrollingMenu>("CreditsMenu");
    Registry::Add<ScrollingMenuInfinite, BaseMenu>("ScrollingMenuInfinite");
    Registry::Add<WhoIsWhoMenu, ScrollingMenuInfinite>("WhoIsWhoMenu");
    Registry::Add<ScrollingMenuInfiniteElement>("ScrollingMenuInfiniteElement");
    Registry::Add<ScrollingMenuInfiniteDrag>("ScrollingMenuInfiniteDrag");
}

}  // namespace nk
