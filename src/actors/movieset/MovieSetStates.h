#pragma once

#include "actors/stations/UsableState.h"

#include "engine/scene/Handle.h"

#include <vector>

namespace nk {

class ActionAct;
class Bubble;
class Character;
class MovieScene;
class MovieSceneData;
class MovieSetController;

template <typename T>
class Schema;

/// The set's bubble of a station state: the exclamation mark that asks the heroine to
/// step in when no director sits at the set. It shows on the set's image bubble when the
/// set has one, else on a speech-bubble component of the set object.
class MovieSetExclamation {
public:
    /// Shows the mark once; when it is up already, keeps the image bubble's patience
    /// meter hidden. Returns true when it was shown on the set's image bubble just now.
    bool Show(UsableState& state);
    /// Closes the mark and the open speech bubble of its component.
    void Kill(UsableState& state);
    bool IsUp() const { return _isBubble; }

private:
    Ref<Bubble> _bubble;
    bool _isBubble = false;
};

/// The pause between two scenes. Its timer runs only while the controller has it
/// enabled; after the level's scene delay (10 s at least) the director's wait is ended
/// and the set moves on, or, with nobody in the director's chair, the exclamation mark
/// waits for the heroine's direct action. After the day's end it closes the set's bubble
/// and collider and keeps sending the director backstage.
class StateBreak : public UsableState {
public:
    static void Describe(Schema<StateBreak>& schema);

    static constexpr float kMinScenesDelay = 10;
    static constexpr double kLeaveDelay = 2;
    static constexpr double kLeaveCheckInterval = 2;

    bool Enabled() const { return _isEnabled; }
    /// true sets the break's length from the level first; either way runs the director
    /// check. The elapsed time is kept.
    void SetEnabled(bool value);
    bool ManualMode() const { return _manualMode; }
    float ScenesDelay() const { return _scnesDelay; }
    bool IsBubbleUp() const { return _bubble.IsUp(); }

    void OnActionTimeout(Action* action) override;
    void OnActionService(Action* action) override;
    void MouseUpHandler() override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void DirectorCheck();
    void EndBreak();
    void TryDirectorLeave();

    Ref<Usable> _usable;
    Ref<Character> _director;
    MovieSetExclamation _bubble;
    bool _isGameFinished = false;
    bool _manualMode = false;
    Ref<MovieSetController> _controller;
    float _timeLapse = 0;
    float _scnesDelay = kMinScenesDelay;
    bool _isEnabled = false;
};

/// The actors of the next scene are called and awaited: once as many acts as the scene
/// needs have registered, the set moves on ("OnService"); when an actor's order runs out
/// of patience it goes back to the break ("OnTimeout").
class StateSetRequireActors : public UsableState {
public:
    static void Describe(Schema<StateSetRequireActors>& schema);

    void OnActionTimeout(Action* action) override;
    void OnActionService(Action* action) override;
    void OnActionFire(Action* action) override;
    void MouseUpHandler() override;

    /// One more act arrived.
    void OnActorRegistered();
    /// An actor's order gave up: the director's wait is served and the set goes back.
    void OnActorsFailed();
    int RegisteredActors() const { return _registeredActors; }

protected:
    void OnStart() override;

private:
    Ref<Usable> _usable;
    Ref<MovieSetController> _controller;
    int _registeredActors = 0;
};

/// The director wants the set set up: the heroine delivers his products and works the
/// set helpers; with nobody in his chair the exclamation mark waits for her direct
/// action, which pays the actors at once.
class StateRequireSetUp : public UsableState {
public:
    static void Describe(Schema<StateRequireSetUp>& schema);

    void OnActionTimeout(Action* action) override;
    void OnActionService(Action* action) override;
    void MouseUpHandler() override;

    /// Pays every actor on the set, ordered by action id, each once: patience points
    /// and the character's "#tip" for each ordered item on the level's tip list. An
    /// actor who has not arrived yet (no patience component) gets nothing.
    static void CashPoints();
    static void VisualizeTip(Character& character, int points);
    static void VisualizePoints(Character& character, int points);
    bool IsBubbleUp() const { return _bubble.IsUp(); }

protected:
    void OnStart() override;

private:
    void ShowBubble();
    void KillBubble();

    Ref<Usable> _usable;
    Ref<MovieSetController> _controller;
    MovieSetExclamation _bubble;
};

/// The scene is shot: 0.2 s after the state starts the lines play at their times, each
/// by the act whose object is named as the line's actor; 7 s after the last line the
/// director scores the scene (10 points times the scenes played) and ends his wait, or,
/// with nobody in his chair, the exclamation mark waits for the heroine's direct action.
class StatePlayingScene : public StateWorking {
public:
    static void Describe(Schema<StatePlayingScene>& schema);

    static constexpr double kStartDelay = 0.2;
    static constexpr double kEndDelay = 7;
    static constexpr double kShoutSeconds = 2;
    static constexpr int kPointsPerScene = 10;

    void OnActionTimeout(Action* action) override;
    void OnActionService(Action* action) override;
    void MouseUpHandler() override;

    bool IsPlaying() const { return _isPlaying; }
    bool ManualMode() const { return _manualMode; }
    bool IsBubbleUp() const { return _bubble.IsUp(); }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void DirectorCheck();
    void PlayLine(const MovieSceneData& line);
    void CloseActorBubbles();
    void EndScene();
    void ScoreScene();
    void ShowExclamation();
    void Shout();

    Ref<Usable> _usable;
    Ref<MovieSetController> _controller;
    Ref<Character> _director;
    MovieScene* _movieScene = nullptr;
    bool _isPlaying = false;
    float _timeLapse = 0;
    const MovieSceneData* _currentTimelineEvent = nullptr;
    std::vector<Ref<ActionAct>> _actors;
    MovieSetExclamation _bubble;
    bool _manualMode = false;
};

}  // namespace nk
