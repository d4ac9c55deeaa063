#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace nk::ovlfbutton {

/// The button to the maker's family application. It launches the application through the
/// platform's launcher when it is installed, and otherwise asks the maker's SDK for a
/// promotion of its choosing in its place.
class OVLFButton : public Component {
public:
    /// The family application's package name.
    static constexpr const char* kPackage = "com.orvanta.tqa";
    /// The level the promotion is asked for: the end of a won bonus level 50_50.
    static constexpr uint32_t kPromotionChapter = 50;
    static constexpr uint32_t kPromotionNumber = 50;

    /// The button: launches the application, or asks for one promotion when that fails.
    /// What the SDK answers is ignored; its failures are logged.
    void OpenOVLFApp();
    /// Launches the family application; false when it isn't installed or can't be
    /// launched (a launcher's failure is logged).
    static bool TryOpenOVLFApp();

    static void Describe(Schema<OVLFButton>& schema);
};

}  // namespace nk::ovlfbutton
