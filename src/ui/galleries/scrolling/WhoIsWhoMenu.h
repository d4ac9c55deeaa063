#pragma once

#include "ui/galleries/scrolling/ScrollingMenuInfinite.h"

namespace nk {

/// The cast gallery: a carousel of the cast's photos, each with its card. It leaves
/// with its scene rather than a fade: the back action (also Escape) asks the loading
/// overlay to unload the scene "WhoIsWho" once black and sends the machine
/// "OnComplete". While the overlay is up, or while a screen is changing, a back
/// request does nothing.
class WhoIsWhoMenu final : public ScrollingMenuInfinite {
public:
    static constexpr const char* kScene = "WhoIsWho";

    void OnComplete() override;
    void BackButtonHandler() override { OnComplete(); }
};

}  // namespace nk
