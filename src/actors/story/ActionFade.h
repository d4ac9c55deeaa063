#pragma once

#include "actors/actions/Action.h"
#include "actors/story/ActionStory.h"

#include "engine/motion/Tween.h"
#include "engine/scene/Handle.h"

#include <string>
#include <string_view>

namespace nk {

class UiImage;

/// The black screen of the fades: a full-size black image under "Canvas", kept above
/// every other part of the interface while it exists.
struct StoryOverlay {
    static constexpr std::string_view kCanvasName = "Canvas";

    /// A new overlay of `alpha` named `name` (a default name when empty), or null when the
    /// scene has no "Canvas".
    static UiImage* Create(World& world, const std::string& name, float alpha);
    /// Sets the overlay's alpha; the colour stays black.
    static void SetAlpha(UiImage* image, float alpha);
    /// Moves the overlay back to the last place among its siblings.
    static void KeepOnTop(Object* overlay);
};

/// Moves the level to another location behind a black screen. The screen darkens over
/// "#duration", stays black for a second until the location scene "#target" is loaded,
/// then the level switches (every character goes, the new location becomes active) and
/// the picture comes back over a second. The timeline runs again from the frame after the
/// switch. A change to the location already active is dropped at once.
///
/// Belongs on an object that is no character: the switch removes every character.
class ActionChangeLocation : public ActionStory {
public:
    static constexpr double kBlackTime = 1;   // seconds of black before the switch
    static constexpr double kFadeInTime = 1;  // seconds of the picture coming back
    static constexpr double kStandaloneDelay = 0.5;

    static void Describe(Schema<ActionChangeLocation>& schema);

    Ref<Object> overlay;
    Ref<UiImage> oImage;

    void Init(const ActionData& data) override;
    void Fire() override;
    void OnUpdate(float value);
    void FadeOutComplete();
    void FadeInComplete();

    /// Ends every location change of the world at once with its overlay, without
    /// completing; returns how many went.
    static int RemoveAll(World& world);

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void StartFadeOut();
    void Switch();

    TweenId _tween = 0;
};

/// A fade to black and back. While the screen is black the stage is cleared (every
/// character goes) and the camera container may jump by the id: "actionFadeUp" to y 9.9,
/// "actionFadeDown" to y 0, "actionFadeLeft" to x -17.2, "actionFadeRight" to x 0. Then
/// the timeline runs again (or, when it has no entries left, the next timeline starts)
/// while the picture comes back. "#item" "final" hides the skip button.
///
/// A lasting fade names its overlay in "#text": it darkens and lets the timeline go on
/// with the screen black; the next fade with the same "#text" brings the picture back and
/// removes the earlier fade. Belongs on an object that is no character.
class ActionFade : public Action {
public:
    static constexpr double kBlackTime = 1;  // seconds of black before the picture returns
    static constexpr float kUpperStageY = 9.9f;
    static constexpr float kLeftStageX = -17.2f;
    static constexpr std::string_view kFinal = "final";

    static void Describe(Schema<ActionFade>& schema);

    Ref<Object> overlay;
    Ref<UiImage> oImage;
    bool single = false;
    Ref<Object> container;

    void Fire() override;
    /// Lets the timeline go on; the lasting fade stays black and alive.
    void RestoreTimeline();
    void DoWhenHUDLoaded();
    void OnUpdate(float value);
    void FadeOutComplete();
    void FadeInComplete();
    void MoveCamera(float posY, float duration);
    void MoveCameraHorizontal(float posX, float duration);

    /// Ends every fade of the world at once with its overlay, without completing;
    /// returns how many went.
    static int RemoveAll(World& world);

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void FadeOut();
    void RevealAfterBlack();
    void JumpCamera();

    TweenId _tween = 0;
    bool _revealing = false;
};

/// Fades the in-level display out ("#text" "hide") or in ("show") over "#duration"
/// seconds, then removes itself. Without a display or with another text it changes
/// nothing and its timer ends it.
class ActionFadeHud : public Action {
public:
    static void Describe(Schema<ActionFadeHud>& schema);
    void Fire() override;
};

/// Shows the chapter's title card (empty "#img") or the splash picture "#img" for
/// "#duration" seconds through the scene's pop-up; its timer ends it.
class ActionSplash : public Action {
public:
    static void Describe(Schema<ActionSplash>& schema);
    void Fire() override;
};

}  // namespace nk
