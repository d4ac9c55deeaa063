/*
 * Switches heart pictures by index, working on the image list inherited from the base meter.
 */
#include "level/patience/SatisfactionMeterTavern.h"

#include "engine/scene/Registry.h"
#include "engine/widgets/Image.h"

namespace nk {

void SatisfactionMeterTavern::Describe(Schema<SatisfactionMeterTavern>& schema) {
    schema.Field("_defaultImage", &SatisfactionMeterTavern::_defaultImage)
        .Field("_alternateImage", &SatisfactionMeterTavern::_alternateImage);
}

void SatisfactionMeterTavern::SetAlternateImages(int count) {
    if (images.empty()) {
        for (UiImage* heart : GetObject().GetComponentsInChildren<UiImage>(false))
            images.emplace_back(heart);
    }
    for (size_t i = 0; i < images.size(); ++i) {
        if (UiImage* heart = images[i].Get())
            heart->SetSprite(int(i) < count ? _alternateImage : _defaultImage);
    }
}

}  // namespace nk
