/*
 * Builds the how-to-play pages on the shared pager's data and slots, and lights the dot of the
 * page shown.
 */
#include "ui/galleries/pages/HowToPlay.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace nk {

HowToPlayData HowToPlayData::Make(const World& world, int index) {
    return {PageData::Make(world, index, kSpriteFolder, kTextKey)};
}

void HowToPlayContent::Bind(const HowToPlayData* page) {
    if (!page)
        return;
    // Keeps its own copy, so Data() does not depend on the caller's page.
    _data = *page;
    ShowPage(*page);
}

void PageDots::Describe(Schema<PageDots>& schema) {
    schema.Field("_lit", &PageDots::_lit);
    schema.Handler("Light", &PageDots::Light);
}

void PageDots::Light(int index) {
    // An index outside the list matches no mark, so every one is hidden.
    for (size_t i = 0; i < _lit.size(); ++i) {
        if (Object* mark = _lit[i].Get())
            mark->SetActive(int(i) == index);
    }
}

}  // namespace nk
