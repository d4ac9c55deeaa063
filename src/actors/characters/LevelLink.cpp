/*
 * Reads the current level's timeline and playable character, with fixed answers when no level
 * exists, so callers need no null check.
 */
#include "actors/characters/LevelLink.h"

#include "level/core/TMLevel.h"

namespace nk {

TimelineType LevelLink::CurrentTimeline() {
    TMLevel* level = TMLevel::InstanceIfAny();
    return level ? level->currentTimelineType : TimelineType::Edit;
}

std::string LevelLink::PlayableCharacter() {
    TMLevel* level = TMLevel::InstanceIfAny();
    return level ? level->playableCharacter : std::string("Nelka");
}

}  // namespace nk
