/*
 * Stages cutscenes through small actions that read their settings from aData and apply them to the
 * camera, an animator, the sound manager or objects found by name in the world. Each type
 * overrides one step of the base action, and that choice decides whether its effect comes at the
 * start, the fire or the completion. Lookups happen when that step runs, and a missing object or
 * service usually skips the effect while the action still goes on to its end.
 */
#include "actors/story/presentation/PresentationActions.h"

#include "actors/characters/Character.h"
#include "actors/characters/Companions.h"
#include "actors/stations/Usable.h"
#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "ui/camera/CameraScaller.h"
#include "ui/effects/AnimationManager.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace nk {
namespace {

// Must not be empty: the loop in CharacterName would then find it forever.
constexpr std::string_view kCloneSuffix = "(Clone)";
// Has to be lower case, since StartsEffect lowers the id and not this word.
constexpr std::string_view kStartWord = "play";

/// The animator an actor plays its poses on: its own, the one its character names, or
/// the first below it.
Animator* ActorAnimator(const Object& actor) {
    if (auto* own = actor.GetComponent<Animator>())
        return own;
    if (auto* character = actor.GetComponent<Character>(); character && character->animator)
        return character->animator.Get();
    // This can still be null, so both pose actions test the result before playing.
    return actor.GetComponentInChildren<Animator>();
}

}  // namespace

void ActionCameraZoom::Describe(Schema<ActionCameraZoom>& /*schema*/) {}
void ActionCameraUnzoom::Describe(Schema<ActionCameraUnzoom>& /*schema*/) {}
void ActionPlayAnimation::Describe(Schema<ActionPlayAnimation>& /*schema*/) {}
void ActionAnimatorState::Describe(Schema<ActionAnimatorState>& /*schema*/) {}
void ActionAddAnimationPrefix::Describe(Schema<ActionAddAnimationPrefix>& /*schema*/) {}
void ActionPlaySound::Describe(Schema<ActionPlaySound>& /*schema*/) {}
void ActionPlaySoundLooping::Describe(Schema<ActionPlaySoundLooping>& /*schema*/) {}
void ActionStopLoopingSound::Describe(Schema<ActionStopLoopingSound>& /*schema*/) {}
void ActionPlayMusic::Describe(Schema<ActionPlayMusic>& /*schema*/) {}
void ActionParticleSystem::Describe(Schema<ActionParticleSystem>& /*schema*/) {}
void ActionToggle::Describe(Schema<ActionToggle>& /*schema*/) {}
void ActionSetSpeed::Describe(Schema<ActionSetSpeed>& /*schema*/) {}
void ActionDisableUsable::Describe(Schema<ActionDisableUsable>& /*schema*/) {}

// Camera ------------------------------------------------------------------------------

void ActionCameraZoom::Fire() {
    // The base fire comes first, so it takes place even when the camera or the target is missing
    // and the method returns early.
    Action::Fire();
    auto* camera = GetComponent<CameraScaller>();
    if (!camera) {
        Log::Warning("ActionCameraZoom {}: no camera scaler on {}", aData.id, GetObject().Name());
        return;
    }
    Object* target = GetWorld().FindByName(aData.item);
    if (!target) {
        Log::Warning("ActionCameraZoom {}: no object {} to zoom to", aData.id, aData.item);
        return;
    }
    camera->Zoom(target, Utils::ToFloat(aData.duration));
}

void ActionCameraUnzoom::Fire() {
    Action::Fire();
    if (auto* camera = GetComponent<CameraScaller>())
        camera->UnZoom(Utils::ToFloat(aData.duration));
    else
        Log::Warning("ActionCameraUnzoom {}: no camera scaler on {}", aData.id, GetObject().Name());
}

// Poses -------------------------------------------------------------------------------

std::string ActionPlayAnimation::CharacterName(std::string_view objectName) {
    std::string name(objectName);
    // Each search starts over at the front, so repeated suffixes go too: "Cook(Clone)(Clone)"
    // becomes "Cook(Clone)" and then "Cook".
    for (size_t at = name.find(kCloneSuffix); at != std::string::npos; at = name.find(kCloneSuffix))
        name.erase(at, kCloneSuffix.size());
    return name;
}

void ActionPlayAnimation::Fire() {
    if (Animator* animator = ActorAnimator(GetObject())) {
        AnimationManager* clips = AnimationManager::Instance();
        // The override comes before Play so that the state starts with the new clip. A missing
        // manager counts as a missing clip.
        if (auto clip = clips ? clips->GetAnimation(CharacterName(GetObject().Name()), aData.emot) : nullptr)
            animator->OverrideClip(kIdleState, std::move(clip));
        animator->Play(kIdleState);
    }
    // Named with its class, the call goes straight to the base completion and passes by any
    // override in a derived type.
    Action::OnComplete();
}

void ActionAnimatorState::Fire() {
    // An empty state name leaves the current pose alone, and the action still ends.
    if (Animator* animator = ActorAnimator(GetObject()); animator && !aData.emot.empty())
        animator->Play(aData.emot);
    OnComplete();
}

std::string ActionAddAnimationPrefix::PrefixOf(std::string_view item) {
    std::string prefix(item);
    // "sad" gives "sad_", "sad_" stays as it is, and an empty item gives "_".
    if (!Utils::EndsWith(prefix, "_"))
        prefix += '_';
    return prefix;
}

