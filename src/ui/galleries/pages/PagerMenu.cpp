/*
 * Loads, shows and releases what the pager's pages have in common. PageNumber turns the zero-based
 * index into the number used for both picture path and text key, which keeps the two in step.
 */
#include "ui/galleries/pages/PagerMenu.h"

#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"

#include <fmt/format.h>

namespace nk {

std::string PageNumber(int index) {
    return fmt::format("{:02d}", index + 1);
}

SpriteLibrary* PagerSprites(const World& world) {
    RenderAssets* assets = world.GetService<RenderAssets>();
    return assets ? &assets->Sprites() : nullptr;
}

SpriteRef LoadPageSprite(const World& world, const std::string& path) {
    SpriteLibrary* sprites = PagerSprites(world);
    return sprites ? sprites->TryGet(path) : nullptr;
}

PageData PageData::Make(const World& world, int index, const char* spriteFolder, const char* textKey) {
    PageData page{.id = index, .sprite = LoadPageSprite(world, spriteFolder + PageNumber(index))};
    // TextOf takes the number from id, so id must already be set: index 0 asks for `textKey` +
    // "01".
    page.text = page.TextOf(textKey);
    return page;
}

std::string PageData::TextOf(const char* key) const {
    return LangManager::Translated(key + PageNumber(id));
}

void PageData::Dispose(const World& world) const {
    // A page without a picture, or a world without a sprite library, has nothing to release.
    if (SpriteLibrary* sprites = PagerSprites(world); sprites && sprite)
        sprites->Unload(sprite->name);
}

void PageContent::Describe(Schema<PageContent>& schema) {
    schema.Field("_image", &PageContent::_image).Field("_text", &PageContent::_text);
}

void PageContent::ShowPage(const PageData& page) {
    // A null sprite is passed on too, so a missing picture replaces the previous page's.
    if (UiImage* image = _image.Get())
        image->SetSprite(page.sprite);
    if (Text* text = _text.Get())
        text->SetText(page.text);
}

}  // namespace nk
