#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <string>
#include <string_view>

namespace nk {

class Animator;

/// The consent window of the first scene. On the first start it waits for the player
/// to accept the terms of service and the privacy policy before the start-up scene
/// "Init" is loaded in place of the first scene; the acceptance is kept in the
/// preferences, and later starts go on to "Init" at once. The terms and privacy
/// buttons open the two pages, on the host the build names, in the system's browser.
class GDPR : public Component {
public:
    static constexpr const char* kPreferenceKey = "GDPR";
    static constexpr const char* kAccepted = "true";
    static constexpr const char* kNextScene = "Init";
    static constexpr const char* kTermsPath = "/static/terms-of-service.html";
    static constexpr const char* kPrivacyPath = "/static/privacy-policy.html";
    /// Seconds of game time between the accept press and the load of "Init".
    static constexpr double kLoadDelay = 0.5;

    /// The consent window's animator (states "WindowIn", "WindowOut"); its object stays
    /// switched off until the window is needed.
    Ref<Animator> _animator;

    /// The host of the two pages as the build names it; empty when it names none.
    static std::string_view LegalHost();
    /// The first scene of a build: "Consent" with a host for the pages, else "Preloader".
    static const char* FirstSceneFor(std::string_view legalHost);
    /// The secure address of `path` on `host`; empty when there is no host.
    static std::string PageUrl(std::string_view host, std::string_view path);
    /// The host the two pages are opened on: the build's (LegalHost) unless changed.
    static inline std::string host = std::string(LegalHost());

    /// The accept button: once while the window is up, stores the acceptance, plays
    /// "WindowOut" and loads "Init" half a second later. Other presses do nothing.
    void Accept();
    /// The terms button: opens the terms-of-service page; the window stays up.
    void DisplayToS();
    /// The privacy button: opens the privacy-policy page; the window stays up.
    void DisplayPP();

    /// The window is up and waiting for acceptance.
    bool IsShown() const { return _shown; }

    static void Describe(Schema<GDPR>& schema);

protected:
    void OnStart() override;

private:
    void InitLanguage();
    void TranslateWindow(Object& window);
    void LoadNext();
    void Open(std::string_view path);

    bool _shown = false;
};

}  // namespace nk
