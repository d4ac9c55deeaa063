/*
 * Reads chapter and level numbers out of ids such as "7_12" and turns facts collected by a map
 * screen into decisions. The challenge and timeline answers build on those numbers, while Decide
 * and Swipe work from their fact structs alone. Nothing is stored here between calls: the
 * slow-drag count comes in with SwipeFacts and goes back in SwipeStep, and the caller must keep it
 * for the next frame.
 */
#include "ui/maps/MapRules.h"

#include "framework/utils/Utils.h"
#include "level/core/CEManager.h"
#include "level/core/TMLevel.h"
#include "profile/TMPlayerData.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace nk::maprules {
namespace {

constexpr int kLastStoryLevel = 10;
constexpr float kSettleDistance = 20;
constexpr float kSettleAfter = 0.05f;
/// A drag slower than this part of the least snapping speed counts as resting.
constexpr float kSlowShare = 0.1f;

bool IsLocked(std::string_view rule) {
    std::string lower(rule);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "locked";
}

}  // namespace

int ChapterOf(std::string_view levelName) {
    size_t underscore = levelName.find('_');
    return Utils::ToInt(levelName.substr(0, underscore));
}

int LevelNumberOf(std::string_view levelName) {
    size_t underscore = levelName.find('_');
    if (underscore == std::string_view::npos)
        return 0;
    std::string_view rest = levelName.substr(underscore + 1);
    // A second underscore ends the number, so "7_12" and "7_12_b" both give 12.
    return Utils::ToInt(rest.substr(0, rest.find('_')));
}

bool IsChallenge(std::string_view levelName) {
    return TMLevel::IsChallengeLevel(ChapterOf(levelName), LevelNumberOf(levelName), CEManager::inCEContent);
}

bool IsCompleted(const PlayerProfileNS::Level& record, bool challenge) {
    if (challenge)
        return record.diamond && record.stars > 0;
    return record.stars > 0;
}

TimelineType TimelineFor(std::string_view levelName) {
    return LevelNumberOf(levelName) > kLastStoryLevel ? TimelineType::Gameplay : TimelineType::Intro;
}

Unlock Decide(const UnlockFacts& facts) {
    if (facts.rule.empty())
        return Unlock::Open;
    if (IsLocked(facts.rule))
        return Unlock::Locked;
    // Tested before the Open case, because the same facts can meet both and the pop-in would then
    // be lost.
    if (facts.unlockerExists && facts.unlockerCompleted && facts.unlockerIsLastLevel &&
        !facts.wasLastLevelAnimated)
        return Unlock::New;
    if ((facts.unlockerExists && facts.unlockerOpen && facts.unlockerCompleted) || facts.defaultState)
        return Unlock::Open;
    return Unlock::Locked;
}

SwipeStep Swipe(const SwipeFacts& facts) {
    if (facts.current > 1 && facts.toPrevious && *facts.toPrevious < facts.toCurrent)
        return {facts.current - 1, 0};
    if (facts.current < facts.chapters && facts.toNext && *facts.toNext < facts.toCurrent)
        return {facts.current + 1, 0};
    // With a least speed of 3000 the limit is 300. Three slow frames of 0.02 s count 0.02, 0.04
    // and 0.06, and the third settles the map.
    if (facts.toCurrent > kSettleDistance && facts.speed < kSlowShare * facts.minVelocity) {
        float slowFor = facts.slowFor + facts.frameTime;
        if (slowFor > kSettleAfter)
            return {facts.current, 0};
        return {std::nullopt, slowFor};
    }
    return {std::nullopt, 0};
}

float SnapSpeed(float velocity, float minVelocity, float maxVelocity) {
    // std::clamp needs its bounds in order, so an upper bound below minVelocity is raised to it.
    return std::clamp(velocity, minVelocity, std::max(minVelocity, maxVelocity));
}

}  // namespace nk::maprules
