#include "ui/galleries/pages/HowToPlay.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"

namespace nk {

HowToPlayData HowToPlayData::Make(const World& world, int index) {
    const std::string number = PageNumber(index);
    const std::string key = kTextKey + number;
    const LangManager* language = LangManager::InstanceIfAny();
    return {.id = index,
            .sprite = LoadPageSprite(world, kSpriteFolder + number),
            .text = language ? (*language)[key] : "!" + key};
}

void HowToPlayData::Dispose(const World& world) const {
    if (SpriteLibrary* sprites = PagerSprites(world); sprites && sprite)
        sprites->Unload(sprite->name);
}

void HowToPlayContent::Describe(Schema<HowToPlayContent>& schema) {
    schema.Field("_image", &HowToPlayContent::_image).Field("_text", &HowToPlayContent::_text);
}

void HowToPlayContent::Bind(const HowToPlayData* page) {
    if (!page)
        return;
    _data = *page;
    if (UiImage* image = _image.Get())
        image->SetSprite(page->sprite);
    if (Text* text = _text.Get())
        text->SetText(page->text);
}

void PageDots::Describe(Schema<PageDots>& schema) {
    schema.Field("_lit", &PageDots::_lit);
    schema.Handler("Light", &PageDots::Light);
}

void PageDots::Light(int index) {
    for (size_t i = 0; i < _lit.size(); ++i) {
        if (Object* mark = _lit[i].Get())
            mark->SetActive(int(i) == index);
    }
}

}  // namespace nk
