/*
 * Plays the intro from its fade-in to the unloading of its scene, driven by a few flags. The
 * story's end goes through OnIntroEnd, a one-frame routine, Hide and OnHideComplete to Exit; a
 * skip joins that path at OnIntroEnd, or at OnShowComplete when it came during the fade-in. Exit
 * allows the screen saver again, switches the music and raises the end events before asking for
 * the unload.
 */
#include "ui/menus/intro/Intro.h"

#include "engine/app/Platform.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/sound/SoundManager.h"
#include "profile/PlayerProfile.h"

namespace nk {
namespace {

constexpr const char* kSceneName = "Intro";

void PlayMusic(const std::string& track) {
    if (track.empty())
        return;
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->PlayMusic(track);
}

void AllowScreenSaver(World& world, bool allowed) {
    if (Window* window = world.GetService<Window>())
        window->SetScreenSaverAllowed(allowed);
}

}  // namespace

void Intro::Describe(Schema<Intro>& schema) {
    schema.Field("buttonEnableDelay", &Intro::buttonEnableDelay)
        .Field("skipBtn", &Intro::skipBtn)
        .Field("animators", &Intro::animators)
        .Field("music", &Intro::music)
        .Field("musicAfter", &Intro::musicAfter);
    schema.Handler("SkipIntro", &Intro::SkipIntro).Handler("OnIntroEnd", &Intro::OnIntroEnd);
}

void Intro::OnStart() {
    // Caches the group and translates the texts, as the menu manager's start would.
    BaseMenu::OnMenuStart();
    Show(overlayAtStart ? kFadeIn : 0);
    AllowScreenSaver(GetWorld(), false);
    PlayMusic(music);
}

void Intro::OnUpdate() {
    BaseMenu::OnUpdate();
    // Only a skip sets this flag, so after one neither the delay counter nor Escape is handled any
    // more.
    if (_exiting)
        return;
    if (!_skipEnabled) {
        buttonEnableCounter += float(GetWorld().GetTime().deltaTime);
        // With the delay at 6 and updates of 0.5 s, the twelfth update reaches 6 and enables the
        // button; the flag then stops the counting.
        if (buttonEnableCounter >= buttonEnableDelay) {
            EnableSkipButton();
            _skipEnabled = true;
        }
    }
    InputSystem* input = InputSystem::Find(GetWorld());
    if (input && input->KeyDown(Key::Escape))
        SkipIntro();
}

void Intro::EnableSkipButton() {
    Object* button = skipBtn.Get();
    if (!button)
        return;
    if (Button* press = button->GetComponent<Button>())
        press->SetEnabled(true);
    if (UiImage* face = button->GetComponent<UiImage>())
        face->SetEnabled(true);
    LangManager* language = LangManager::InstanceIfAny();
    for (size_t i = 0; i < button->ChildCount(); ++i) {
        Text* text = button->Child(i)->GetComponent<Text>();
        if (!text)
            continue;
        text->SetEnabled(true);
        // The start's translation passed over it while it was switched off.
        if (language)
            language->TranslateTextObject(*text);
    }
}

void Intro::SkipIntro() {
    // Once the story has ended its hide is under way; stopping the fade routine now
    // would leave the intro on the screen for good.
    if (_introEnded)
        return;
    _exiting = true;
    // A routine still waiting here is the one OnShowComplete started, which hides nothing;
    // OnIntroEnd below starts the one that does.
    if (_fadeRoutine)
        StopRoutine(_fadeRoutine);
    _fadeRoutine = 0;
    if (!_notYetShown)
        OnIntroEnd();
    else
        _exitInstantly = true;
}

void Intro::OnIntroEnd() {
    // A skip during the fade-in has its own hide coming; a second one would exit twice.
    if (_introEnded || _exitInstantly)
        return;
    WasIntroWatched = true;
    if (auto profile = PlayerProfile::Data())
        profile->introWatched = true;
    _introEnded = true;
    // Stops the delay counter, so the button is not enabled while the intro fades out.
    _skipEnabled = true;
    StartFade(true);
}

void Intro::OnShowComplete() {
    BaseMenu::OnShowComplete();
    if (_exitInstantly) {
        // _notYetShown stays true on this path, so a further skip only sets the flags again and
        // starts no second hide.
        Hide(kFadeOut);
        return;
    }
    _notYetShown = false;
    StartFade(false);
}

void Intro::StartFade(bool hide) {
    if (_fadeRoutine)
        StopRoutine(_fadeRoutine);
    _fadeRoutine = StartRoutine(FadeRoutine(hide));
}

Routine Intro::FadeRoutine(bool hide) {
    Log::Info("INTRO FADE");
    // The wait lets StartFade store the routine's id before it is cleared below. Clearing it
    // before Hide keeps a later StopRoutine from using the id of a finished routine.
    co_await NextFrame{};
    _fadeRoutine = 0;
    if (hide)
        Hide(kFadeOut);
}

void Intro::Hide(float time) {
    Log::Info("INTRO Hide");
    BaseMenu::Hide(time);
}

void Intro::OnHideComplete() {
    Log::Info("INTRO OnHideComplete");
    BaseMenu::OnHideComplete();
    Exit(true);
}

void Intro::OnDisable() {
    Log::Info("INTRO OnDisable");
    BaseMenu::OnDisable();
}

void Intro::Exit(bool watched) {
    AllowScreenSaver(GetWorld(), true);
    PlayMusic(musicAfter);
    WasIntroWatched = watched;
    ClearInputBlockList();
    OnIntroWatchedEvent.Raise();
    OnIntroEndEvent.Raise();
    Log::Info("INTRO Unlaod");
    // The unload comes last, after the listeners have run and the input block list is cleared.
    if (BaseSceneManager* scenes = BaseSceneManager::Instance())
        scenes->UnloadLevel(kSceneName);
}

}  // namespace nk
