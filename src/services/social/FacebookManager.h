#pragma once

#include "framework/core/BaseManager.h"

#include "engine/scene/Event.h"

namespace nk {

/// The game's social-network manager, with no network behind it: it reports a player
/// who is signed in, refuses every sign-in, and raises neither of its events. It is
/// here so that scenes and later features have a manager to ask.
class FacebookManager final : public BaseManager<FacebookManager> {
public:
    /// Raised when this manager's sign-in state changes: never.
    Event<> LoggedInStateChanged;
    /// Raised when any player signs in: never.
    static inline Event<> LoggedIn;

    /// Runs once; later calls return at once.
    void Init() override;

    bool IsLoggedIn() const { return true; }
    bool Login() { return false; }
    bool Logout() { return true; }
    void Share() {}
    /// Logs that the network is ready. Nothing calls it.
    void InitCallback();

protected:
    void OnCreate() override;

private:
    bool _isInit = false;
};

/// Marks an object that a partner's build would leave out. It does nothing itself.
class DisableOnPartner final : public Component {};

}  // namespace nk
