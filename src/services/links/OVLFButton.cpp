/*
 * Tries the platform's launcher first and falls back to one promotion request. TryOpenOVLFApp
 * reports a missing world, a missing launcher and a thrown failure alike as false, so OpenOVLFApp
 * has a single condition to test.
 */
#include "services/links/OVLFButton.h"

#include "engine/app/Platform.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "services/sdk/Promotion.h"

namespace nk::ovlfbutton {

void OVLFButton::Describe(Schema<OVLFButton>& schema) {
    schema.Handler("OpenOVLFApp", &OVLFButton::OpenOVLFApp);
}

bool OVLFButton::TryOpenOVLFApp() {
    // Being static, this has no component to ask and uses the current world.
    World* world = World::Current();
    AppLauncher* launcher = world ? world->GetService<AppLauncher>() : nullptr;
    if (!launcher)
        return false;
    try {
        return launcher->Launch(kPackage);
    } catch (const std::exception& error) {
        Log::Warning("Launching {} failed: {}", kPackage, error.what());
        return false;
    }
}

void OVLFButton::OpenOVLFApp() {
    if (TryOpenOVLFApp())
        return;
    using ovsdk::Level;
    using ovsdk::PromotionEvent;
    PromotionEvent promotion = PromotionEvent::LevelEndWon(
        Level(kPromotionChapter, kPromotionNumber, ovsdk::LevelType::kLevelBonus));
    ovsdk::Promotion::EnforceOrLog(promotion, "the family application's promotion");
}

}  // namespace nk::ovlfbutton
