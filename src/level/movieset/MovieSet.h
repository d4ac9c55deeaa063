#pragma once

#include "actors/actions/ActionManager.h"
#include "framework/core/Sheet.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nk {

/// One row of a level's "MovieSet" table: a set-up row of a scene (time 0: an actor to
/// call, or the director's order) or one of its lines (spoken that many seconds after
/// the scene starts playing). The id is "<scene>_<event>".
class MovieSceneData {
public:
    MovieSceneData() = default;
    /// Reads the row. Throws std::invalid_argument when "#time" is not a time text.
    explicit MovieSceneData(const Sheet::Row& row);

    int SceneID() const { return _sceneID; }
    int EventID() const { return _eventID; }
    float TimeStamp() const { return _timeStamp; }
    const std::string& Character() const { return _character; }
    const std::string& Items() const { return _items; }
    const std::string& Animation() const { return _animation; }
    const std::string& Dialogue() const { return _dialogue; }
    const std::string& Action() const { return _action; }

    /// A set-up row (time 0) rather than a line.
    bool IsConfig() const { return _timeStamp == 0; }
    /// The row the action manager turns into an actor's action.
    ActionManager::SceneLine ToSceneLine() const;

    /// For tests and tools that build scenes without a table.
    static MovieSceneData Make(int scene, int event, float time, std::string character,
                               std::string action = {}, std::string items = {});

private:
    int _sceneID = 0;
    int _eventID = 0;
    float _timeStamp = 0;
    std::string _character;
    std::string _items;
    std::string _animation;
    std::string _dialogue;
    std::string _action;
};

/// One scene of the movie set: its set-up rows and its lines, and a cursor over the
/// lines that wraps back to the start after the last one.
class MovieScene {
public:
    MovieScene() = default;
    /// Adds every row as AddEvent does and counts the actors.
    explicit MovieScene(const std::vector<MovieSceneData>& events);

    /// A line when its time is not 0, else a set-up row.
    void AddEvent(const MovieSceneData& msd);
    /// Adds the set-up rows that are not the director's to the actor count.
    void CheckData();
    /// Moves the line cursor on and returns that line; after the last line (or with no
    /// lines) resets the cursor and returns nothing, so the next call starts again.
    const MovieSceneData* NextTimelineEvent();

    const std::vector<MovieSceneData>& SceneConfigEvents() const { return _sceneConfigEvents; }
    const std::vector<MovieSceneData>& SceneTimelineEvents() const { return _sceneTimelineEvents; }
    int ActorsCount() const { return _actorsCount; }

private:
    int _actorsCount = 0;
    int _currentTimelineEventIndex = -1;
    std::vector<MovieSceneData> _sceneTimelineEvents;
    std::vector<MovieSceneData> _sceneConfigEvents;
};

/// The level's scenes, in table order, with a cursor that starts again from the first
/// scene after the last. The level controller builds it from the "MovieSet" table.
class MovieSet {
public:
    /// Builds the scenes. Throws std::invalid_argument for an id with fewer than two
    /// "_"-separated pieces, a malformed "#time", or a first row of scene 0.
    explicit MovieSet(const Sheet& movieSetSheet);

    void LoadMovieSetData(const Sheet& movieSetSheet);
    /// Moves on to the next scene (the first after the last); null without scenes.
    MovieScene* NextScene();
    /// The current scene, the first before any NextScene; null without scenes.
    MovieScene* CurrentScene();
    /// The current scene's number counted from 1; 0 before the first.
    int CurrentSceneId() const { return _currentSceneIndex + 1; }
    const std::vector<MovieScene>& Scenes() const { return _movieScenes; }

private:
    int _currentSceneIndex = -1;
    std::vector<MovieScene> _movieScenes;
};

/// A line record with one animation and one quote per actor, read from "#start"
/// ("m:s"), "#main" and "#actor1", "#actor2", ... (each "animation::quote").
class MovieSceneLineData {
public:
    /// Reads `count` + 1 actors' cells of the row.
    MovieSceneLineData(const Sheet::Row& eventRow, int count);

    /// The animation and the quote of actor `index`; empty texts when out of range.
    std::pair<std::string, std::string> operator[](int index) const;

    int actorsCount = 0;
    float startTime = 0;
    std::vector<std::string> actorAnim;
    std::vector<std::string> actorQuote;
};

}  // namespace nk
