/*
 * Fills the achievement room and its information frame from the current profile. As the room
 * shows, its Reload has each plaque copy its progress, target and texts into its own fields, and a
 * press later hands those copies to the frame without reading the records again. The profile's
 * seen hints link the two sides: the frame adds an id when a completed achievement is opened, and
 * a plaque starting later finds it and leaves the highlight off. Opening, closing and the back key
 * come from the shared room classes.
 */
#include "profile/rooms/AchievementRoom.h"

#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/utils/Utils.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfileData.h"
#include "profile/rooms/RoomSupport.h"
#include "ui/effects/SpriteSorting.h"

#include <algorithm>

namespace nk {
namespace {

// Returns a pointer into the profile's own list, so the caller must keep the profile alive while
// using it; null means the profile has no record for the id.
const PlayerProfileNS::Achievement* RecordOf(const PlayerProfileData& profile, std::string_view id) {
    for (const auto& record : profile.Achievements) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

/// The object named `name` in `scene`, switched off ones included.
Object* FindInScene(const Scene& scene, std::string_view name) {
    // Roots are searched in order and the first match wins, so an object of the same name under a
    // later root is not reached.
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        if (Object* found = Utils::FindChildIncludingDeactivated(scene.Root(i), name))
            return found;
    }
    return nullptr;
}

}  // namespace

// AchievementMenu -------------------------------------------------------------

AchievementMenu::AchievementMenu()
    : RoomMenu(kStateName, kSceneName, OnAchievementMenuOn, OnAchievementMenuOff, false) {}

void AchievementMenu::Describe(Schema<AchievementMenu>& schema) {
    schema.Field("_backButton", &AchievementMenu::_backButton)
        .Field("infoFrame", &AchievementMenu::infoFrame)
        .Field("_achievementObjects", &AchievementMenu::_achievementObjects);
    schema.Handler("LoadAchiProfiledata", &AchievementMenu::LoadAchiProfiledata);
}

RoomFrame* AchievementMenu::Frame() const {
    return infoFrame.Get();
}

void AchievementMenu::LoadAchiProfiledata() {
    // Plaques hidden by an earlier load are still in this list, so they are read again too and can
    // reappear.
    for (const Ref<AchievementObject>& tile : _achievementObjects) {
        if (AchievementObject* live = tile.Get())
            live->LoadAchiProfileData();
    }
}

// AchievementObject -----------------------------------------------------------

void AchievementObject::Describe(Schema<AchievementObject>& schema) {
    schema.Field("achiID", &AchievementObject::achiID)
        .Field("unlockedIcon", &AchievementObject::unlockedIcon)
        .Field("infoFrame", &AchievementObject::infoFrame)
        .Field("button", &AchievementObject::button)
        .Field("_highlightMaterial", &AchievementObject::_highlightMaterial);
    schema.Handler("ShowAchiframe", &AchievementObject::ShowAchiframe)
        .Handler("LoadAchiProfileData", &AchievementObject::LoadAchiProfileData);
}

void AchievementObject::OnStart() {
    if (!infoFrame) {
        if (Object* frame = FindInScene(GetObject().GetScene(), kFrameName))
            infoFrame = Ref<AchievementInfoFrame>(frame->GetComponent<AchievementInfoFrame>());
    }
    if (Button* pressable = button.Get()) {
        Object& target = pressable->GetObject();
        // An object that already has a trigger is left alone, which avoids opening the frame twice
        // for one press.
        if (!target.GetComponent<PointerTrigger>()) {
            auto* trigger = target.AddComponent<PointerTrigger>();
            trigger->AddEntry(PointerEventType::Down,
                              SceneCall{Ref<Object>(GetObject()), "ShowAchiframe", {}, {}});
        }
    }
    if (UiImage* icon = unlockedIcon.Get()) {
        // Remembered before the highlight replaces it, because ShowAchiframe puts this material
        // back on the first press.
        _defaultMaterial = icon->SharedMaterial();
        std::shared_ptr<PlayerProfileData> profile = rooms::Profile();
        // Completion isn't tested here: an unfinished achievement gets the highlight too, but
        // LoadAchiProfileData keeps its icon disabled, so the glow stays unseen until it is
        // completed.
        if (_highlightMaterial && profile && !profile->WasHintSeen(achiID))
            icon->SetMaterial(_highlightMaterial);
    }
}

void AchievementObject::LoadAchiProfileData() {
    if (achiID.empty()) {
        Log::Warning("{} - missing achievement ID", GetObject().Name());
    } else {
        std::shared_ptr<PlayerProfileData> profile = rooms::Profile();
        const PlayerProfileNS::Achievement* record = profile ? RecordOf(*profile, achiID) : nullptr;
        if (!record) {
            Log::Warning("Achievement {} profile data doesn't exist", achiID);
        } else {
            const AchievementManager* manager = AchievementManager::InstanceIfAny();
            const AchievementData* definition = manager ? manager->FindAchievement(achiID) : nullptr;
            _achiProgress = record->progress;
            // Without a definition the target becomes 0, and the SetActive call below then hides
            // the plaque.
            _achiReqValue = definition ? definition->Value() : 0;
            _achiTitle = rooms::TextOf(achiID + "_title");
            _achiDescription = rooms::TextOf(achiID + "_description");
            _isCompleted = _achiProgress >= _achiReqValue;
        }
    }
    // Runs after the warnings as well, using the values kept from before. A plaque that has never
    // loaded still has target 0 and is hidden.
    GetObject().SetActive(_achiReqValue > 0);
    if (UiImage* icon = unlockedIcon.Get())
        icon->SetEnabled(_isCompleted);
}

std::pair<int, int> AchievementObject::ShownValues(std::string_view id, int progress, int required) {
    if (id == kCoverDistance)
        return {progress / kYardsPerMile, required / kYardsPerMile};
    // Other achievements pass through unchanged. The mile conversion above is whole-number
    // division and drops the remainder: 5000 of 17600 yards is shown as 2 of 10 miles.
    return {progress, required};
}

void AchievementObject::ShowAchiframe() {
    if (UiImage* icon = unlockedIcon.Get())
        icon->SetMaterial(_defaultMaterial);
    // The frame gets the converted numbers, so its text and bar agree: 2 of 10 miles fills the bar
    // to 0.2.
    auto [progress, required] = ShownValues(achiID, _achiProgress, _achiReqValue);
    if (AchievementInfoFrame* frame = infoFrame.Get())
        frame->ShowInfoFrame(achiID, _achiTitle, _achiDescription, progress, required);
}

// AchievementInfoFrame --------------------------------------------------------

void AchievementInfoFrame::Describe(Schema<AchievementInfoFrame>& schema) {
    schema.Field("achiTitle", &AchievementInfoFrame::achiTitle)
        .Field("achiDescription", &AchievementInfoFrame::achiDescription)
        .Field("achiProgress", &AchievementInfoFrame::achiProgress)
        .Field("progressBar", &AchievementInfoFrame::progressBar)
        .Field("achiIcon", &AchievementInfoFrame::achiIcon)
        .Field("achievementMenu", &AchievementInfoFrame::achievementMenu);
}

// The room set in the scene is preferred; otherwise the running AchievementMenu is looked up, and
// the result may be null, which the callers in RoomFrame test for.
AchievementMenu* AchievementInfoFrame::Room() const {
    if (AchievementMenu* room = achievementMenu.Get())
        return room;
    return BaseMenu::Instance<AchievementMenu>();
}

void AchievementInfoFrame::OnStart() {
    swapper = Ref<ImageSwapper>(GetComponent<ImageSwapper>());
    rooms::Play(animator, rooms::kWindowHidden);
}

void AchievementInfoFrame::ShowInfoFrame(const std::string& id, const std::string& title,
                                         const std::string& description, int progress, int max) {
    if (Text* text = achiTitle.Get())
        text->SetText(title);
    // The description is a template whose first argument is the target, so it receives max and not
    // the progress.
    if (Text* text = achiDescription.Get())
        text->SetText(Utils::FillFirstArgument(description, rooms::NumberText(max)));
    if (Text* text = achiProgress.Get())
        text->SetText(rooms::NumberText(progress) + " / " + rooms::NumberText(max));
    // The casts keep the fraction: 3 of 4 gives 0.75, where whole-number division would give 0. A
    // target of 0 shows a full bar and avoids dividing by zero.
    if (UiImage* bar = progressBar.Get())
        bar->SetFillAmount(max > 0 ? float(progress) / float(max) : 1.f);
    ShowIcon(achiIcon, id);
    OpenWindow();
    std::shared_ptr<PlayerProfileData> profile = rooms::Profile();
    // An unfinished achievement is not marked, so its highlight is still there to be seen once it
    // is completed.
    if (progress >= max && profile && !profile->WasHintSeen(id))
        profile->SetHintSeen(id);
    OnAchievementCheck.Raise(id);
}

}  // namespace nk
