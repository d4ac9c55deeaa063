#pragma once

#include "engine/render/Sprite.h"
#include "ui/bubbles/SatisfactionMetter.h"

namespace nk {

/// The heart meter of a tavern table's order bubble. Besides showing the patience like
/// any meter, it marks the hearts at or below which the seated customer starts a brawl
/// by drawing them with a second heart picture.
class SatisfactionMeterTavern : public SatisfactionMetter {
public:
    SpriteRef _defaultImage;
    SpriteRef _alternateImage;

    /// The first `count` hearts show the alternate picture, the others the default one.
    /// Collects the active heart images of the meter first when it has none yet.
    void SetAlternateImages(int count);

    static void Describe(Schema<SatisfactionMeterTavern>& schema);
};

}  // namespace nk
