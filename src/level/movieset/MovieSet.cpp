/*
 * Turns the rows of a sheet into scenes and lets a caller step through them. A row is parsed into
 * a MovieSceneData and filed by its time into one of a MovieScene's two lists; neighbouring rows
 * with the same scene number share a scene, and nothing is sorted, so table order is playing
 * order. Both cursors start at -1, so the first step lands on element 0. The scene cursor wraps
 * straight round, while the line cursor hands out a null between two rounds. MovieSceneLineData
 * stands apart and reads a row that holds one cell per actor.
 */
#include "level/movieset/MovieSet.h"

#include "framework/utils/Utils.h"

#include <charconv>
#include <stdexcept>

namespace nk {

namespace {

constexpr const char* kDirector = "director";

// With "_" the text "3__7" gives "3" and "7", because the empty piece between the separators is
// skipped. The separator must not be empty: it would be found at position 0 and the text would
// never get shorter.
std::vector<std::string> SplitDroppingEmpty(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    while (true) {
        const size_t cut = text.find(separator);
        std::string_view piece = text.substr(0, cut);
        if (!piece.empty())
            pieces.emplace_back(piece);
        if (cut == std::string_view::npos)
            return pieces;
        text.remove_prefix(cut + separator.size());
    }
}

/// A whole decimal number, or 0 for anything else.
int StrictInt(const std::string& text) {
    // Text such as "12a" stops before the end, and an empty or overflowing text reports an error,
    // so all of these give 0. A leading minus is accepted, a leading plus is not.
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end ? value : 0;
}

bool IsDirector(const MovieSceneData& msd) {
    return msd.Character() == kDirector;
}

}  // namespace

// MovieSceneData ---------------------------------------------------------------

MovieSceneData::MovieSceneData(const Sheet::Row& row) {
    const std::string id = row.Id();
    const std::vector<std::string> pieces = SplitDroppingEmpty(id, "_");
    // Extra pieces are ignored, so "3_7_b" is event 7 of scene 3, while "3_" has one piece and
    // throws. Pieces that are not numbers do not throw here; they become 0.
    if (pieces.size() < 2)
        throw std::invalid_argument("movie-set row id '" + id + "' is not <scene>_<event>");
    _sceneID = StrictInt(pieces[0]);
    _eventID = StrictInt(pieces[1]);
    _timeStamp = Utils::StringToTime(row["#time"]);
    _character = row["#character"];
    _items = row["#items"];
    _animation = row["#animation"];
    _dialogue = row["#dialogue"];
    _action = row["#action"];
}

MovieSceneData MovieSceneData::Make(int scene, int event, float time, std::string character,
                                    std::string action, std::string items) {
    MovieSceneData msd;
    msd._sceneID = scene;
    msd._eventID = event;
    msd._timeStamp = time;
    msd._character = std::move(character);
    msd._action = std::move(action);
    msd._items = std::move(items);
    return msd;
}

ActionManager::SceneLine MovieSceneData::ToSceneLine() const {
    return ActionManager::SceneLine{_timeStamp, _character, _action, _items};
}

// MovieScene -------------------------------------------------------------------

MovieScene::MovieScene(const std::vector<MovieSceneData>& events) {
    for (const MovieSceneData& msd : events)
        AddEvent(msd);
    CheckData();
}

void MovieScene::AddEvent(const MovieSceneData& msd) {
    if (msd.IsConfig())
        _sceneConfigEvents.push_back(msd);
    else
        _sceneTimelineEvents.push_back(msd);
}

// Adds to the running count without resetting it, so it has to run once, after the scene's rows
// are in. AddEvent leaves the count alone.
void MovieScene::CheckData() {
    for (const MovieSceneData& msd : _sceneConfigEvents)
        if (!IsDirector(msd))
            ++_actorsCount;
}

// With two lines, successive calls return the first, the second, null, then the first again. The
// pointer leads into the vector, so adding a line can invalidate it.
const MovieSceneData* MovieScene::NextTimelineEvent() {
    ++_currentTimelineEventIndex;
    if (_currentTimelineEventIndex >= int(_sceneTimelineEvents.size())) {
        _currentTimelineEventIndex = -1;
        return nullptr;
    }
    return &_sceneTimelineEvents[size_t(_currentTimelineEventIndex)];
}

// MovieSet ---------------------------------------------------------------------

MovieSet::MovieSet(const Sheet& movieSetSheet) {
    LoadMovieSetData(movieSetSheet);
}

// A new scene opens whenever the number differs from the previous row's, so the numbers 1, 1, 2, 1
// make three scenes, not two.
void MovieSet::LoadMovieSetData(const Sheet& movieSetSheet) {
    int lastScene = 0;
    for (size_t i = 0; i < movieSetSheet.RowCount(); ++i) {
        const Sheet::Row row = movieSetSheet.RowAt(i);
        // Blank rows must be skipped before parsing, since an empty id has too few pieces and the
        // row's constructor would throw.
        if (row.Id().empty())
            continue;
        MovieSceneData msd(row);
        if (msd.SceneID() != lastScene) {
            _movieScenes.emplace_back();
            lastScene = msd.SceneID();
        }
        // Holds when the first row's scene number is 0: it equals the starting value of lastScene,
        // so no scene was opened to put the row in.
        if (_movieScenes.empty())
            throw std::invalid_argument("movie-set row '" + row.Id() + "': scene numbers start at 1");
        _movieScenes.back().AddEvent(msd);
    }
    for (MovieScene& scene : _movieScenes)
        scene.CheckData();
}

MovieScene* MovieSet::NextScene() {
    if (_movieScenes.empty())
        return nullptr;
    // With three scenes the index runs from -1 to 0, 1, 2 and back to 0.
    _currentSceneIndex = (_currentSceneIndex + 1) % int(_movieScenes.size());
    return &_movieScenes[size_t(_currentSceneIndex)];
}

MovieScene* MovieSet::CurrentScene() {
    if (_movieScenes.empty())
        return nullptr;
    return &_movieScenes[size_t(std::max(_currentSceneIndex, 0))];
}

// MovieSceneLineData -----------------------------------------------------------

MovieSceneLineData::MovieSceneLineData(const Sheet::Row& eventRow, int count) : actorsCount(count + 1) {
    // "1:30" becomes 1 * 60 + 30 = 90 seconds. With fewer than two pieces the start time stays 0.
    const std::vector<std::string> start = SplitDroppingEmpty(eventRow["#start"], ":");
    if (start.size() >= 2)
        startTime = Utils::ToFloat(start[0]) * 60 + Utils::ToFloat(start[1]);
    // A count of 2 reads "#main", "#actor1" and "#actor2". Both lists grow by one entry per actor
    // even when the cell is empty, which keeps an index valid for both.
    for (int a = 0; a <= count; ++a) {
        const std::string cell = a == 0 ? eventRow["#main"] : eventRow["#actor" + std::to_string(a)];
        const std::vector<std::string> pieces = SplitDroppingEmpty(cell, "::");
        actorAnim.push_back(pieces.empty() ? std::string() : pieces[0]);
        actorQuote.push_back(pieces.size() < 2 ? std::string() : pieces[1]);
    }
}

std::pair<std::string, std::string> MovieSceneLineData::operator[](int index) const {
    if (index < 0 || index >= int(actorAnim.size()))
        return {};
    return {actorAnim[size_t(index)], actorQuote[size_t(index)]};
}

}  // namespace nk
