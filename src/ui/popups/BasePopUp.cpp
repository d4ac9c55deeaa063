/*
 * Shows cards that switch their object on, play a clip and switch off again after a while. Play is
 * the shared step: it passes a number to the animator, starts the clip and returns its length. The
 * cards differ in what must be ready first: text is filled in at once, the intro waits for two
 * pictures, and the streaming card runs a routine through load, pop, hold and hide. All but the
 * streaming card close through CloseAfter, which keeps a single pending timer.
 */
#include "ui/popups/BasePopUp.h"

#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorGraph.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/utils/Utils.h"
#include "ui/icons/IconManager.h"

#include <span>

namespace nk {
namespace {

constexpr std::string_view kI18n = "i18n";

}  // namespace

void BasePopUp::Describe(Schema<BasePopUp>& schema) {
    schema.Field("animator", &BasePopUp::animator);
}

// Takes the parameter of the first condition found in layer and transition order, or an empty
// string if there is none. Reordering the graph can therefore change which parameter receives the
// card's number.
std::string BasePopUp::FirstParameter(Animator& animator) {
    const AnimatorGraph* graph = animator.Graph();
    if (!graph)
        return {};
    for (const AnimatorLayer& layer : graph->Layers()) {
        for (const AnimatorTransition& transition : layer.transitions) {
            if (!transition.conditions.empty())
                return transition.conditions.front().parameter;
        }
    }
    return {};
}

double BasePopUp::Play(const std::string& animationName, int param) {
    // Done before the animator check, so a card without an animator still appears; the returned
    // length is then 0.
    GetObject().SetActive(true);
    Animator* anim = animator.Get();
    if (!anim)
        return 0;
    // Set before the clip starts, so that transitions out of it already see the new number.
    if (const std::string parameter = FirstParameter(*anim); !parameter.empty())
        anim->SetInt(parameter, param);
    anim->Play(animationName);
    return Utils::GetAnimationClipDuration(anim, animationName);
}

void BasePopUp::CloseAfter(double seconds) {
    // A second pop replaces the pending close; otherwise the first timer would hide the new card
    // too early.
    if (_close)
        CancelTimer(_close);
    Ref<Object> object(GetObject());
    _close = After(seconds, [this, object] {
        // Zero means that no close is pending, so the next call does not cancel a timer that has
        // already fired.
        _close = 0;
        if (Object* live = object.Get())
            live->SetActive(false);
    });
}

void BasePopUp::Pop(const std::string& animationName, const std::string& /*text*/, int param) {
    const double length = Play(animationName, param);
    // Without an animator no close is scheduled, and the card stays on.
    if (animator)
        CloseAfter(length);
}

void TextPopUp::Describe(Schema<TextPopUp>& schema) {
    schema.Field("_text", &TextPopUp::_text);
}

void TextPopUp::Pop(const std::string& animationName, const std::string& text, int param) {
    if (Text* label = _text.Get())
        label->SetText(Utils::FillFirstArgument(text, std::to_string(param)));
    Play(animationName, param);
    // The time on screen is fixed and does not follow the clip's length.
    if (animator)
        CloseAfter(kShowTime);
}

void IntroPopUp::Describe(Schema<IntroPopUp>& schema) {
    schema.Field("_tergetNameImage", &IntroPopUp::_tergetNameImage)
        .Field("_tergetNoumberImage", &IntroPopUp::_tergetNoumberImage);
}

void IntroPopUp::Pop(const std::string& animationName, const std::string& /*text*/, int param) {
    // Both flags are lowered before the loads start, since pictures of an earlier pop must not
    // count for this one.
    _isNumberLoaded = false;
    _isTitleLoaded = false;
    _animationName = animationName;
    _chapter = param;
    IconManager* icons = IconManager::Instance();
    if (!icons)
        return;
    Ref<IntroPopUp> self(this);
    // Builds one callback per picture; the member pointer tells which flag it raises. The card is
    // held by reference because a load may finish after it is gone.
    auto arrived = [self](Ref<UiImage> image, bool IntroPopUp::*flag) {
        return [self, image, flag] {
            IntroPopUp* popUp = self.Get();
            if (!popUp)
                return;
            if (UiImage* live = image.Get())
                live->SetNativeSize();
            popUp->*flag = true;
            popUp->TryShow();
        };
    };
    // For chapter 3 the pictures are i18n/Title_3 and i18n/3.
    const std::string number = std::to_string(param);
    icons->LoadSprite(_tergetNameImage.Get(), "i18n/Title_" + number,
                      {arrived(_tergetNameImage, &IntroPopUp::_isTitleLoaded)});
    icons->LoadSprite(_tergetNoumberImage.Get(), "i18n/" + number,
                      {arrived(_tergetNoumberImage, &IntroPopUp::_isNumberLoaded)});
}

// Each arriving picture calls this. The first call returns and the second starts the clip, in
// whichever order the pictures come.
void IntroPopUp::TryShow() {
    if (!_isTitleLoaded || !_isNumberLoaded)
        return;
    const double length = Play(_animationName, _chapter);
    CloseAfter(length + kExtraTime);
}

void StreamingPopUp::Describe(Schema<StreamingPopUp>& schema) {
    schema.Field("_image", &StreamingPopUp::_image);
}

std::string StreamingPopUp::PictureAddress(const std::string& name, const std::string& culture) {
    return PATH + IconManager::LocalizedName(name, culture);
}

void StreamingPopUp::Pop(const std::string& animationName, const std::string& text, int param,
                         float duration) {
    _animationName = animationName;
    _name = std::string(kI18n) + "/" + text;
    _param = param;
    _duration = duration;
    // Set before the routine starts, because PictureAddress puts it in front of the name.
    PATH = std::string(IconManager::kIconFolder);
    // A routine still running from an earlier pop would play its hide clip and switch the card off
    // during the new one.
    if (_routine)
        StopRoutine(_routine);
    // The read runs as the card's own routine, which needs its object switched on; the
    // card stays invisible until its clip starts.
    GetObject().SetActive(true);
    _routine = StartRoutine(Stream());
}

Routine StreamingPopUp::Stream() {
    LangManager* language = LangManager::InstanceIfAny();
    const std::string culture = language ? language->CurrentLanguage() : std::string("en-US");
    const std::string address = PictureAddress(_name, culture);
    RenderAssets* assets = GetWorld().GetService<RenderAssets>();
    if (assets)
        assets->Sprites().Preload(std::span<const std::string>(&address, 1));
    co_await NextFrame{};
    if (assets) {
        // If the picture is missing or only a placeholder, the image keeps what it had and the
        // clips play all the same.
        if (SpriteRef picture = assets->Sprites().Get(address);
            picture && !assets->Sprites().IsPlaceholder(picture)) {
            // The pivot is changed on a copy, so other users of the loaded sprite keep theirs.
            auto centred = std::make_shared<Sprite>(*picture);
            centred->pivot = Vec2(0.5f);
            if (UiImage* image = _image.Get())
                image->SetSprite(centred);
        }
    }
    const double popLength = Play(kPopClip, _param);
    // The hold starts after the pop clip: a clip of 0.5 seconds and a duration of 2 wait 2.5
    // seconds in total.
    co_await Seconds{popLength + double(_duration)};
    const double hideLength = animator ? animator->ClipLength(kHideClip) : 0.0;
    if (Animator* anim = animator.Get())
        anim->Play(kHideClip);
    co_await Seconds{hideLength};
    // Cleared at the end so that the next Pop does not try to stop a finished routine.
    _routine = 0;
    GetObject().SetActive(false);
}

}  // namespace nk
