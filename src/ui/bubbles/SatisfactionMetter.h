#pragma once

#include "ui/bubbles/Bubble.h"

#include <vector>

namespace nk {

class Satisfaction;
class UiImage;

/// The heart meter of a waiting customer: up to five hearts, one per 20 points of
/// patience, the last one blinking while it is only half full. A station's order
/// bubble carries a fixed one that is rebound to each customer; customers without
/// such a station get their own, which follows them (or their speech bubble).
class SatisfactionMetter : public BubbleSpeechPrefab {
public:
    static constexpr const char* kTemplate = "Prefabs/Satisfaction/SatisfactionMetter";
    /// Offsets of a free meter from its customer, in world units and in canvas pixels.
    static constexpr float kSideOffset = 62.5f;
    static constexpr float kBubbleSideOffset = -125;
    static constexpr float kBubbleGap = 20;

    /// The hearts, in child order; collected at start when empty.
    std::vector<Ref<UiImage>> images;
    Ref<Satisfaction> satisfaction;
    /// A station's meter keeps its place and outlives its customer.
    bool isFixed = false;

    /// Shows or hides the meter's object and switches the component on or off with it.
    void SetIsEnabled(bool enabled);
    /// Shows ceil(halves / 2) hearts; an odd count blinks the last one.
    void UpdateImages(int halves);
    /// Whether heart `index` is lit for `halves` half hearts.
    static bool HeartLit(int index, int halves);

    static void Describe(Schema<SatisfactionMetter>& schema);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Follow();

    float _cycle = 0.5f;
    float _cycleCounter = 0;
    float _canvasScale = 0;
};

}  // namespace nk
