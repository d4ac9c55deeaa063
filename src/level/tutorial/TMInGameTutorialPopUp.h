#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <string>
#include <vector>

namespace nk {

struct ActionData;
class Animator;
class Text;
class Usable;

/// One tutorial pop-up window of a level. Shown, it stops game time, fills its message and
/// header from the language keys "message_" and "header_" followed by its object's name,
/// blocks every station but `usableToClick` and waits: queuing work for the heroine at
/// that station closes it, and `nextPopUp` is asked for after it.
///
/// Subclasses change what closes the window (the Subscribe pair) and what it locks
/// while it shows (the Disable/Enable pair).
class TMInGameTutorialPopUp : public Component {
public:
    static void Describe(Schema<TMInGameTutorialPopUp>& schema);

    static constexpr const char* kShowState = "WindowIn";
    static constexpr const char* kHideState = "WindowOut";

    // Scene values; any of the first three may be absent.
    Ref<Animator> animator;
    Ref<Text> message;
    Ref<Text> header;
    /// The one station that stays clickable; queuing work there closes the pop-up.
    Ref<Usable> usableToClick;
    /// A pop-up to ask for when this one closes; "" for none.
    std::string nextPopUp;

    virtual void Show();
    virtual void Hide();
    bool IsShown() const { return _shown; }

protected:
    virtual void SubscribeToEvent();
    virtual void UnsubscribeFromEvent();
    /// Blocks every station but `usableToClick` that is not blocked yet, and remembers them.
    virtual void DisableObjects();
    /// Unblocks the remembered stations and forgets them.
    virtual void EnableObjects();

    void OnDestroy() override;

    /// The stations this pop-up blocked.
    std::vector<Ref<Usable>> _disabledUsables;
    float _prevTimeScale = 1;

private:
    void OnActionChainAdd(Usable* usable, const ActionData& data);
    void FinishHide();

    bool _shown = false;
};

}  // namespace nk
