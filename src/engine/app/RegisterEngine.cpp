/*
 * Runs the registration functions of the render, motion, widget and input parts in that order,
 * keeping no state itself.
 */
#include "engine/app/RegisterEngine.h"

#include "engine/input/RegisterInput.h"
#include "engine/motion/RegisterMotion.h"
#include "engine/render/RenderSystem.h"
#include "engine/widgets/RegisterWidgets.h"

namespace nk {

void RegisterEngineClasses() {
    RegisterRenderClasses();
    RegisterMotion();
    RegisterWidgets();
    RegisterInput();
}

}  // namespace nk
