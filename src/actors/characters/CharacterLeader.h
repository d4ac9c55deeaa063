#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>
#include <vector>

namespace nk {

class Character;
class Object;

template <typename T>
class Schema;

/// The group on a leading customer: the character ids that make it up (the leader
/// first), how many have been created, and the followers themselves. It creates the
/// followers, seats them at the follower seats of the place the leader heads for, sends
/// them after a leaving leader, breaks the group up on demand and takes the followers
/// with it when the leader goes.
class CharacterLeader : public Component {
public:
    /// Seconds after the start at which a follower is created at the leader's position.
    static constexpr double kSpawnDelays[] = {0.1, 0.2, 0.3};

    std::vector<std::string> groupConfig;
    /// The next entry to create; entry 0 is the leader itself.
    int toSpawn = 1;
    std::vector<Ref<Character>> followers;

    static void Describe(Schema<CharacterLeader>& schema);

    void InitGroup(std::vector<std::string> config) { groupConfig = std::move(config); }
    /// Creates the next follower at the leader's position.
    void TrySpawnFollower();
    /// Creates the next follower at the spawn point's child for it. True when nothing was
    /// created (nothing left, or no spawn point children); false after creating one.
    bool TrySpawnFollower(Object* spawnPoint);
    /// Sends each follower to its free seat at the leader's target node.
    void GuideFollowers();
    /// Sends every follower to the leader's target node.
    void ForceFollowersLeave();
    /// Breaks the group up: every follower leaves on its own and this component goes.
    void GoSolo();
    /// The follower's place in the group, or -1.
    int IndexOf(const Character& follower) const;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    /// Creates the follower of entry `toSpawn`; null when there is none or its template
    /// is missing (the entry is used up either way). `ok` is false when nothing was due.
    Character* SpawnNext(bool& due);
    Character* Self() const;
};

}  // namespace nk
