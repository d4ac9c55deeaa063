/*
 * Pairs a sound with a pop-up panel for each occasion; when the sound manager or the panel is
 * absent, only that half is dropped. OnStart ties the hub to the level's static events and
 * OnDestroy unties it, while the two intro methods wait to be called. Panels are reached through
 * references that may resolve to null, so each use fetches the live pointer first.
 */
#include "ui/popups/PopUp.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/language/LangManager.h"
#include "framework/sound/SoundManager.h"
#include "level/core/TMLevel.h"
#include "ui/popups/BasePopUp.h"

namespace nk {
namespace {

void PlaySound(const std::string& id) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(id);
}

// Without a language manager the key itself is returned, so the pop-up shows the raw key and not
// an empty text.
std::string TextOf(const std::string& key) {
    LangManager* language = LangManager::InstanceIfAny();
    return language ? (*language)[key] : key;
}

void Deactivate(const Ref<BasePopUp>& popUp) {
    if (BasePopUp* live = popUp.Get())
        live->GetObject().SetActive(false);
}

}  // namespace

void PopUp::Describe(Schema<PopUp>& schema) {
    schema.Field("_dayEndPopUp", &PopUp::_dayEndPopUp)
        .Field("_chapterIntroPopUp", &PopUp::_chapterIntroPopUp)
        .Field("_starReachedPopUp", &PopUp::_starReachedPopUp)
        .Field("_streamingPopUp", &PopUp::_streamingPopUp);
    schema.Handler("OnStarAchieved", &PopUp::OnStarAchieved)
        .Handler("OnDayEnd", &PopUp::OnDayEnd)
        .Handler("OnChapterIntro", &PopUp::OnChapterIntro)
        .Handler("IntroPopUpClose", &PopUp::IntroPopUpClose);
}

PopUp* PopUp::Find() {
    World* world = World::Current();
    return world ? world->FindFirst<PopUp>() : nullptr;
}

void PopUp::OnStart() {
    TMLevel::OnStarAcquired.Subscribe(this, &PopUp::OnStarAchieved);
    TMLevel::OnDayEnd.Subscribe(this, &PopUp::OnDayEnd);
    TMLevel::OnIntroSkip.Subscribe(this, &PopUp::IntroPopUpClose);
    Deactivate(_dayEndPopUp);
    Deactivate(_chapterIntroPopUp);
    Deactivate(Ref<BasePopUp>(_starReachedPopUp));
}

// The events are static members of TMLevel and do not belong to this hub, so a subscription left
// behind would still name it after it is gone.
void PopUp::OnDestroy() {
    TMLevel::OnStarAcquired.UnsubscribeAll(this);
    TMLevel::OnDayEnd.UnsubscribeAll(this);
    TMLevel::OnIntroSkip.UnsubscribeAll(this);
}

// A challenge ignores `starNo` and yields 1. Otherwise only the key's wording depends on the
// count: 1 gives "popUp_starReached" with 1, and 3 gives "popUp_starsReached" with 3.
PopUp::StarText PopUp::StarTextFor(int starNo, bool isChallenge) {
    if (isChallenge)
        return {"popUp_challengeStarReached", 1};
    return {starNo == 1 ? "popUp_starReached" : "popUp_starsReached", starNo};
}

void PopUp::OnStarAchieved(int starNo) {
    const TMLevel* level = TMLevel::InstanceIfAny();
    const StarText star = StarTextFor(starNo, level && level->isChallenge);
    if (TextPopUp* popUp = _starReachedPopUp.Get())
        popUp->Pop(kStarClip, TextOf(star.key), star.param);
    // The sound follows the raw `starNo`, even in a challenge where the text's number is 1: star 3
    // plays "OnStarAchieved3".
    PlaySound("OnStarAchieved" + std::to_string(starNo));
}

void PopUp::OnDayEnd() {
    PlaySound("OnDayEnd");
    if (BasePopUp* popUp = _dayEndPopUp.Get())
        popUp->Pop(kDayEndClip, "", 0);
}

void PopUp::OnChapterIntro(int chapterNo) {
    PlaySound("ActionSplash");
    if (BasePopUp* popUp = _chapterIntroPopUp.Get())
        popUp->Pop(kChapterClip, "", chapterNo);
}

void PopUp::OnStreamingIntro(const std::string& name, float duration) {
    PlaySound("ActionSplash");
    if (StreamingPopUp* popUp = _streamingPopUp.Get())
        popUp->Pop("Pop", name, 0, duration);
}

void PopUp::IntroPopUpClose() {
    Deactivate(Ref<BasePopUp>(_streamingPopUp));
    Deactivate(_chapterIntroPopUp);
}

}  // namespace nk
