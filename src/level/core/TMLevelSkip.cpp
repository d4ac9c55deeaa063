// The cutscene skip of the level controller: the skip button, the Intro skip (the scene
// put into the Intro's final state, then Gameplay), the first level's fast-forward to the
// tutorial's offer, and the Outro skip.

#include "level/core/TMLevel.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/characters/Character.h"
#include "actors/stations/Usable.h"
#include "actors/story/ActionFade.h"
#include "actors/story/ActionStory.h"
#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/scene/World.h"
#include "engine/widgets/SceneCall.h"
#include "engine/widgets/Selectable.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/startup/TMInitManager.h"
#include "framework/startup/TMStatics.h"
#include "framework/utils/Utils.h"
#include "level/timeline/TMTimeline.h"
#include "ui/bubbles/Bubble.h"
#include "ui/camera/CameraScaller.h"
#include "ui/hud/HUD.h"
#include "ui/menus/BaseUIManager.h"

#include <algorithm>
#include <exception>
#include <map>

namespace nk {
namespace {

/// Sets the time scale back to 1 when it goes, whichever way the skip ends.
struct TimeRunsAgain {
    World& world;
    ~TimeRunsAgain() { world.SetTimeScale(1); }
};

constexpr const char* kSkipButtonsPath = "Canvas/HUD/SkipButtons";
constexpr const char* kSkipHandler = "SkipCutscene";
constexpr const char* kFirstLevel = "1_1";
constexpr const char* kChangeLocationAction = "actionChangeLocation";
constexpr const char* kAnimatorStateAction = "actionAnimatorState";
constexpr const char* kStoryAction = "actionStory";
constexpr const char* kLeaveAction = "actionLeave";
constexpr const char* kTutorialStartAction = "actionTutorialStart";
constexpr double kFadeSeconds = 1;       // real time the skip's fade covers
constexpr double kHudFadeSeconds = 1;    // the HUD's return after the fast-forward
constexpr float kPoseRushSpeed = 1e11f;  // an animator this fast shows a pose's last frame
constexpr double kPoseRushSeconds = 0.5;

/// The rows of a timeline table in the order of their keys.
std::vector<Sheet::Row> RowsByKey(const Sheet& sheet) {
    std::vector<Sheet::Row> rows;
    if (!sheet)
        return rows;
    for (Sheet::Row row : sheet)
        rows.push_back(row);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Sheet::Row& a, const Sheet::Row& b) { return a.Id() < b.Id(); });
    return rows;
}

/// A live object of that name; one already on its way out counts as none.
Object* LiveObject(World& world, std::string_view name) {
    Object* object = name.empty() ? nullptr : world.FindByName(name);
    return object && !object->IsDoomed() ? object : nullptr;
}

Animator* PoseAnimator(const Object& actor) {
    if (auto* own = actor.GetComponent<Animator>())
        return own;
    if (auto* character = actor.GetComponent<Character>(); character && character->animator)
        return character->animator.Get();
    return actor.GetComponentInChildren<Animator>();
}

}  // namespace

TMLevel::IntroEnding TMLevel::ReadIntroEnding(const Sheet& intro, std::string_view playable) {
    IntroEnding ending;
    std::map<std::string, std::string, std::less<>> stays;  // actor to entry
    for (const Sheet::Row& row : RowsByKey(intro)) {
        std::string action = row["#action"];
        std::string actor = row["#actor"];
        std::string target = row["#target"];
        if (actor == playable && !target.empty())
            ending.post = target;
        if (action == kChangeLocationAction)
            ending.location = target;
        if (action == kAnimatorStateAction)
            ending.poses[actor] = row["#emot"];
        if (actor.empty() || actor == playable)
            continue;
        if (action == kLeaveAction)
            stays.erase(actor);
        else if (!std::string(row["#persistent"]).empty())
            stays[actor] = row.Id();
    }
    for (const auto& [actor, entry] : stays)
        ending.stayers.push_back(entry);
    std::sort(ending.stayers.begin(), ending.stayers.end());
    return ending;
}

