/*
 * Shows announcements one at a time, using `isBusy` as the gate and `popupQueue` as the waiting
 * line. Show either displays an id and sets a timer, or queues it; when the time is up,
 * LookAtQueue hands the waiting ids to ShowBatch, which comes back to LookAtQueue after its last
 * one. The gate opens only when that check finds the queue empty. ShowOnce does the display work
 * itself and knows nothing of the queue, so calling it directly bypasses the gate.
 */
#include "ui/popups/PopupFrame.h"

#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "profile/AchievementManager.h"
#include "ui/effects/AnimationComponents.h"
#include "ui/icons/IconManager.h"

#include <filesystem>
#include <system_error>

namespace nk {
namespace {

std::string TextOf(const std::string& key) {
    return LangManager::Translated(key);
}

void PlaySound(const char* id) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(id);
}

}  // namespace

void PopupFrame::Describe(Schema<PopupFrame>& schema) {
    schema.Field("animator", &PopupFrame::animator)
        .Field("title", &PopupFrame::title)
        .Field("descriptoion", &PopupFrame::descriptoion)
        .Field("icon", &PopupFrame::icon)
        .Field("showTime", &PopupFrame::showTime)
        .Field("delay", &PopupFrame::delay)
        .Field("_achievementScale", &PopupFrame::_achievementScale)
        .Field("_imageScale", &PopupFrame::_imageScale);
    // The handler name "Pop" leads to Show on this very frame, not to the static Pop, which first
    // searches the world for a frame.
    schema.Handler("Pop", &PopupFrame::Show);
}

PopupFrame* PopupFrame::Instance() {
    World* world = World::Current();
    return world ? world->FindFirst<PopupFrame>() : nullptr;
}

void PopupFrame::Pop(const std::string& popId) {
    if (PopupFrame* frame = Instance())
        frame->Show(popId);
    else
        Log::Warning("No announcement frame is loaded; '{}' not shown", popId);
}

// With the default times the interval is 3 + 0.6 = 3.6 seconds. If A arrives at 0 and B and C
// during the next seconds, A shows at once and the queue is looked at after 3.6 seconds; B and
// then C follow, 3.6 seconds apart.
void PopupFrame::Show(const std::string& popId) {
    if (isBusy) {
        popupQueue.push_back(popId);
        return;
    }
    isBusy = true;
    ShowOnce(popId);
    After(Interval(), [this] { LookAtQueue(); });
}

void PopupFrame::LookAtQueue() {
    if (popupQueue.empty()) {
        isBusy = false;
        return;
    }
    // The batch takes over the waiting ids, and the clear guarantees an empty queue after the
    // move. Ids arriving during the batch therefore collect in `popupQueue` without disturbing the
    // loop over the batch, and `isBusy` stays true throughout.
    std::vector<std::string> batch = std::move(popupQueue);
    popupQueue.clear();
    StartRoutine(ShowBatch(std::move(batch)));
}

// `ids` is taken by value so that the coroutine owns the strings across its waits; a reference to
// LookAtQueue's local vector would dangle after the first suspension.
Routine PopupFrame::ShowBatch(std::vector<std::string> ids) {
    for (const std::string& id : ids) {
        ShowOnce(id);
        co_await Seconds{Interval()};
    }
    LookAtQueue();
}

// The lookup needs the ".png" file name, whereas the sprite cache in ShowOnce is asked for the
// same path without extension. An empty id, no asset folder or an unresolved path all count as not
// an achievement.
bool PopupFrame::IsAchievement(const std::string& popId) const {
    const AssetFolder* folder = GetWorld().GetService<const AssetFolder>();
    if (!folder || popId.empty())
        return false;
    const std::optional<std::filesystem::path> file =
        folder->Resolve(std::string(kAchievementFolder) + popId + ".png");
    // The overload with an error code reports a failed file query as false and does not throw.
    std::error_code error;
    return file && std::filesystem::is_regular_file(*file, error);
}

void PopupFrame::ShowOnce(const std::string& popId) {
    if (IsAchievement(popId)) {
        const AchievementManager* achievements = AchievementManager::InstanceIfAny();
        const AchievementData* definition = achievements ? achievements->FindAchievement(popId) : nullptr;
        // An achievement whose sprite exists but whose definition is not found is still announced,
        // with "0" as the target in its description.
        const std::string target = definition ? std::to_string(definition->Value()) : std::string("0");
        if (Text* heading = title.Get())
            heading->SetText(TextOf(popId + "_title"));
        if (Text* text = descriptoion.Get())
            text->SetText(Utils::FillFirstArgument(TextOf(popId + "_description"), target));
        if (UiImage* image = icon.Get()) {
            if (RenderAssets* assets = GetWorld().GetService<RenderAssets>())
                image->SetSprite(assets->Sprites().Get(std::string(kAchievementFolder) + popId));
            // Both kinds of announcement share one image, so each branch sets its own scale;
            // otherwise the scale of the previous frame would remain.
            image->GetObject().SetLocalScale(Vec2(_achievementScale));
        }
        PlaySound("AchievementPopUp");
        PlayParticles();
    } else {
        if (Text* heading = title.Get())
            heading->SetText(TextOf("popUp_newProduct"));
        if (Text* text = descriptoion.Get())
            text->SetText(
                Utils::FillFirstArgument(TextOf("popUp_newProductUnlocked"), TextOf("itemName_" + popId)));
        if (UiImage* image = icon.Get()) {
            if (IconManager* icons = IconManager::Instance())
                icons->LoadSprite(image, popId);
            image->GetObject().SetLocalScale(Vec2(_imageScale));
        }
        PlaySound("NewItemPopUp");
    }
    if (Animator* anim = animator.Get())
        anim->Play(kPopState);
}

void PopupFrame::PlayParticles() {
    ParticleSystem* particles = GetObject().GetComponentInChildren<ParticleSystem>();
    if (!particles)
        return;
    // While game time stands still, the burst is left to the helper component on the particle
    // system's own object. If that component is absent, no particles are fired.
    if (GetWorld().GetTime().timeScale == 0) {
        if (auto* burst = particles->GetObject().GetComponent<AnimateParticlesWithoutTimeScale>())
            burst->FireParticles();
        return;
    }
    particles->Play();
}

}  // namespace nk
