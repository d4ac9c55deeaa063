/*
 * Registers RigView under its class name and binds the text property "view" to SetView, so clips
 * can turn a rig.
 */
#include "actors/rig/RegisterRig.h"

#include "actors/rig/RigView.h"

#include "engine/motion/PropertyBinding.h"
#include "engine/scene/Registry.h"

namespace nk {

void RegisterRig() {
    Registry::Add<RigView>("RigView");
    PropertyBindings::BindText<RigView>("view",
                                        [](RigView& rig, const std::string& view) { rig.SetView(view); });
}

}  // namespace nk
