/*
 * Registers the how-to-play pager, its page and dot types under string names; the pager's template
 * instantiation goes in before HowToPlay, which names it as base.
 */
#include "ui/galleries/pages/RegisterPagers.h"

#include "engine/scene/Registry.h"
#include "ui/galleries/pages/HowToPlay.h"

namespace nk {

void RegisterPagers() {
    Registry::Add<PagerMenu<HowToPlayData, HowToPlayContent, HowToPlayLinks>, TMBaseMenu>("HowToPlayPager");
    Registry::Add<HowToPlay, PagerMenu<HowToPlayData, HowToPlayContent, HowToPlayLinks>>("HowToPlay");
    Registry::Add<PageContent>("PageContent");
    Registry::Add<HowToPlayContent, PageContent>("HowToPlayContent");
    Registry::Add<PageDots>("PageDots");
}

}  // namespace nk
