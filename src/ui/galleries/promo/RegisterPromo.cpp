/*
 * Registers the promo carousel's types under string names; the alias keeps the pager instantiation
 * the same in the two entries that use it.
 */
#include "ui/galleries/promo/RegisterPromo.h"

#include "engine/scene/Registry.h"
#include "ui/galleries/promo/Lumenfold.h"

namespace nk {

void RegisterPromo() {
    using Pager = PagerMenu<LumenfoldData, LumenfoldContent, LumenfoldLinks>;
    Registry::Add<Pager, TMBaseMenu>("LumenfoldPager");
    Registry::Add<Lumenfold, Pager>("Lumenfold");
    Registry::Add<PageContent>("PageContent");
    Registry::Add<LumenfoldContent, PageContent>("LumenfoldContent");
}

}  // namespace nk
