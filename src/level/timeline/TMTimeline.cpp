/*
 * Reads a timeline table on a worker thread and then fires its entries as the timeline time
 * reaches them. Init starts ReadSheet, which fills the entry list, the action data and the
 * locations without a lock; the final store to _finishedLoading publishes them, so the other
 * methods have to wait for it. Step walks the entries in table order, notes fired ids in
 * _firedActionIds and passes action data to createAction. JumpTo drops earlier entries and gives
 * the caller a new time to step with.
 */
#include "level/timeline/TMTimeline.h"

#include "actors/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "framework/utils/Utils.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>
#include <stdexcept>

namespace nk {
namespace {

constexpr const char* kChangeLocationAction = "actionChangeLocation";
constexpr const char* kChangeLocationType = "ActionChangeLocation";
constexpr const char* kFirstEntry = "TL_00";
constexpr float kJumpLead = 1;  // seconds of timeline time before a jumped-to entry

/// Takes the action row's cell when the entry left its own empty.
void Inherit(std::string& field, const Sheet::Row& actionRow, const char* column) {
    if (field.empty())
        field = actionRow[column];
}

}  // namespace

TMTimeline::TMTimeline() {
    createAction = [](const ActionData& data) {
        if (ActionManager* actions = ActionManager::Instance())
            actions->CreateAction(data);
    };
    onLastEntry = [] {
        if (ActionManager* actions = ActionManager::Instance())
            actions->CheckLastTLActionIsCompleted();
    };
}

TMTimeline::~TMTimeline() {
    // The worker writes to this object's members, so it must end before they are destroyed.
    WaitUntilRead();
}

void TMTimeline::Init(Sheet sheet, TimelineType type, Sheet actionSheet) {
    // A reader that is still running uses the sheets replaced below. They must also be in place
    // before the new worker starts.
    WaitUntilRead();
    _sheet = std::move(sheet);
    _timelineType = type;
    _actionSheet = std::move(actionSheet);
    _finishedLoading.store(false, std::memory_order_relaxed);
    _reader = std::async(std::launch::async, [this] { ReadSheet(); });
}

void TMTimeline::WaitUntilRead() {
    if (_reader.valid())
        _reader.wait();
}

// Pieces are weighted from the left: "1:30:50" gives 60 + 30 + 0.5 = 90.5, and a lone "5" means
// five minutes, 300. Pieces after the third are ignored, and an empty piece adds 0 without an
// error.
float TMTimeline::ReadStartTime(std::string_view text) {
    constexpr float kScales[] = {60, 1, 0.01f};  // minutes, seconds, hundredths
    std::vector<std::string> pieces = Utils::Split(text, ':');
    float total = 0;
    for (size_t i = 0; i < pieces.size() && i < std::size(kScales); ++i) {
        std::string_view piece = pieces[i];
        while (!piece.empty() && piece.front() == ' ')
            piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ')
            piece.remove_suffix(1);
        if (piece.empty())
            continue;
        float value = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The number must use up the whole piece, so "12a" is rejected and not read as 12.
        if (error != std::errc() || end != piece.data() + piece.size()) {
            Log::Error("Start time '{}': '{}' is not a number; it counts 0", text, piece);
            continue;
        }
        total += value * kScales[i];
    }
    return total;
}

void TMTimeline::ReadSheet() {
    if (_sheet) {
        try {
            for (Sheet::Row row : _sheet) {
                // The inner try gives up a single row and goes on with the next; the outer one
                // catches a failure of the iteration itself.
                try {
                    ReadRow(row);
                } catch (const std::exception& error) {
                    Log::Info("Timeline row {} skipped: {}", row.Id(), error.what());
                }
            }
        } catch (const std::exception& error) {
            Log::Info("Timeline {} unreadable: {}", _sheet.Name(), error.what());
        }
    }
    if (_timelineType == TimelineType::Intro) {
        const ActionData* first = EntryData(kFirstEntry);
        if (first && first->type == kChangeLocationType)
            _startingLocation = first->target;
    }
    // Must stay the last write: the release store pairs with the acquire load in FinishedLoading,
    // so a thread that sees true also sees everything read above. It is reached after a caught
    // reading error too, so the level does not wait forever.
    _finishedLoading.store(true, std::memory_order_release);
}

void TMTimeline::ReadRow(const Sheet::Row& row) {
    std::string entryId = row.Id();
    std::string startText = row["#start"];
    _timeline.emplace_back(ReadStartTime(startText), entryId);

    ActionData data(row, false);
    std::optional<Sheet::Row> actionRow;
    if (_actionSheet)
        actionRow = _actionSheet[row["#action"]];
    if (!actionRow) {
        Log::Warning("Action {} starting at {} was not created (no #action)", entryId, startText);
        // The entry keeps its place in the timeline with no data: it still fires and can end the
        // timeline, but EntryData returns null and no action is created.
        if (!_timelineActions.emplace(entryId, std::nullopt).second)
            throw std::runtime_error("entry id " + entryId + " is used twice");
        return;
    }
    // Id and type come from the action row in any case, while the fields below take its cells just
    // where the entry left its own empty.
    data.id = (*actionRow)["#id"];
    data.type = (*actionRow)["#type"];
    Inherit(data.actor, *actionRow, "#actor");
    Inherit(data.item, *actionRow, "#item");
    Inherit(data.target, *actionRow, "#target");
    Inherit(data.duration, *actionRow, "#duration");
    Inherit(data.emot, *actionRow, "#emot");
    Inherit(data.img, *actionRow, "#img");
    Inherit(data.text, *actionRow, "#text");
    Inherit(data.usessatisfaction, *actionRow, "#usessatisfaction");
    if (!_timelineActions.emplace(entryId, data).second)
        throw std::runtime_error("entry id " + entryId + " is used twice");
    if (data.id == kChangeLocationAction && !data.target.empty() &&
        std::find(locationsToLoad.begin(), locationsToLoad.end(), data.target) == locationsToLoad.end())
        locationsToLoad.push_back(data.target);
}

const ActionData* TMTimeline::EntryData(std::string_view entryId) const {
    auto found = _timelineActions.find(entryId);
    return found != _timelineActions.end() && found->second ? &*found->second : nullptr;
}

// Outside Gameplay one call fires one start time. With entries at 1, 1 and 2 and a time of 2.5,
// both entries at 1 fire and 1 is returned; the entry at 2 waits for a later call. In Gameplay all
// three fire at once and 2.5 is returned.
float TMTimeline::Step(float time) {
    if (_timeline.empty())
        return time;
    const std::string lastId = _timeline.back().second;
    float earliest = std::numeric_limits<float>::max();
    // A fired entry may jump the timeline, so each entry is copied before it is used.
    for (size_t i = 0; i < _timeline.size(); ++i) {
        auto [start, id] = _timeline[i];
        if (start > time ||
            std::find(_firedActionIds.begin(), _firedActionIds.end(), id) != _firedActionIds.end())
            continue;
        if (_timelineType != TimelineType::Gameplay) {
            if (start > earliest) {
                Log::Warning("FRAMEDROP");
                return earliest;
            }
            earliest = start;
        }
        // Noted before the callbacks run, so a Step made from inside one of them would not fire
        // this entry again.
        _firedActionIds.push_back(id);
        // For the last entry, the end event and onLastEntry come before its own action is created.
        if (id == lastId) {
            OnTimelineEndEvent.Raise();
            if (onLastEntry)
                onLastEntry();
        }
        if (const ActionData* data = EntryData(id); data && createAction)
            createAction(*data);
    }
    return time;
}

std::optional<float> TMTimeline::JumpTo(std::string_view entryId) {
    auto found = std::find_if(_timeline.begin(), _timeline.end(),
                              [&](const auto& entry) { return entry.second == entryId; });
    if (found == _timeline.end())
        return std::nullopt;
    float start = found->first;
    // Drops what stands earlier in the table, whatever its start time. The entry itself stays, and
    // with a start of 90 the caller gets 89. Fired ids are kept, so an entry that has already
    // fired does not fire again.
    _timeline.erase(_timeline.begin(), found);
    return start - kJumpLead;
}

}  // namespace nk
