/*
 * Runs a window from Show to Hide: it listens for the closing event, stops the world's clock,
 * locks the scene and later undoes all of it. Hide works in two halves, the unlocking at once and
 * the rest in FinishHide after the closing clip. Both return early when _shown is false. The lock
 * and the closing event sit behind virtual pairs, so a subclass can swap either without touching
 * this sequence.
 */
#include "level/tutorial/TMInGameTutorialPopUp.h"

#include "level/tutorial/TMInGameTutorialManager.h"

#include "actors/actions/Controllable.h"
#include "actors/stations/Usable.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/utils/Utils.h"

namespace nk {

namespace {

std::string Translated(const std::string& key) {
    return LangManager::Translated(key);
}

}  // namespace

void TMInGameTutorialPopUp::Describe(Schema<TMInGameTutorialPopUp>& schema) {
    schema.Field("animator", &TMInGameTutorialPopUp::animator)
        .Field("message", &TMInGameTutorialPopUp::message)
        .Field("header", &TMInGameTutorialPopUp::header)
        .Field("usableToClick", &TMInGameTutorialPopUp::usableToClick)
        .Field("nextPopUp", &TMInGameTutorialPopUp::nextPopUp);
    schema.Handler("Show", &TMInGameTutorialPopUp::Show).Handler("Hide", &TMInGameTutorialPopUp::Hide);
}

// The scale is read before it is set to 0, and only while the window is not shown yet; a second
// Show would otherwise store 0. With a scale of 2 and no other window up, 2 is saved, time stops,
// and FinishHide sets 2 again.
void TMInGameTutorialPopUp::Show() {
    SubscribeToEvent();
    const std::string& name = GetObject().Name();
    if (Text* text = message.Get())
        text->SetText(Translated("message_" + name));
    if (Text* text = header.Get())
        text->SetText(Translated("header_" + name));
    // A pop-up asked for while another shows keeps the scale found before the first.
    if (!_shown)
        _prevTimeScale =
            TMInGameTutorialManager::isHintOn ? _prevTimeScale : float(GetWorld().GetTime().timeScale);
    GetWorld().SetTimeScale(0);
    TMInGameTutorialManager::isHintOn = true;
    // Set before DisableObjects, because a subclass's lock may test IsShown.
    _shown = true;
    GetObject().SetActive(true);
    if (Animator* clips = animator.Get())
        clips->Play(kShowState);
    DisableObjects();
}

// A second Hide during the closing clip schedules another FinishHide, which finds _shown false and
// returns.
void TMInGameTutorialPopUp::Hide() {
    if (!_shown)
        return;
    UnsubscribeFromEvent();
    EnableObjects();
    Animator* clips = animator.Get();
    if (!clips) {
        FinishHide();
        return;
    }
    clips->Play(kHideState);
    const double length = Utils::GetAnimationClipDuration(clips, kHideState);
    // The pop-up can be destroyed before the clip ends; the handle then gives null, and OnDestroy
    // has already restored the time scale because _shown was still true.
    Ref<TMInGameTutorialPopUp> self(this);
    Utils::DelayedCall(
        this, length,
        [self] {
            if (TMInGameTutorialPopUp* popup = self.Get())
                popup->FinishHide();
        },
        true);
}

void TMInGameTutorialPopUp::FinishHide() {
    if (!_shown)
        return;
    _shown = false;
    // Time and the flag are restored before the next window is asked for, so its Show saves the
    // running scale and not 0.
    GetWorld().SetTimeScale(_prevTimeScale);
    TMInGameTutorialManager::isHintOn = false;
    GetObject().SetActive(false);
    if (!nextPopUp.empty()) {
        if (TMInGameTutorialManager* manager = TMInGameTutorialManager::Instance.Get())
            manager->TryPlayTutorial(nextPopUp);
    }
}

void TMInGameTutorialPopUp::SubscribeToEvent() {
    // Clearing first keeps a single subscription when Show is called again.
    Controllable::OnActionChainAddEv.UnsubscribeAll(this);
    Controllable::OnActionChainAddEv.Subscribe(
        this, [this](Usable* usable, const ActionData& data) { OnActionChainAdd(usable, data); });
}

void TMInGameTutorialPopUp::UnsubscribeFromEvent() {
    Controllable::OnActionChainAddEv.UnsubscribeAll(this);
}

void TMInGameTutorialPopUp::OnActionChainAdd(Usable* usable, const ActionData& /*data*/) {
    if (usable && usable == usableToClick.Get())
        Hide();
}

void TMInGameTutorialPopUp::DisableObjects() {
    Usable* keep = usableToClick.Get();
    for (Usable* usable : GetWorld().FindAll<Usable>()) {
        // Stations that were blocked already are not recorded, so EnableObjects leaves them
        // blocked.
        if (usable == keep || usable->isBlocked)
            continue;
        usable->isBlocked = true;
        _disabledUsables.emplace_back(usable);
    }
}

void TMInGameTutorialPopUp::EnableObjects() {
    for (const Ref<Usable>& entry : _disabledUsables) {
        if (Usable* usable = entry.Get())
            usable->isBlocked = false;
    }
    _disabledUsables.clear();
}

void TMInGameTutorialPopUp::OnDestroy() {
    UnsubscribeFromEvent();
    if (_shown) {
        // A level torn down under a shown pop-up must not leave time stopped.
        EnableObjects();
        GetWorld().SetTimeScale(_prevTimeScale);
        TMInGameTutorialManager::isHintOn = false;
        _shown = false;
    }
}

}  // namespace nk
