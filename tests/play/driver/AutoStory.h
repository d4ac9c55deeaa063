#pragma once

#include "framework/core/Sheet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {
class TMLevel;
class World;
}  // namespace nk

namespace nk::drive {

class Driver;

struct StoryProbeOptions {
    /// Game seconds after the Intro's start at which the skip button is pressed.
    std::optional<double> skipIntroAt;
    /// The same for the Outro.
    std::optional<double> skipOutroAt;
    /// Taps the middle of the screen in every frame of a story scene.
    bool tapFast = false;

    bool Any() const { return skipIntroAt || skipOutroAt || tapFast; }
};

/// What a player who skips or rushes a scene found afterwards.
struct StoryProbeResult {
    bool skippedIntro = false;
    bool skippedOutro = false;
    /// "ok", or what was wrong a moment after Gameplay began: who was missing, a story
    /// beat or black screen left over, a clock that stood still.
    std::string start = "unchecked";
    /// The Outro led to the level's result.
    bool outroDone = false;
};

/// Skips a story scene at a chosen moment through the HUD's skip button, or taps through
/// it as fast as the game takes taps, and then checks the working day it arrives in.
class StoryProbe {
public:
    static constexpr double kCheckAfter = 2;  // game seconds of Gameplay before the check

    StoryProbe(World& world, Driver& driver, StoryProbeOptions options);

    /// One frame of an Intro or Outro; true when it pressed or tapped in this frame.
    bool StepStory(TMLevel& level, double now);
    /// One frame of Gameplay: checks once, kCheckAfter after its start.
    void StepGameplay(TMLevel& level, double now);
    void OutroDone() { _result.outroDone = true; }
    const StoryProbeResult& Result() const { return _result; }
    bool Active() const { return _options.Any(); }

    /// Who the Intro leaves standing for the day: the heroine, and every other actor of
    /// an entry kept for the day ("#persistent") that no later "actionLeave" sends off.
    static std::vector<std::string> ExpectedCast(const Sheet& intro, std::string_view playable);

private:
    std::string CheckStart(TMLevel& level) const;

    World& _world;
    Driver& _driver;
    StoryProbeOptions _options;
    StoryProbeResult _result;
    int _sceneType = -1;
    double _sceneStart = 0;
    std::optional<double> _gameplayStart;
    float _clockAtStart = 0;
    bool _checked = false;
};

}  // namespace nk::drive
