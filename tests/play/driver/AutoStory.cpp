/*
 * Drives a story scene from the player's side and then judges the state it leaves behind.
 * StepStory times each scene from the frame its timeline type changes and presses or taps;
 * StepGameplay waits a little into the day and has CheckStart compare the world with the cast the
 * Intro sheet implies. Both are meant to be called once a frame with the same clock, and their
 * findings gather in one result.
 */
#include "AutoStory.h"

#include "Driver.h"

#include "actors/story/ActionStory.h"
#include "engine/scene/World.h"
#include "level/core/TMLevel.h"

#include <fmt/format.h>
#include <algorithm>

namespace nk::drive {
namespace {

constexpr const char* kSkipButtonPath = "Canvas/HUD/SkipButtons/Vertical/SkipButton";
constexpr const char* kLeaveAction = "actionLeave";
constexpr const char* kCurtain = "StoryCurtain";  // the black screen a lasting fade leaves

// An object already doomed may still be found by name, so it is counted as gone.
bool Live(const World& world, std::string_view name) {
    Object* object = world.FindByName(name);
    return object && !object->IsDoomed();
}

}  // namespace

StoryProbe::StoryProbe(World& world, Driver& driver, StoryProbeOptions options)
    : _world(world), _driver(driver), _options(options) {}

std::vector<std::string> StoryProbe::ExpectedCast(const Sheet& intro, std::string_view playable) {
    std::vector<Sheet::Row> rows;
    for (Sheet::Row row : intro)
        rows.push_back(row);
    // Entries and leavings are replayed in id order, whatever order the sheet lists them in; rows
    // with equal ids keep their sheet order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Sheet::Row& a, const Sheet::Row& b) { return a.Id() < b.Id(); });
    std::vector<std::string> cast{std::string(playable)};
    // For example, A and B enter as persistent in rows 1 and 2 and A leaves in row 3: the cast
    // ends as the playable character and B.
    for (const Sheet::Row& row : rows) {
        std::string actor = row["#actor"];
        // The playable character is in the list from the start, and skipping her rows means that
        // no leave action can take her out.
        if (actor.empty() || actor == playable)
            continue;
        auto known = std::find(cast.begin(), cast.end(), actor);
        if (std::string(row["#action"]) == kLeaveAction) {
            if (known != cast.end())
                cast.erase(known);
        } else if (!std::string(row["#persistent"]).empty() && known == cast.end()) {
            // An actor is listed once however many persistent rows name it, and one that left is
            // added again by a later persistent row.
            cast.push_back(actor);
        }
    }
    return cast;
}

bool StoryProbe::StepStory(TMLevel& level, double now) {
    int type = int(level.currentTimelineType);
    // A change of type restarts the scene clock: with skipIntroAt at 3 and the Intro first seen at
    // 40, the button is tried from 43 on.
    if (type != _sceneType) {
        _sceneType = type;
        _sceneStart = now;
    }
    bool intro = level.currentTimelineType == TimelineType::Intro;
    // Any type but Intro is treated as the Outro, so callers should step this only during those
    // scenes.
    const std::optional<double>& skipAt = intro ? _options.skipIntroAt : _options.skipOutroAt;
    bool& skipped = intro ? _result.skippedIntro : _result.skippedOutro;
    if (skipAt && !skipped && now - _sceneStart >= *skipAt) {
        // The button is there only while the scene may be skipped; a press that reaches
        // nothing is the player finding no button, and the scene plays on.
        Object* button = _world.FindByPath(kSkipButtonPath);
        if (button && button->IsActive() && _driver.PressIfReachable(*button)) {
            skipped = true;
            return true;
        }
    }
    // Also reached when the skip button was not there or refused, so tapping goes on while the
    // skip is retried each frame.
    if (_options.tapFast) {
        _driver.TapScreenCentre();
        return true;
    }
    return false;
}

void StoryProbe::StepGameplay(TMLevel& level, double now) {
    if (_checked)
        return;
    // The first call only notes the time and the level clock, which CheckStart later compares
    // against.
    if (!_gameplayStart) {
        _gameplayStart = now;
        _clockAtStart = level.LevelTime();
        return;
    }
    if (now - *_gameplayStart < kCheckAfter)
        return;
    _checked = true;
    _result.start = CheckStart(level);
}

// Gathers every fault before answering, so one report can read "missing A, black screen left".
std::string StoryProbe::CheckStart(TMLevel& level) const {
    std::vector<std::string> faults;
    for (const std::string& actor : ExpectedCast(level.LoadSheet("Intro"), level.playableCharacter)) {
        if (!Live(_world, actor))
            faults.push_back("missing " + actor);
    }
    for (ActionStory* beat : _world.FindAll<ActionStory>()) {
        if (!beat->IsDoomed())
            faults.push_back("beat left on " + beat->GetObject().Name());
    }
    if (Live(_world, kCurtain))
        faults.push_back("black screen left");
    if (_world.GetTime().timeScale != 1)
        faults.push_back(fmt::format("time scale {}", _world.GetTime().timeScale));
    // At least kCheckAfter has passed since _clockAtStart was taken, so an unchanged value means
    // the level clock is not running.
    if (level.LevelTime() == _clockAtStart)
        faults.push_back("clock stands still");
    if (faults.empty())
        return "ok";
    std::string text;
    for (const std::string& fault : faults)
        text += (text.empty() ? "" : ", ") + fault;
    return text;
}

}  // namespace nk::drive
