/*
 * Carries out the calls an animation clip makes by handler name: it changes the caption, copies a
 * switched-off pattern, ends the intro or retires its own object. The intro is looked up on each
 * call that needs it, so these steps hold no link to it and cope with its absence.
 */
#include "ui/menus/intro/IntroEvents.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "ui/menus/intro/Intro.h"

namespace nk {

void IntroEvents::Describe(Schema<IntroEvents>& schema) {
    schema.Field("introText", &IntroEvents::introText);
    schema.Handler("ChangeText", &IntroEvents::ChangeText)
        .Handler("OnIntroEnd", &IntroEvents::OnIntroEnd)
        .Handler("PlayAnimation", &IntroEvents::PlayAnimation)
        .Handler("Disable", &IntroEvents::Disable);
}

void IntroEvents::ChangeText(const std::string& key) {
    Text* caption = introText.Get();
    LangManager* language = LangManager::Instance();
    if (!caption || !language) {
        Log::Warning("Intro caption '{}' has no text to show it on", key);
        // Nothing may touch a member after this: destroying the object takes this component with
        // it.
        GetWorld().DestroyNow(GetObject());
        return;
    }
    caption->SetText(language->GetText(key));
}

void IntroEvents::OnIntroEnd() {
    Intro* intro = BaseMenu::Instance<Intro>();
    if (!intro) {
        GetWorld().DestroyNow(GetObject());
        return;
    }
    intro->OnIntroEnd();
    GetWorld().DestroyAfter(GetObject(), kEndLinger);
}

void IntroEvents::PlayAnimation(Object* original) {
    if (!original)
        return;
    Object& copy = CloneObject(*original, original->Parent());
    copy.SetActive(true);
    // Without an intro the copy still appears; it is just not recorded in a list.
    if (Intro* intro = BaseMenu::Instance<Intro>())
        intro->animators.emplace_back(&copy);
}

void IntroEvents::Disable() {
    GetObject().SetActive(false);
    GetWorld().DestroyAfter(GetObject(), kDisableLinger);
}

}  // namespace nk
