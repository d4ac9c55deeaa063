/*
 * Decides at start whether the player still has to consent. The language is set up first; then a
 * stored acceptance leads straight to the next scene, while any other answer brings up the
 * translated window and sets the flag that Accept requires. Accept stores the answer, plays the
 * closing animation and loads the same scene after a delay.
 */
#include "framework/startup/GDPR.h"

#include "engine/app/Platform.h"
#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/storage/Preferences.h"
#include "framework/language/LangManager.h"

#include <exception>

#ifndef NELKA_LEGAL_HOST
#define NELKA_LEGAL_HOST ""
#endif

namespace nk {
namespace {

constexpr const char* kConsentScene = "Consent";
constexpr const char* kPreloaderScene = "Preloader";
constexpr const char* kWindowIn = "WindowIn";
constexpr const char* kWindowOut = "WindowOut";

}  // namespace

void GDPR::Describe(Schema<GDPR>& schema) {
    schema.Field("animator", &GDPR::_animator);
    schema.Handler("Accept", &GDPR::Accept)
        .Handler("DisplayToS", &GDPR::DisplayToS)
        .Handler("DisplayPP", &GDPR::DisplayPP);
}

std::string_view GDPR::LegalHost() {
    return NELKA_LEGAL_HOST;
}

const char* GDPR::FirstSceneFor(std::string_view legalHost) {
    return legalHost.empty() ? kPreloaderScene : kConsentScene;
}

std::string GDPR::PageUrl(std::string_view host, std::string_view path) {
    // An empty result is the sign for Open to log a warning instead of opening a page. Otherwise
    // host and path are joined as they stand, so the path must bring its leading slash.
    if (host.empty())
        return {};
    return "https://" + std::string(host) + std::string(path);
}

void GDPR::OnStart() {
    InitLanguage();
    const Preferences* preferences = GetWorld().GetService<Preferences>();
    // Without preferences or a stored answer this is "false", so the window is shown; only the
    // exact text "true" skips it.
    std::string answer = preferences ? preferences->GetText(kPreferenceKey, "false") : "false";
    if (answer == kAccepted) {
        LoadNext();
        return;
    }
    if (Animator* animator = _animator.Get()) {
        animator->GetObject().SetActive(true);
        TranslateWindow(animator->GetObject());
        animator->Play(kWindowIn);
    }
    // Set even when there is no animator, so that Accept still works then.
    _shown = true;
}

void GDPR::InitLanguage() {
    // The window must come up, and the game go on, whatever the language tables hold.
    try {
        if (LangManager* language = LangManager::Instance())
            language->Init();
    } catch (const std::exception& error) {
        Log::Error("The consent window's language could not be set: {}", error.what());
    }
}

// Catches its own errors, so a failed translation still lets OnStart play the window in and set
// _shown.
void GDPR::TranslateWindow(Object& window) {
    try {
        if (LangManager* language = LangManager::InstanceIfAny())
            language->TranslateTextObjects(&window);
    } catch (const std::exception& error) {
        Log::Error("The consent window's texts could not be translated: {}", error.what());
    }
}

void GDPR::Accept() {
    if (!_shown)
        return;
    // Cleared before the delay begins, so a second press within it neither stores the answer again
    // nor schedules another load.
    _shown = false;
    if (Preferences* preferences = GetWorld().GetService<Preferences>()) {
        preferences->SetText(kPreferenceKey, kAccepted);
        // Nothing else of the game runs yet to write the store, and the first scene is
        // about to go: the answer is kept now rather than with a later save.
        preferences->Flush();
    }
    if (Animator* animator = _animator.Get())
        animator->Play(kWindowOut);
    // Runs even without preferences or an animator; the half second gives the closing animation
    // time before the scene is replaced.
    After(kLoadDelay, [this] { LoadNext(); });
}

void GDPR::DisplayToS() {
    Open(kTermsPath);
}

void GDPR::DisplayPP() {
    Open(kPrivacyPath);
}

void GDPR::Open(std::string_view path) {
    // The shared host is read at each press, so a change made after the start still counts.
    std::string url = PageUrl(host, path);
    if (url.empty()) {
        Log::Warning("No host is set for the page '{}'", path);
        return;
    }
    if (Window* window = GetWorld().GetService<Window>())
        window->OpenUrl(url);
}

void GDPR::LoadNext() {
    if (SceneLoader* loader = GetWorld().GetService<SceneLoader>())
        loader->LoadAsync(kNextScene, LoadMode::Replace);
}

}  // namespace nk