void ActionAddAnimationPrefix::Fire() {
    // The prefix is stored before the base fire, so whatever that fire sets off already finds it.
    if (Character* character = GetCharacter())
        character->animPrefix = PrefixOf(aData.item);
    Action::Fire();
    OnComplete();
}

// Sound -------------------------------------------------------------------------------

void ActionPlaySound::Fire() {
    Action::Fire();
    SoundManager* sound = SoundManager::InstanceIfAny();
    if (!sound)
        return;
    float delay = Utils::ToFloat(aData.duration);
    if (delay <= 0) {
        sound->TryPlaySound(aData.text);
        return;
    }
    Ref<SoundManager> manager(sound);
    // The id is copied because the action and its data may be gone when the delay ends; the
    // manager is looked up again through its reference for the same reason.
    Utils::DelayedCall(sound, delay, [manager, id = aData.text] {
        if (SoundManager* live = manager.Get())
            live->TryPlaySound(id);
    });
}

void ActionPlaySoundLooping::Fire() {
    Action::Fire();
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlayLoopingSound(aData.text);
}

void ActionStopLoopingSound::Fire() {
    Action::Fire();
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->StopLoopingSound(std::string_view(aData.text));
}

void ActionPlayMusic::Fire() {
    Action::Fire();
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->PlayMusic(aData.item);
}

// Effects and switches ----------------------------------------------------------------

bool ActionParticleSystem::StartsEffect(std::string_view actionId) {
    // The word may stand anywhere in the id: "Replay_1" starts an effect just as "PlaySmoke" does.
    return Utils::ToLower(actionId).find(kStartWord) != std::string::npos;
}

void ActionParticleSystem::Init(const ActionData& data) {
    Action::Init(data);
    World& world = GetWorld();
    if (!StartsEffect(aData.id)) {
        if (Object* effect = world.FindByName(aData.text))
            world.Destroy(*effect);
        return;
    }
    SceneLoader* loader = world.GetService<SceneLoader>();
    if (!loader)
        return;
    Object* place = world.FindByName(aData.target);
    if (!place)
        Log::Warning("ActionParticleSystem {}: no object {} to place the effect at", aData.id, aData.target);
    Vec3 position = place ? place->WorldPosition() : Vec3(0);
    Object* effect = loader->Instantiate(std::string(kTemplateFolder) + aData.item, nullptr, position);
    if (!effect)
        return;
    // This name is the link to a later removing action, which finds the effect by the same text.
    effect->SetName(aData.text);
    for (ParticleSystem* particles : effect->GetComponentsInChildren<ParticleSystem>())
        particles->Play();
}

std::optional<bool> ActionToggle::RequestedState(std::string_view actionId) {
    std::string lower = Utils::ToLower(actionId);
    // Only the ending counts: "Lamp_ON" gives true and "Lamp_Off" gives false, but "Balloon" also
    // ends in "on" and gives true.
    if (Utils::EndsWith(lower, "on"))
        return true;
    if (Utils::EndsWith(lower, "off"))
        return false;
    return std::nullopt;
}

void ActionToggle::OnComplete() {
    if (std::optional<bool> state = RequestedState(aData.id)) {
        // The scan does not stop at the first match, so objects sharing the name and several
        // components on one object are all switched.
        for (Togglable* toggle : GetWorld().FindAll<Togglable>()) {
            if (toggle->GetObject().Name() != aData.item)
                continue;
            // Exceptions are caught per component, so one that throws does not keep the others
            // from switching or the action from completing.
            try {
                toggle->Toggle(*state);
            } catch (const std::exception& error) {
                Log::Warning("ActionToggle {}", error.what());
            }
        }
    }
    Action::OnComplete();
}

void ActionSetSpeed::OnComplete() {
    if (Character* character = GetCharacter()) {
        character->characterData.walkSpeed = aData.item;
        character->characterData.storySpeed = aData.item;
    }
    Action::OnComplete();
}

// Stations ----------------------------------------------------------------------------

std::vector<std::string> ActionDisableUsable::StationNames(std::string_view target) {
    std::vector<std::string> names;
    size_t start = 0;
    // Take "oven" and "sink" with two blanks between, size 10: the passes cover 0 to 4, an empty
    // range at 5, and 6 to 10, giving two names. Then start is 11 and the loop ends. An empty
    // target makes one pass and gives no names.
    while (start <= target.size()) {
        size_t end = target.find_first_of(" \t\r\n", start);
        if (end == std::string_view::npos)
            end = target.size();
        if (end > start)
            names.emplace_back(target.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

void ActionDisableUsable::Fire() {
    World& world = GetWorld();
    for (const std::string& name : StationNames(aData.target)) {
        Object* object = world.FindByName(name);
        // An object without a Usable is treated like an unknown name, and the names after it are
        // still handled.
        Usable* station = object ? object->GetComponent<Usable>() : nullptr;
        if (!station) {
            Log::Warning("ActionDisableUsable {}: no station {}", aData.id, name);
            continue;
        }
        station->SetEnabled(false);
        if (Object* nodes = station->nodeContainer.Get())
            nodes->SetActive(false);
        for (Collider2D* collider : object->GetComponentsInChildren<Collider2D>())
            collider->SetEnabled(false);
    }
    Action::Fire();
}

}  // namespace nk
