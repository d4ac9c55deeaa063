/*
 * Builds each carousel page from its index and the link record at the same index in `Games`, fills
 * a slot with it and opens the link of the page in view. The link is made once, together with the
 * page, so the download button only reads a finished string.
 */
#include "ui/galleries/promo/Lumenfold.h"

#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/widgets/Text.h"
#include "services/links/OVLinkGenerator.h"

namespace nk {

LumenfoldData LumenfoldData::Make(const World& world, int index, const OVLinkData* game) {
    LumenfoldData page{PageData::Make(world, index, kSpriteFolder, kTextKey)};
    page.link = game ? OVLinkGenerator(*game).ToString() : std::string();
    page.header = page.TextOf(kHeaderKey);
    page.subHeader = page.TextOf(kSubHeaderKey);
    return page;
}

void LumenfoldContent::Describe(Schema<LumenfoldContent>& schema) {
    schema.Field("_header", &LumenfoldContent::_header).Field("_subHeader", &LumenfoldContent::_subHeader);
}

void LumenfoldContent::Bind(const LumenfoldData* page) {
    // Null leaves the stored page and the shown texts as they were; it does not clear the slot.
    if (!page)
        return;
    _data = *page;
    ShowPage(*page);
    if (Text* header = _header.Get())
        header->SetText(page->header);
    if (Text* subHeader = _subHeader.Get())
        subHeader->SetText(page->subHeader);
}

void Lumenfold::Describe(Schema<Lumenfold>& schema) {
    schema.Field("Games", &Lumenfold::Games);
    schema.Handler("DownloadGame", &Lumenfold::DownloadGame);
}

LumenfoldData Lumenfold::MakePage(int index) {
    const OVLinkData* game = nullptr;
    // With two records, index 2 fails 2 < 2: the page is still built, with its picture and texts,
    // but its link is empty and DownloadGame does nothing on it.
    if (index >= 0 && size_t(index) < Games.size()) {
        game = &Games[size_t(index)];
    } else {
        Log::Error("The carousel '{}' has no link record for page {} ({} given for {} pages)",
                   GetObject().Name(), index, Games.size(), _count + 1);
    }
    return LumenfoldData::Make(GetWorld(), index, game);
}

void Lumenfold::DownloadGame() {
    const std::optional<LumenfoldData>& page = CurrentPage();
    if (!page || page->link.empty())
        return;
    OVLinkData::Follow(*this, page->link);
}

}  // namespace nk
