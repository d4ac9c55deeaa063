/*
 * Grows a leading customer's group from `groupConfig`, with `toSpawn` as the cursor that both
 * spawning routes advance through SpawnNext. Timers set in OnStart create followers at the
 * leader's position, while the spawn point overload is called from outside and places them on
 * child objects. Once the cursor passes the last entry, GuideFollowers sends the followers to
 * their seats. The followers list also decides who dies with the leader: OnDestroy destroys
 * whoever is still in it, and GoSolo empties it first.
 */
#include "actors/characters/CharacterLeader.h"

#include "actors/actions/ActionManager.h"
#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "framework/utils/Utils.h"

#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace nk {

namespace {

constexpr std::string_view kActorTemplates = "Prefabs/Actors/";

}  // namespace

void CharacterLeader::Describe(Schema<CharacterLeader>& schema) {
    schema.Field("groupConfig", &CharacterLeader::groupConfig).Field("toSpawn", &CharacterLeader::toSpawn);
}

Character* CharacterLeader::Self() const {
    return GetComponent<Character>();
}

// The position is among the followers created, not in `groupConfig`. If the template of entry 1 is
// missing, the follower of entry 2 gets index 0.
int CharacterLeader::IndexOf(const Character& follower) const {
    auto found =
        std::find(followers.begin(), followers.end(), Ref<Character>(const_cast<Character*>(&follower)));
    return found == followers.end() ? -1 : int(found - followers.begin());
}

Character* CharacterLeader::SpawnNext(bool& due) {
    // An empty entry is not due and does not move the cursor, so the entries after it are not
    // reached either.
    due = toSpawn >= 0 && toSpawn < int(groupConfig.size()) && !groupConfig[size_t(toSpawn)].empty();
    if (!due)
        return nullptr;
    std::string path = std::string(kActorTemplates) + groupConfig[size_t(toSpawn)];
    // Advanced before the template lookup, so an entry that fails is not tried again. With entries
    // a, b, c and `toSpawn` 1, this call uses b and leaves 2.
    ++toSpawn;
    auto* loader = GetWorld().GetService<SceneLoader>();
    if (!loader || !loader->FindTemplate(path)) {
        Log::Warning("No follower template {}", path);
        return nullptr;
    }
    Object* made = loader->Instantiate(path, GetObject().Parent(), GetObject().LocalPosition());
    Character* follower = made ? made->GetComponent<Character>() : nullptr;
    if (!follower) {
        Log::Warning("Follower template {} has no character", path);
        return nullptr;
    }
    follower->characterType = Character::CharacterType::generic;
    follower->isFollower = true;
    follower->leader = Self();
    followers.emplace_back(follower);
    return follower;
}

void CharacterLeader::TrySpawnFollower() {
    bool due = false;
    // A used-up entry counts even when no follower came of it, so a missing last template still
    // lets the others be seated.
    if (SpawnNext(due) || due) {
        if (toSpawn >= int(groupConfig.size()))
            GuideFollowers();
    }
}

bool CharacterLeader::TrySpawnFollower(Object* spawnPoint) {
    bool due = toSpawn < int(groupConfig.size()) && !groupConfig[size_t(toSpawn)].empty();
    if (!due || !spawnPoint || spawnPoint->ChildCount() == 0)
        return true;
    // Taken before SpawnNext moves the cursor: entry 0 is the leader, so entry 1 belongs to child
    // 0.
    size_t seat = size_t(toSpawn - 1);
    Character* follower = SpawnNext(due);
    if (follower) {
        // A spawn point with fewer children than followers puts the rest on the point itself.
        Object* place = seat < spawnPoint->ChildCount() ? spawnPoint->Child(seat) : spawnPoint;
        follower->GetObject().SetWorldPosition(place->WorldPosition());
    }
    if (toSpawn >= int(groupConfig.size()))
        GuideFollowers();
    // False means that an entry was used up, also when its template gave no follower.
    return false;
}

void CharacterLeader::GuideFollowers() {
    Character* self = Self();
    auto* place = self ? dynamic_cast<NodeQueue*>(self->GetTargetNode()) : nullptr;
    if (!place || place->followerNodes.empty())
        return;
    for (size_t i = 0; i < followers.size(); ++i) {
        Character* follower = followers[i].Get();
        NodeFollower* seat = i < place->followerNodes.size() ? place->followerNodes[i].Get() : nullptr;
        // Follower i only ever gets seat i. An occupied seat is skipped, whether its own follower
        // or someone else sits there, so repeated calls do not disturb those already seated.
        if (!follower || !seat || seat->GetCharacter())
            continue;
        follower->MoveToNode(seat);
    }
}

void CharacterLeader::ForceFollowersLeave() {
    Character* self = Self();
    Node* target = self ? self->GetTargetNode() : nullptr;
    for (const Ref<Character>& member : followers) {
        if (Character* follower = member.Get())
            follower->MoveToNode(target);
    }
}

void CharacterLeader::GoSolo() {
    ActionManager* manager = ActionManager::Instance();
    std::optional<ActionData> leave = manager ? manager->Get("actionLeave") : std::nullopt;
    for (const Ref<Character>& member : followers) {
        Character* follower = member.Get();
        if (!follower)
            continue;
        follower->leader.Reset();
        if (leave)
            manager->CreateAction(*leave, &follower->GetObject(), nullptr);
    }
    // Has to come before the component is destroyed, because OnDestroy would otherwise destroy the
    // followers that were just sent off.
    followers.clear();
    GetWorld().Destroy(*this);
}

void CharacterLeader::OnStart() {
    // Each timer creates at most one follower. With three entries the first two timers create both
    // followers and the third finds nothing due.
    for (double delay : kSpawnDelays)
        Utils::DelayedCall(this, delay, [self = Ref<CharacterLeader>(this)] {
            if (CharacterLeader* group = self.Get())
                group->TrySpawnFollower();
        });
}

void CharacterLeader::OnDestroy() {
    if (GetWorld().IsTearingDown())
        return;  // the scene takes the followers with it
    for (const Ref<Character>& member : followers) {
        if (Character* follower = member.Get())
            GetWorld().DestroyNow(follower->GetObject());
    }
}

}  // namespace nk
