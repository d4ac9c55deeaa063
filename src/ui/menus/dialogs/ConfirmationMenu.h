#pragma once

#include "ui/menus/BaseMenu.h"

#include <string>
#include <vector>

namespace nk {

class Button;
class Object;
class Text;

/// The yes or no question any screen may ask. The asking screen fills it with
/// Confirm, then sends the menu machine the event that leads to the state
/// "ConfirmationMenu". Either answer sends the machine "OnBackTo" followed by the
/// asking screen's object name, hides the window and then calls the asker's
/// OnYesButton or OnNoButton. Escape answers No once the screens are calm.
class ConfirmationMenu final : public BaseMenu {
public:
    static constexpr const char* kStateName = "ConfirmationMenu";
    static constexpr const char* kBackToPrefix = "OnBackTo";

    Ref<Text> title;
    Ref<Text> question;
    Ref<Button> yesBtn;
    Ref<Button> noBtn;

    /// Fills the window from the texts "confirm_" + id + "Header" and "confirm_" + id +
    /// "Description", the latter with "{0}", "{1}"... replaced by `parameters`, and
    /// remembers `sender` as the screen the answer goes to. Does not open the window.
    /// A missing text shows as "!" and its key.
    void Confirm(const std::string& id, BaseMenu* sender, const std::vector<std::string>& parameters);
    /// The same with texts given as they are; an empty `titleText` keeps the title.
    void ConfirmText(const std::string& titleText, const std::string& questionText, BaseMenu* sender);

    /// The answers, bound to the two buttons. Only the first answer after the window
    /// opened counts: a second click while it closes is ignored.
    void YesButtonHandler();
    void NoButtonHandler();

    /// The screen the next answer goes to; null when none asked or it is gone.
    BaseMenu* Target() const { return _target.Get(); }

    /// Shows the blocker and the window at once.
    void OnMenuStart() override;
    /// Runs OnComplete, then hides the blocker.
    void OnHideComplete() override;
    void OnExitButton() override {}

    /// `text` with each "{i}" replaced by `parameters[i]`; other braces stay.
    static std::string FormatParameters(std::string text, const std::vector<std::string>& parameters);

    static void Describe(Schema<ConfirmationMenu>& schema);

protected:
    void OnUpdate() override;

private:
    /// Sends the way back to the asker and hides the window.
    void Close();

    Ref<Object> _mouseInputBlocker;
    Ref<BaseMenu> _target;
    bool _answered = false;
};

}  // namespace nk
