#pragma once

#include "ui/menus/BaseMenu.h"

namespace nk {

/// A stand-alone promotional screen: it fades in when it starts and ends the
/// application at the first key, button or touch that goes down.
class PromoScreen final : public TMBaseMenu {
public:
    /// Seconds the screen takes to appear.
    static constexpr float kShowTime = 0.5f;

    /// The screen has no exit button: throws std::logic_error saying so, which a
    /// button's or data's call reports in the log.
    void OnExitButton() override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool AnyInputDown() const;
};

}  // namespace nk
