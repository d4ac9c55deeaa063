#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace nk::ovlfbutton {

/// The button to the maker's family application. It launches the application when the
/// system can, and otherwise asks the maker's SDK for a promotion of its choosing in its
/// place. This desktop can't launch an application by its package name, so the button
/// always asks for the promotion.
class OVLFButton : public Component {
public:
    /// The family application's package name.
    static constexpr const char* kPackage = "com.orvanta.tqa";
    /// The level the promotion is asked for: the end of a won bonus level 50_50.
    static constexpr uint32_t kPromotionChapter = 50;
    static constexpr uint32_t kPromotionNumber = 50;

    /// The button: launches the application, or asks for one promotion when that fails.
    /// What the SDK answers is ignored; a missing SDK raises its error to the caller.
    void OpenOVLFApp();
    /// Launches the family application; false when it isn't there or can't be launched,
    /// which on this desktop is always.
    static bool TryOpenOVLFApp();

    static void Describe(Schema<OVLFButton>& schema);
};

}  // namespace nk::ovlfbutton
