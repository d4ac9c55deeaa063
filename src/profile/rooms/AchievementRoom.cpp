#include "profile/rooms/AchievementRoom.h"

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/utils/Utils.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfileData.h"
#include "profile/rooms/RoomSupport.h"
#include "ui/effects/SpriteSorting.h"

#include <algorithm>

namespace nk {
namespace {

const PlayerProfileNS::Achievement* RecordOf(const PlayerProfileData& profile, std::string_view id) {
    for (const auto& record : profile.Achievements) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

/// The object named `name` in `scene`, switched off ones included.
Object* FindInScene(const Scene& scene, std::string_view name) {
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        if (Object* found = Utils::FindChildIncludingDeactivated(scene.Root(i), name))
            return found;
    }
    return nullptr;
}

}  // namespace

// AchievementMenu -------------------------------------------------------------

void AchievementMenu::Describe(Schema<AchievementMenu>& schema) {
    schema.Field("_backButton", &AchievementMenu::_backButton)
        .Field("infoFrame", &AchievementMenu::infoFrame)
        .Field("_achievementObjects", &AchievementMenu::_achievementObjects)
        .Field("_mouseInputBlocker", &AchievementMenu::_mouseInputBlocker);
    schema.Handler("BackButtonHandler", &AchievementMenu::BackButtonHandler)
        .Handler("LoadAchiProfiledata", &AchievementMenu::LoadAchiProfiledata);
}

void AchievementMenu::OnMenuStart() {
    BaseMenu::OnMenuStart();
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects(&GetObject());
    if (!_listens) {
        _listens = true;
        PlayerProfileMenuLinks::OnPlayerSelectEv.Subscribe(this, [this] { LoadAchiProfiledata(); });
    }
    _leaving = false;
    OnAchievementMenuOn.Raise();
    Show(rooms::kShowTime);
    _animDelay = 0;
}

void AchievementMenu::OnShowStart() {
    LoadAchiProfiledata();
    if (AchievementInfoFrame* frame = infoFrame.Get())
        frame->GetObject().SetActive(false);
    rooms::SetShown(_mouseInputBlocker, false);
}

void AchievementMenu::LoadAchiProfiledata() {
    for (const Ref<AchievementObject>& tile : _achievementObjects) {
        if (AchievementObject* live = tile.Get())
            live->LoadAchiProfileData();
    }
}

void AchievementMenu::ReleaseFrameFlag() {
    Ref<AchievementMenu> self(this);
    Utils::DelayedCall(this, rooms::kFrameFlagDelay, [self] {
        if (AchievementMenu* room = self.Get())
            room->isFrameOpen = false;
    });
}

void AchievementMenu::BackButtonHandler() {
    if (_leaving)
        return;
    _leaving = true;
    OnAchievementMenuOff.Raise();
    OnComplete();
}

void AchievementMenu::OnComplete() {
    rooms::Leave(kSceneName);
}

void AchievementMenu::OnHideComplete() {
    BaseMenu::OnHideComplete();
    OnComplete();
}

void AchievementMenu::OnUpdate() {
    BaseMenu::OnUpdate();
    if (!isFrameOpen && EscapeFor(kStateName))
        BackButtonHandler();
}

void AchievementMenu::OnDestroy() {
    PlayerProfileMenuLinks::OnPlayerSelectEv.UnsubscribeAll(this);
    BaseMenu::OnDestroy();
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
        if (!target.GetComponent<PointerTrigger>()) {
            auto* trigger = target.AddComponent<PointerTrigger>();
            trigger->AddEntry(PointerEventType::Down,
                              SceneCall{Ref<Object>(GetObject()), "ShowAchiframe", {}, {}});
        }
    }
    if (UiImage* icon = unlockedIcon.Get()) {
        _defaultMaterial = icon->SharedMaterial();
        std::shared_ptr<PlayerProfileData> profile = rooms::Profile();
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
            _achiReqValue = definition ? definition->Value() : 0;
            _achiTitle = rooms::TextOf(achiID + "_title");
            _achiDescription = rooms::TextOf(achiID + "_description");
            _isCompleted = _achiProgress >= _achiReqValue;
        }
    }
    GetObject().SetActive(_achiReqValue > 0);
    if (UiImage* icon = unlockedIcon.Get())
        icon->SetEnabled(_isCompleted);
}

std::pair<int, int> AchievementObject::ShownValues(std::string_view id, int progress, int required) {
    if (id == kCoverDistance)
        return {progress / kYardsPerMile, required / kYardsPerMile};
    return {progress, required};
}

void AchievementObject::ShowAchiframe() {
    if (UiImage* icon = unlockedIcon.Get())
        icon->SetMaterial(_defaultMaterial);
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
        .Field("backBtn", &AchievementInfoFrame::backBtn)
        .Field("animator", &AchievementInfoFrame::animator)
        .Field("_mouseInputBlocker", &AchievementInfoFrame::_mouseInputBlocker)
        .Field("achievementMenu", &AchievementInfoFrame::achievementMenu)
        .Field("_delay", &AchievementInfoFrame::_delay);
    schema.Handler("BackButtonHandler", &AchievementInfoFrame::BackButtonHandler);
}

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
    if (Text* text = achiDescription.Get())
        text->SetText(rooms::WithValue(description, rooms::NumberText(max)));
    if (Text* text = achiProgress.Get())
        text->SetText(rooms::NumberText(progress) + " / " + rooms::NumberText(max));
    if (UiImage* bar = progressBar.Get())
        bar->SetFillAmount(max > 0 ? float(progress) / float(max) : 1.f);
    ImageSwapper* pictures = swapper ? swapper.Get() : GetComponent<ImageSwapper>();
    if (UiImage* icon = achiIcon.Get(); icon && pictures)
        icon->SetSprite(pictures->SwapAchiIcon(id));
    rooms::SetShown(_mouseInputBlocker, true);
    _closing = false;
    GetObject().SetActive(true);
    rooms::Play(animator, rooms::kWindowIn);
    AchievementMenu* room = Room();
    if (room)
        room->isFrameOpen = true;
    std::shared_ptr<PlayerProfileData> profile = rooms::Profile();
    if (progress >= max && profile && !profile->WasHintSeen(id))
        profile->SetHintSeen(id);
    OnAchievementCheck.Raise(id);
}

void AchievementInfoFrame::BackButtonHandler() {
    if (_closing || !GetObject().IsActive())
        return;
    _closing = true;
    if (AchievementMenu* room = Room())
        room->ReleaseFrameFlag();
    rooms::Play(animator, rooms::kWindowOut);
    Ref<AchievementInfoFrame> self(this);
    Utils::DelayedCall(this, _delay, [self] {
        if (AchievementInfoFrame* frame = self.Get()) {
            frame->GetObject().SetActive(false);
            rooms::SetShown(frame->_mouseInputBlocker, false);
        }
    });
}

void AchievementInfoFrame::OnUpdate() {
    if (_closing || BaseMenu::_changingState)
        return;
    InputSystem* input = InputSystem::Find(GetWorld());
    if (input && input->KeyDown(Key::Escape))
        BackButtonHandler();
}

}  // namespace nk
