/*
 * Plays story transitions: a black overlay hides the screen while the location changes, or while
 * characters are cleared and the camera jumps, and two small actions toggle the HUD and open an
 * intro pop-up. A full fade runs as a chain of callbacks: the darkening tween ends, the black
 * holds for a moment, the scene is swapped behind it, a second tween brightens the picture, and
 * its completion destroys the overlay and calls Service. Tween callbacks hold a Ref and check it,
 * so an action destroyed midway ends its chain.
 */
#include "actors/story/ActionFade.h"

#include "actors/characters/Character.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/startup/TMStatics.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "ui/effects/MaterialManager.h"
#include "ui/hud/HUD.h"
#include "ui/popups/PopUp.h"

#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UiContext.h"

#include <algorithm>

namespace nk {
namespace {

// The tag marks every overlay that Create makes, whatever its name, so RemoveOverlays also finds
// the ones named by an action's text.
constexpr std::string_view kOverlayTag = "StoryOverlay";
constexpr std::string_view kDefaultOverlayName = "FadeOverlay";

TMLevel* Level() {
    return TMLevel::InstanceIfAny();
}

void StopTimeline() {
    if (TMLevel* level = Level())
        level->TimelineStop();
}

void PlayTimeline() {
    if (TMLevel* level = Level())
        level->TimelinePlay();
}

float FadeSeconds(const std::string& text) {
    return std::max(0.0f, Utils::ToFloat(text));
}

/// Removes the objects of every character of the world at the frame's end.
void ClearStage(World& world) {
    for (Character* character : world.FindAll<Character>()) {
        if (!character->GetObject().IsDoomed())
            world.Destroy(character->GetObject());
    }
}

void DestroyOverlay(World& world, Ref<Object>& overlay) {
    // The caller's handle is reset as well, so a second call, as from OnDestroy after
    // FadeInComplete, does nothing.
    if (Object* black = overlay.Get())
        world.Destroy(*black);
    overlay.Reset();
}

int RemoveOverlays(World& world) {
    int removed = 0;
    for (Object* overlay : world.FindAllWithTag(kOverlayTag)) {
        world.Destroy(*overlay);
        ++removed;
    }
    return removed;
}

}  // namespace

// --- StoryOverlay ------------------------------------------------------------------------

UiImage* StoryOverlay::Create(World& world, const std::string& name, float alpha) {
    Object* canvas = world.FindByName(kCanvasName);
    if (!canvas) {
        Log::Warning("Fade: no '{}' to hang the black screen on; the fade shows nothing", kCanvasName);
        return nullptr;
    }
    Object& overlay = world.CreateObject(name.empty() ? std::string(kDefaultOverlayName) : name, canvas);
    overlay.SetTag(std::string(kOverlayTag));
    overlay.SetAsLastSibling();
    auto* rect = overlay.AddComponent<RectTransform>();
    rect->SetAnchors(Vec2(0), Vec2(1));
    rect->SetAnchoredPosition(Vec2(0.5f));
    rect->SetSizeDelta(UiContext::Of(world).screenSize);
    auto* image = overlay.AddComponent<UiImage>();
    if (MaterialManager* materials = MaterialManager::InstanceIfAny())
        image->SetMaterial((*materials)[MaterialManager::Mat::DEFAULT]);
    SetAlpha(image, alpha);
    return image;
}

void StoryOverlay::SetAlpha(UiImage* image, float alpha) {
    // Null is accepted: when Create found no canvas, the tweens still run unseen and their
    // completions still follow.
    if (image)
        image->SetColor(Color{0, 0, 0, alpha});
}

void StoryOverlay::KeepOnTop(Object* overlay) {
    // Repeated on each update, because objects added to the canvas later would otherwise be drawn
    // above the black.
    if (overlay && overlay->Parent())
        overlay->SetAsLastSibling();
}

// --- ActionChangeLocation ----------------------------------------------------------------

void ActionChangeLocation::Describe(Schema<ActionChangeLocation>& schema) {
    schema.Field("overlay", &ActionChangeLocation::overlay);
}

void ActionChangeLocation::Init(const ActionData& data) {
    TMLevel* level = Level();
    // Already there: the data is stored and the action destroyed before StoryInit, so no fade runs
    // and ChangeLocation is not called.
    if (level && level->activeLocation == data.target) {
        aData = data;
        GetWorld().Destroy(*this);
        return;
    }
    StoryInit(data);
}

void ActionChangeLocation::Fire() {
    if (TMStatics::debug)
        After(kStandaloneDelay, [this] { StartFadeOut(); });
    else
        StartFadeOut();
}

void ActionChangeLocation::StartFadeOut() {
    oImage = StoryOverlay::Create(GetWorld(), "", 0);
    overlay = oImage ? &oImage->GetObject() : nullptr;
    Ref<ActionChangeLocation> self(this);
    _tween =
        Tween::Value(GetObject(), 0, 1,
                     [self](float value) {
                         if (ActionChangeLocation* live = self.Get())
                             live->OnUpdate(value);
                     },
                     {.duration = FadeSeconds(aData.duration), .ease = Ease::Linear, .onComplete = [self] {
                          if (ActionChangeLocation* live = self.Get())
                              live->FadeOutComplete();
                      }});
}

void ActionChangeLocation::OnUpdate(float value) {
    StoryOverlay::SetAlpha(oImage.Get(), value);
}

void ActionChangeLocation::FadeOutComplete() {
    Ref<ActionChangeLocation> self(this);
    // load is true in debug mode, which waits a single frame before asking for the scene and one
    // more after the scene callback. Otherwise the black holds for kBlackTime and Switch follows
    // the callback directly. The overlay stays at alpha 1 throughout, so the swap is not seen.
    auto whenLoaded = [self](bool load) {
        ActionChangeLocation* live = self.Get();
        if (!live)
            return;
        BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny();
        if (!scenes) {
            live->Switch();
            return;
        }
        scenes->DoWhenSceneLoaded(
            live->aData.target,
            [self, load] {
                ActionChangeLocation* again = self.Get();
                if (!again)
                    return;
                if (load)
                    Utils::WaitFrame(again, [again] { again->Switch(); });
                else
                    again->Switch();
            },
            load);
    };
    if (TMStatics::debug)
        Utils::WaitFrame(this, [whenLoaded] { whenLoaded(true); });
    else
        After(kBlackTime, [whenLoaded] { whenLoaded(false); });
}

void ActionChangeLocation::Switch() {
    if (TMLevel* level = Level())
        level->ChangeLocation(aData.target);
    else
        ClearStage(GetWorld());
    Ref<ActionChangeLocation> self(this);
    _tween = Tween::Value(GetObject(), 1, 0,
                          [self](float value) {
                              if (ActionChangeLocation* live = self.Get())
                                  live->OnUpdate(value);
                          },
                          {.duration = kFadeInTime, .ease = Ease::Linear, .onComplete = [self] {
                               if (ActionChangeLocation* live = self.Get())
                                   live->FadeInComplete();
                           }});
    // The timeline resumes one frame after the switch and does not wait for the reveal to finish.
    Utils::WaitFrame(this, [] { PlayTimeline(); });
}

void ActionChangeLocation::FadeInComplete() {
    DestroyOverlay(GetWorld(), overlay);
    oImage.Reset();
    Service();
}

void ActionChangeLocation::OnUpdate() {
    StoryOverlay::KeepOnTop(overlay.Get());
}

int ActionChangeLocation::RemoveAll(World& world) {
    int removed = 0;
    for (ActionChangeLocation* change : world.FindAll<ActionChangeLocation>()) {
        if (change->IsDoomed())
            continue;
        world.DestroyNow(*change);
        ++removed;
    }
    return removed;
}

void ActionChangeLocation::OnDestroy() {
    // Covers a change that is cut short: its tween must not keep running for a destroyed action,
    // and the black must not stay on the screen.
    if (_tween)
        Tween::Stop(_tween);
    _tween = 0;
    DestroyOverlay(GetWorld(), overlay);
    ActionStory::OnDestroy();
}

// --- ActionFade --------------------------------------------------------------------------

void ActionFade::Describe(Schema<ActionFade>& schema) {
    schema.Field("overlay", &ActionFade::overlay);
    schema.Field("single", &ActionFade::single);
    schema.Field("container", &ActionFade::container);
}

void ActionFade::Fire() {
    World& world = GetWorld();
    // A text names the black screen and splits the work between two fades. With the text "night",
    // the first fade creates an object of that name, darkens it and leaves it; the second finds
    // it, holds, brightens and removes it. Without a text, one fade does both halves.
    single = !aData.text.empty();
    Object* existing = single ? world.FindByName(aData.text) : nullptr;
    if (existing && !existing->IsDoomed()) {
        // The black screen an earlier fade left: this fade brings the picture back, and the
        // fade that darkened it goes, so that nothing is left holding the timeline open.
        overlay = existing;
        oImage = existing->GetComponent<UiImage>();
        container = world.FindByName(ActionCamera::kContainerName);
        for (ActionFade* earlier : world.FindAll<ActionFade>()) {
            if (earlier == this || earlier->IsDoomed() || earlier->overlay.Get() != existing)
                continue;
            // The handles are cleared before Destroy, because an earlier fade that is already
            // revealing would otherwise take the shared overlay with it in OnDestroy.
            earlier->overlay.Reset();
            earlier->oImage.Reset();
            world.Destroy(*earlier);
        }
        StopTimeline();
        // The screen is already black, so the darkening is skipped and the hold begins.
        FadeOutComplete();
        return;
    }
    StopTimeline();
    BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny();
    if (TMStatics::debug && scenes) {
        Ref<ActionFade> self(this);
        scenes->DoWhenHUDLoaded([self] {
            if (ActionFade* live = self.Get())
                live->DoWhenHUDLoaded();
        });
        return;
    }
    DoWhenHUDLoaded();
}

void ActionFade::DoWhenHUDLoaded() {
    container = GetWorld().FindByName(ActionCamera::kContainerName);
    oImage = StoryOverlay::Create(GetWorld(), single ? aData.text : "", 0);
    overlay = oImage ? &oImage->GetObject() : nullptr;
    FadeOut();
    // In debug mode this can run later than the stop in Fire, after the wait for the HUD, so the
    // timeline is stopped once more.
    StopTimeline();
}

void ActionFade::FadeOut() {
    Ref<ActionFade> self(this);
    _tween =
        Tween::Value(GetObject(), 0, 1,
                     [self](float value) {
                         if (ActionFade* live = self.Get())
                             live->OnUpdate(value);
                     },
                     {.duration = FadeSeconds(aData.duration), .ease = Ease::Linear, .onComplete = [self] {
                          ActionFade* live = self.Get();
                          if (!live)
                              return;
                          // A named fade goes no further: the timeline plays on under the black
                          // and Service is not called, so the action stays alive with its overlay
                          // for a later fade of the same name.
                          if (live->single)
                              live->RestoreTimeline();
                          else
                              live->FadeOutComplete();
                      }});
}

void ActionFade::RestoreTimeline() {
    PlayTimeline();
}

void ActionFade::OnUpdate(float value) {
    StoryOverlay::SetAlpha(oImage.Get(), value);
}

void ActionFade::FadeOutComplete() {
    After(kBlackTime, [this] { RevealAfterBlack(); });
}

void ActionFade::RevealAfterBlack() {
    // From here on OnDestroy removes the overlay even if it is a named one, since the picture is
    // already coming back.
    _revealing = true;
    Ref<ActionFade> self(this);
    _tween =
        Tween::Value(GetObject(), 1, 0,
                     [self](float value) {
                         if (ActionFade* live = self.Get())
                             live->OnUpdate(value);
                     },
                     {.duration = FadeSeconds(aData.duration), .ease = Ease::Linear, .onComplete = [self] {
                          if (ActionFade* live = self.Get())
                              live->FadeInComplete();
                      }});
    // The overlay is still black at this point, so the clearing is not seen. The characters go at
    // the frame's end, and the camera jump below waits a frame and so comes after them.
    ClearStage(GetWorld());
    Utils::WaitFrame(this, [this] { JumpCamera(); });
    TMLevel* level = Level();
    if (!level)
        return;
    if (aData.item == kFinal) {
        if (!level->skipBtn)
            level->skipBtn = GetWorld().FindByName("SkipButtons");
        if (Object* skip = level->skipBtn.Get())
            skip->SetActive(false);
    }
    level->TimelinePlay();
    if (level->timeLineFinished)
        level->SetNextTimeline();
}

void ActionFade::JumpCamera() {
    // The id picks both the stage and the axis: Up and Down change only y, Left and Right only x,
    // and any other id leaves the camera where it is.
    const std::string& id = aData.id;
    if (id == "actionFadeDown")
        MoveCamera(0, 0);
    else if (id == "actionFadeUp")
        MoveCamera(kUpperStageY, 0);
    else if (id == "actionFadeLeft")
        MoveCameraHorizontal(kLeftStageX, 0);
    else if (id == "actionFadeRight")
        MoveCameraHorizontal(0, 0);
}

void ActionFade::MoveCamera(float posY, float duration) {
    Object* camera = container.Get();
    if (!camera)
        return;
    // Starting from the current position keeps the other two axes: (3, 0, -10) with posY 5 becomes
    // (3, 5, -10).
    Vec3 to = camera->WorldPosition();
    to.y = posY;
    if (duration <= 0)
        camera->SetWorldPosition(to);
    else
        Tween::MoveTo(*camera, to, {.duration = duration});
}

void ActionFade::MoveCameraHorizontal(float posX, float duration) {
    Object* camera = container.Get();
    if (!camera)
        return;
    Vec3 to = camera->WorldPosition();
    to.x = posX;
    // A duration of zero or less jumps at once. A longer move runs on the camera object and is not
    // stored in _tween, so OnDestroy does not stop it.
    if (duration <= 0)
        camera->SetWorldPosition(to);
    else
        Tween::MoveTo(*camera, to, {.duration = duration});
}

void ActionFade::FadeInComplete() {
    DestroyOverlay(GetWorld(), overlay);
    oImage.Reset();
    Service();
    if (!IsDoomed())
        GetWorld().Destroy(*this);
}

void ActionFade::OnUpdate() {
    StoryOverlay::KeepOnTop(overlay.Get());
}

int ActionFade::RemoveAll(World& world) {
    int removed = 0;
    for (ActionFade* fade : world.FindAll<ActionFade>()) {
        if (fade->IsDoomed())
            continue;
        world.DestroyNow(*fade);
        ++removed;
    }
    // Black screens left by named fades survive their OnDestroy and are swept here. The tag is
    // shared, so overlays of running location changes go too, and none of these are in the
    // returned count.
    RemoveOverlays(world);
    return removed;
}

void ActionFade::OnDestroy() {
    if (_tween)
        Tween::Stop(_tween);
    _tween = 0;
    // A lasting black screen outlives its fade on purpose: the next fade of that name
    // brings the picture back. Any other overlay goes with its fade.
    bool lasting = single && !_revealing;
    if (!lasting)
        DestroyOverlay(GetWorld(), overlay);
    Action::OnDestroy();
}

// --- ActionFadeHud -----------------------------------------------------------------------

void ActionFadeHud::Describe(Schema<ActionFadeHud>& /*schema*/) {}

void ActionFadeHud::Fire() {
    Action::Fire();
    Object* display = GetWorld().FindByName("HUD");
    HUD* hud = display ? display->GetComponent<HUD>() : nullptr;
    const std::string& mode = aData.text;
    if (!hud || (mode != "show" && mode != "hide"))
        return;
    float seconds = FadeSeconds(aData.duration);
    hud->GetCurrentHudType().ToggleHUD(mode == "show", seconds);
    // The action lives for the length of the toggle it started, then removes itself.
    After(seconds, [this] { GetWorld().Destroy(*this); });
}

// --- ActionSplash ------------------------------------------------------------------------

void ActionSplash::Describe(Schema<ActionSplash>& /*schema*/) {}

void ActionSplash::Fire() {
    if (PopUp* popUp = PopUp::Find()) {
        // Without an image the chapter intro is shown for the level's scene number, or for 0 when
        // there is no level.
        if (aData.img.empty()) {
            TMLevel* level = Level();
            popUp->OnChapterIntro(level ? level->sceneNo : 0);
        } else {
            popUp->OnStreamingIntro(aData.img, Utils::ToFloat(aData.duration));
        }
    }
    // Runs even when no pop-up was found, so the base step is not skipped.
    Action::Fire();
}

}  // namespace nk
