#pragma once

#include "actors/actions/Action.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

template <typename T>
class Schema;

// Small actions a cutscene's entries stage a scene with. Each does one thing at one point
// of its life (its start, its fire or its completion) and otherwise lives as a plain
// action: it walks to its target when it has one and ends by its own call or by the base
// timer. None of them holds up the timeline.

/// Zooms the camera toward the scene object named by "#item" over "#duration" seconds.
/// Sits on the camera object; without a camera scaler there it only times out.
class ActionCameraZoom : public Action {
public:
    static void Describe(Schema<ActionCameraZoom>& schema);
    void Fire() override;
};

/// Takes the camera's zoom back over "#duration" seconds; sits on the camera object.
class ActionCameraUnzoom : public Action {
public:
    static void Describe(Schema<ActionCameraUnzoom>& schema);
    void Fire() override;
};

/// Plays the actor's clip "#emot" in place of its idle pose and ends at once. The clip is
/// the animation manager's for the actor's name without "(Clone)"; without such a clip
/// the actor plays the idle it already has. The base fire is skipped, so no fire events.
class ActionPlayAnimation : public Action {
public:
    static constexpr std::string_view kIdleState = "idle";
    static void Describe(Schema<ActionPlayAnimation>& schema);
    void Fire() override;
    /// The actor's name as the clip folders know it: every "(Clone)" removed.
    static std::string CharacterName(std::string_view objectName);
};

/// Plays the animation state "#emot" on the actor's animator and ends at once, without
/// the base fire.
class ActionAnimatorState : public Action {
public:
    static void Describe(Schema<ActionAnimatorState>& schema);
    void Fire() override;
};

/// Sets the prefix of the character's clip names outside Gameplay to "#item" with one
/// final "_", then fires and ends at once. An actor without a character only ends.
class ActionAddAnimationPrefix : public Action {
public:
    static void Describe(Schema<ActionAddAnimationPrefix>& schema);
    void Fire() override;
    /// `item` followed by "_", or `item` as it is when it already ends so.
    static std::string PrefixOf(std::string_view item);
};

/// Plays the sound "#text" when it fires, or "#duration" seconds of game time later. The
/// delayed call belongs to the sound manager, so it sounds after the action has gone.
class ActionPlaySound : public Action {
public:
    static void Describe(Schema<ActionPlaySound>& schema);
    void Fire() override;
};

/// Starts the looping sound "#text" when it fires.
class ActionPlaySoundLooping : public Action {
public:
    static void Describe(Schema<ActionPlaySoundLooping>& schema);
    void Fire() override;
};

/// Stops the first looping sound "#text" that plays when it fires.
class ActionStopLoopingSound : public Action {
public:
    static void Describe(Schema<ActionStopLoopingSound>& schema);
    void Fire() override;
};

/// Switches the music to the set "#item" when it fires.
class ActionPlayMusic : public Action {
public:
    static void Describe(Schema<ActionPlayMusic>& schema);
    void Fire() override;
};

/// A named particle effect. When the action id contains "play" (any case) its start makes
/// a copy of "Prefabs/Particles/" + "#item" at the scene object named by "#target" (the
/// scene's origin without one), names it "#text" and starts its particle systems;
/// otherwise it destroys one scene object named "#text", when there is one.
class ActionParticleSystem : public Action {
public:
    static constexpr std::string_view kTemplateFolder = "Prefabs/Particles/";
    static void Describe(Schema<ActionParticleSystem>& schema);
    void Init(const ActionData& data) override;
    /// Whether an action id starts an effect rather than removing one.
    static bool StartsEffect(std::string_view actionId);
};

/// At its completion switches every switchable component on a scene object named "#item":
/// on when the id ends in "on", off when it ends in "off" (any case), nothing otherwise.
class ActionToggle : public Action {
public:
    static void Describe(Schema<ActionToggle>& schema);
    void OnComplete() override;
    /// The state an action id asks for, or none.
    static std::optional<bool> RequestedState(std::string_view actionId);
};

/// At its completion gives the character "#item" as its walking speed in every timeline;
/// walks started afterwards use it.
class ActionSetSpeed : public Action {
public:
    static void Describe(Schema<ActionSetSpeed>& schema);
    void OnComplete() override;
};

/// Takes the stations named in "#target" (separated by blanks) out of play when it fires:
/// the station is disabled, its waiting nodes are switched off and the colliders of the
/// station and its active children stop taking clicks. Empty and unknown names are
/// passed over.
class ActionDisableUsable : public Action {
public:
    static void Describe(Schema<ActionDisableUsable>& schema);
    void Fire() override;
    /// The station names of a "#target": its words, empty ones dropped.
    static std::vector<std::string> StationNames(std::string_view target);
};

}  // namespace nk
