#pragma once

#include "ui/menus/BaseMenu.h"

namespace nk {

/// The language choice screen. It shows at once; its language buttons take a press
/// again each time it has fully shown. A change of language closes it one frame
/// later, and once hidden it sends the menu machine "OnComplete".
class LangMenu final : public BaseMenu {
public:
    void OnMenuStart() override;
    /// Lets the language buttons take a press again.
    void OnShowComplete() override;
    /// Sends the menu machine "OnComplete".
    void OnHideComplete() override;
    /// Hides the screen at once, one frame later; once only until the next start.
    void OnExitButton() override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// Closes the screen when it is the one showing; a change made elsewhere leaves a
    /// hidden screen alone.
    void OnLanguageChanged();

    /// Closing since the last start: further changes or exits don't close it again.
    bool _closing = false;
};

}  // namespace nk