TMLevel::TutorialEnding TMLevel::ReadTutorialEnding(const Sheet& timeline) {
    TutorialEnding ending;
    for (const Sheet::Row& row : RowsByKey(timeline)) {
        std::string action = row["#action"];
        if (action == kTutorialStartAction) {
            ending.start = row.Id();
            break;
        }
        std::string actor = row["#actor"];
        if (action == kAnimatorStateAction) {
            ending.poses[actor] = row["#emot"];
        } else if (action == kLeaveAction) {
            if (std::find(ending.removed.begin(), ending.removed.end(), actor) == ending.removed.end())
                ending.removed.push_back(actor);
            ending.places.erase(actor);
            ending.emots.erase(actor);
        } else if (action == kStoryAction) {
            if (std::string target = row["#target"]; !target.empty())
                ending.places[actor] = target;
            if (std::string emot = row["#emot"]; !emot.empty())
                ending.emots[actor] = emot;
        }
    }
    return ending;
}

void TMLevel::AttachSkipButtonIfNull(bool shown) {
    if (Object* buttons = skipBtn.Get()) {
        buttons->SetActive(shown);
        return;
    }
    Ref<TMLevel> self(this);
    auto attach = [self, shown] {
        TMLevel* level = self.Get();
        if (!level)
            return;
        Object* buttons = level->GetWorld().FindByPath(kSkipButtonsPath);
        if (!buttons)
            return;
        level->skipBtn = Ref<Object>(buttons);
        // The HUD scene brings the buttons switched off and unbound: from now on the group
        // alone shows or hides them, and their press is the skip.
        for (Button* button : buttons->GetComponentsInChildren<Button>(true)) {
            if (button->onClick.Empty())
                button->onClick.Add(SceneCall{Ref<Object>(&level->GetObject()), kSkipHandler, "", {}});
            button->GetObject().SetActive(true);
        }
        buttons->SetActive(shown);
    };
    if (BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny())
        scenes->DoWhenHUDLoaded(attach);
    else
        attach();
}

void TMLevel::SkipCutscene() {
    bool intro = currentTimelineType == TimelineType::Intro;
    bool outro = currentTimelineType == TimelineType::Outro;
    // A second press while the first is under way, or after the Outro was left, does nothing.
    if ((!intro && !outro) || _skipPending || (outro && _skippedCutscene))
        return;
    _skippedCutscene = true;
    _isOn = false;
    BaseUIManager* menus = BaseUIManager::InstanceIfAny();
    if (outro) {
        OnOutroSkip.Raise();
        OnGameplayEnd.Raise();
        if (menus)
            menus->ChangeFSMState("OnComplete");
        TMInitManager::isCutsceneActive = false;
        return;
    }
    OnIntroSkip.Raise();
    GetWorld().SetTimeScale(0);
    if (!TMStatics::debug && menus)
        menus->ChangeFSMState("OnFade");
    _skipPending = true;
    if (_fileName == kFirstLevel) {
        Utils::DelayedCall(
            this, kFadeSeconds, [this] { SkipToTutorial(); }, true);
        return;
    }
    Utils::DelayedCall(
        this, kFadeSeconds, [this] { SkipIntroDelay(); }, true);
    TMInitManager::isCutsceneActive = false;
}

void TMLevel::SkipIntroDelay() {
    _skipPending = false;
    // Time runs again however this ends: the Intro may have ended during the fade.
    TimeRunsAgain timeBack{GetWorld()};
    if (currentTimelineType != TimelineType::Intro)
        return;
    World& world = GetWorld();
    RemoveActors();
    EndCutsceneActions();
    EndStoryBeats();
    ResetCamera();
    IntroEnding ending = ReadIntroEnding(_currentTimelineSheet, playableCharacter);
    PlayFinalPoses(ending.poses);
    if (!ending.location.empty())
        ChangeLocation(ending.location);
    ActionData heroine;
    heroine.actor = playableCharacter;
    heroine.target = ending.post;
    heroine.type = "ActionEmpty";
    CreateActorIfNull(heroine);
    for (Usable* usable : world.FindAll<Usable>())
        usable->isBlocked = false;
    Ref<TMLevel> self(this);
    // The actors that stay for the day come back a frame later, once the old ones are gone.
    Utils::WaitFrame(this, [self, stayers = ending.stayers] {
        TMLevel* level = self.Get();
        if (!level || level->currentTimelineType != TimelineType::Intro)
            return;
        ActionManager* actions = ActionManager::Instance();
        for (const std::string& entry : stayers) {
            const ActionData* data = level->_timeline ? level->_timeline->EntryData(entry) : nullptr;
            if (data && actions)
                actions->CreateAction(*data);
        }
        level->SetNextTimeline();
    });
}

