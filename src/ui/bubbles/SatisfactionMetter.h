#pragma once

#include "ui/bubbles/Bubble.h"

#include <vector>

namespace nk {

class Satisfaction;
class UiImage;

/// The heart meter of a waiting customer: up to five hearts, one per 20 points of
/// patience, the last one blinking while it is only half full. A station's order
/// bubble carries a fixed one that is rebound to each customer; customers without
/// such a station get their own, centred over their head (or over their speech
/// bubble), which follows them through the level camera.
class SatisfactionMetter : public BubbleSpeechPrefab {
public:
    static constexpr const char* kTemplate = "Prefabs/Satisfaction/SatisfactionMetter";
    /// Canvas pixels between a free meter and what it sits on: the customer's head, or
    /// the top of the customer's speech bubble.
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
};

}  // namespace nk
