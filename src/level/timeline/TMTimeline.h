#pragma once

#include "actors/actions/ActionData.h"
#include "engine/scene/Event.h"
#include "framework/core/Sheet.h"
#include "framework/startup/TMStatics.h"

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nk {

/// One timeline of a level: a table of timed entries ("Intro", "Gameplay" or "Outro"),
/// each naming a row of the action table and the actor, item and target it applies to.
/// The table is read on a worker thread; once `FinishedLoading` is true the level steps
/// it with the timeline time, and every due entry is handed to `createAction` once.
/// When the table's last row fires (its last in table order, not the latest start) the
/// end event is raised and `onLastEntry` is called.
///
/// Nothing but `FinishedLoading` and `WaitUntilRead` may be used while the reading runs.
class TMTimeline {
public:
    /// Raised when the table's last entry fires.
    Event<> OnTimelineEndEvent;
    /// Distinct targets of the "actionChangeLocation" entries, in table order.
    std::vector<std::string> locationsToLoad;

    /// Receives each fired entry's action data; the action manager by default.
    std::function<void(const ActionData&)> createAction;
    /// Called after the end event; starts the action manager's watch for the last action.
    std::function<void()> onLastEntry;

    TMTimeline();
    ~TMTimeline();
    TMTimeline(const TMTimeline&) = delete;
    TMTimeline& operator=(const TMTimeline&) = delete;

    /// Starts reading `sheet` on a worker thread. `actionSheet` is the balance workbook's
    /// action table that "#action" names rows of; neither may change while reading runs.
    void Init(Sheet sheet, TimelineType type, Sheet actionSheet);
    /// True once the whole table has been read.
    bool FinishedLoading() const { return _finishedLoading.load(std::memory_order_acquire); }
    /// Blocks until the reading has finished; returns at once when it has or never began.
    void WaitUntilRead();

    /// Fires the entries due at `time` and returns the timeline time to go on with:
    /// outside Gameplay entries of a later start wait for a later step ("FRAMEDROP") and
    /// the time is set back to the start of those just fired.
    float Step(float time);
    /// Drops the entries before `entryId` and returns that entry's start minus 1 s; an
    /// id that is not in the timeline drops nothing and returns nothing.
    std::optional<float> JumpTo(std::string_view entryId);

    /// The Intro's starting location: the target of its "TL_00" entry when that entry
    /// changes location; "" otherwise.
    const std::string& StartingLocation() const { return _startingLocation; }
    TimelineType Type() const { return _timelineType; }
    /// Entries in table order: start time and id.
    const std::vector<std::pair<float, std::string>>& Entries() const { return _timeline; }
    /// The action data of an entry; null for an unknown id or an entry without one.
    const ActionData* EntryData(std::string_view entryId) const;

    /// "m:s:cc" as seconds; a piece that is not a number logs an error and counts 0.
    static float ReadStartTime(std::string_view text);

private:
    void ReadSheet();
    void ReadRow(const Sheet::Row& row);

    std::map<std::string, std::optional<ActionData>, std::less<>> _timelineActions;
    std::vector<std::pair<float, std::string>> _timeline;
    std::vector<std::string> _firedActionIds;
    TimelineType _timelineType = TimelineType::Intro;
    Sheet _sheet;
    Sheet _actionSheet;
    std::string _startingLocation;
    std::atomic<bool> _finishedLoading{false};
    std::future<void> _reader;
};

}  // namespace nk