void TMLevel::SkipToTutorial() {
    _skipPending = false;
    TimeRunsAgain timeBack{GetWorld()};
    if (currentTimelineType != TimelineType::Intro)
        return;
    World& world = GetWorld();
    EndCutsceneActions();
    ResetCamera();
    TutorialEnding ending = ReadTutorialEnding(_currentTimelineSheet);
    for (const std::string& actor : ending.removed) {
        if (Object* object = LiveObject(world, actor))
            world.Destroy(*object);
    }
    // An actor whose entrance was skipped is not on stage yet: the offer's entry brings
    // whoever it needs.
    for (const auto& [actor, place] : ending.places) {
        Object* object = LiveObject(world, actor);
        Object* node = LiveObject(world, place);
        if (!object)
            continue;
        if (!node) {
            Log::Error("actor {} node {}", actor, place);
            continue;
        }
        object->SetWorldPosition(node->WorldPosition());
    }
    for (const auto& [actor, emot] : ending.emots) {
        Object* object = LiveObject(world, actor);
        if (!object)
            continue;
        Character* character = object->GetComponent<Character>();
        if (!character) {
            Log::Error("actor {} emot {}", actor, emot);
            continue;
        }
        for (Action* action : object->GetComponents<Action>())
            world.Destroy(*action);
        character->InjectEmot(emot);
    }
    PlayFinalPoses(ending.poses);
    for (Bubble* owner : world.FindAll<Bubble>())
        owner->TryDestroyCurrentBubble(false);
    if (HUD* hud = HUD::Instance())
        hud->CurrentHUD().ToggleHUD(true, float(kHudFadeSeconds));
    AttachSkipButtonIfNull(false);
    Ref<TMLevel> self(this);
    Utils::DelayedCall(
        this, kFadeSeconds,
        [self, start = ending.start] {
            if (TMLevel* level = self.Get()) {
                level->JumpTo(start);
                level->_isOn = true;
            }
        },
        true);
}

void TMLevel::EndCutsceneActions() {
    // Fades and location changes sit on objects that are no characters; left running
    // they would come back in Gameplay, black the screen or clear the stage.
    ActionFade::RemoveAll(GetWorld());
    ActionChangeLocation::RemoveAll(GetWorld());
}

void TMLevel::EndStoryBeats() {
    // A beat on an object that is no character (a flashback figure, a prop that speaks)
    // outlives RemoveActors; left alive it would hold the day's clock and take its taps.
    World& world = GetWorld();
    for (ActionStory* beat : world.FindAll<ActionStory>()) {
        if (beat->IsDoomed() || beat->GetObject().IsDoomed())
            continue;
        if (Bubble* bubble = beat->GetObject().GetComponent<Bubble>())
            bubble->TryDestroyCurrentBubble(false);
        world.DestroyNow(*beat);
    }
}

void TMLevel::PlayFinalPoses(const std::map<std::string, std::string, std::less<>>& poses) {
    for (const auto& [actor, pose] : poses) {
        Object* object = LiveObject(GetWorld(), actor);
        Animator* animator = object ? PoseAnimator(*object) : nullptr;
        if (!animator)
            continue;
        animator->SetSpeed(kPoseRushSpeed);
        animator->Play(pose);
        Ref<Animator> rushed(animator);
        Utils::DelayedCall(animator, kPoseRushSeconds, [rushed] {
            if (Animator* live = rushed.Get())
                live->SetSpeed(1);
        });
    }
}

void TMLevel::RemoveActors() {
    World& world = GetWorld();
    for (Character* character : world.FindAll<Character>())
        world.Destroy(character->GetObject());
}

void TMLevel::ResetCamera() {
    World& world = GetWorld();
    if (CameraScaller* camera = world.FindFirst<CameraScaller>())
        camera->ZoomReset();
    // A pan may sit on this object or on the camera container; either goes, its move stopped.
    ActionCamera::RemoveAll(world);
    if (Object* container = world.FindByName(ActionCamera::kContainerName)) {
        Vec3 position = container->LocalPosition();
        container->SetLocalPosition(Vec3(0, 0, position.z));
    }
}

}  // namespace nk
