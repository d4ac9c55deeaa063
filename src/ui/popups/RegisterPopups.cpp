/*
 * Adds the panels, the hub and the announcement frame to the component registry under their class
 * names, BasePopUp ahead of the three panels that name it as base.
 */
#include "ui/popups/RegisterPopups.h"

#include "ui/popups/BasePopUp.h"
#include "ui/popups/PopUp.h"
#include "ui/popups/PopupFrame.h"

namespace nk {

void RegisterPopups() {
    Registry::Add<BasePopUp>("BasePopUp");
    Registry::Add<TextPopUp, BasePopUp>("TextPopUp");
    Registry::Add<IntroPopUp, BasePopUp>("IntroPopUp");
    Registry::Add<StreamingPopUp, BasePopUp>("StreamingPopUp");
    Registry::Add<PopUp>("PopUp");
    Registry::Add<PopupFrame>("PopupFrame");
}

}  // namespace nk
