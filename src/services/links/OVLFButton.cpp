#include "services/links/OVLFButton.h"

#include "services/sdk/Promotion.h"

namespace nk::ovlfbutton {

void OVLFButton::Describe(Schema<OVLFButton>& schema) {
    schema.Handler("OpenOVLFApp", &OVLFButton::OpenOVLFApp);
}

bool OVLFButton::TryOpenOVLFApp() {
    // Desktop systems keep no launch entries by package name: the application counts as
    // not installed.
    return false;
}

void OVLFButton::OpenOVLFApp() {
    if (TryOpenOVLFApp())
        return;
    using ovsdk::Level;
    using ovsdk::PromotionEvent;
    ovsdk::Promotion::enforce(PromotionEvent::LevelEndWon(
        Level(kPromotionChapter, kPromotionNumber, ovsdk::LevelType::kLevelBonus)));
}

}  // namespace nk::ovlfbutton
