#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/ScreenLinks.h"

#include <string>
#include <vector>

namespace nk {

/// The story film of the scene "Intro": an animation authored in the scene plays under
/// a skip button that can be used after `buttonEnableDelay` seconds of game time.
/// When the animation ends (its last event calls OnIntroEnd) or the player skips, the
/// intro marks itself watched in the current profile, fades out over 1 s, raises
/// OnIntroWatchedEvent and OnIntroEndEvent and unloads its scene.
///
/// It fades in over 2 s when `overlayAtStart` is set, else it shows at once. A skip
/// during the fade-in waits for the fade-in to end and then hides. The intro never
/// blocks the input of other screens; the shared changing flag it sets when it
/// shows is cleared when it exits. Escape skips, even before the button shows.
class Intro : public BaseMenu, public IntroLinks {
public:
    static constexpr float kFadeIn = 2;
    static constexpr float kFadeOut = 1;

    /// Seconds of game time counted towards the skip button.
    float buttonEnableCounter = 0;
    /// Seconds of game time before the skip button can be used.
    float buttonEnableDelay = 6;
    /// The skip button's object: its button, its face and the texts of its children are
    /// switched on once the delay has passed.
    Ref<Object> skipBtn;
    /// The music id played while the story runs, and the one played after it; empty
    /// leaves the music as it is.
    std::string music;
    std::string musicAfter;
    /// The copies the animation made through IntroEvents::PlayAnimation.
    std::vector<Ref<Object>> animators;

    /// The skip button, Escape and the back action: ends the intro at once when it has
    /// appeared, else as soon as its fade-in ends. Further calls change nothing.
    void SkipIntro();
    /// The end of the story, from the animation or a skip: only the first call counts,
    /// and none after a skip during the fade-in. Marks the intro watched (here and in
    /// the current profile) and starts the hide one frame later.
    void OnIntroEnd();

    /// Logs the step, then hides as every screen does.
    void Hide(float time) override;
    /// After the fade-in: hides at once when a skip came meanwhile.
    void OnShowComplete() override;
    /// The intro never blocks the other screens' input.
    void UserInputBlocker(float, bool) override {}
    /// Exits: the scene unloads.
    void OnHideComplete() override;
    void OnExitButton() override { SkipIntro(); }

    bool SkipEnabled() const { return _skipEnabled; }
    bool HasEnded() const { return _introEnded; }

    static void Describe(Schema<Intro>& schema);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void EnableSkipButton();
    /// Logs, waits a frame and, when `hide`, hides over kFadeOut.
    Routine FadeRoutine(bool hide);
    void StartFade(bool hide);
    void Exit(bool watched);

    bool _skipEnabled = false;
    bool _notYetShown = true;
    bool _exitInstantly = false;
    bool _exiting = false;
    bool _introEnded = false;
    RoutineId _fadeRoutine = 0;
};

}  // namespace nk
