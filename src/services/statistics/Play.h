#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace nk {

/// One named counter of a play, told apart from its siblings by a sub-id (an order's
/// product, say), in the form of one row of the counters' table.
class PlayStatistic {
public:
    PlayStatistic() = default;
    PlayStatistic(std::string statID, std::string subID);

    PlayStatistic& operator++() {
        ++count;
        return *this;
    }

    /// The row's values after the play's: ",'id','sub',count)", texts quoted with their
    /// quotes doubled; an empty sub-id reads ''.
    std::string ToString() const;

    std::string statID;
    std::string subID;
    int count = 0;
};

/// The facts of one play of a level, in the form of one row of the plays' table: when it
/// started and ended, the stars and score, when the story scenes were skipped and the
/// side objective and the mouse reached, and the play's named counters.
class Play {
public:
    using DateTime = std::chrono::sys_seconds;

    Play(std::string level, int difficulty);

    /// Raises the counter of that id and sub-id by one, adding it first when missing.
    void IncrementStat(const std::string& ID, const std::string& subID = {});
    /// Sets the counter of that id and sub-id, adding it first when missing.
    void SetStat(int val, const std::string& ID, const std::string& subID = {});

    /// The row's values: the level (quoted), difficulty, start, end, stars, score, the two
    /// skips, the side objective (0 or 1) and its time, the mouse's time and 'Manual'.
    /// Times read 'yyyy-MM-dd HH:mm:ss'; an absent time or star count reads NULL.
    std::string ToString() const;

    std::string level;
    int difficulty = 0;
    std::optional<DateTime> dateTimeStart;
    std::optional<DateTime> dateTimeEnd;
    std::optional<int> stars;
    int score = 0;
    std::optional<DateTime> introSkipDateTime;
    std::optional<DateTime> outroSkipDateTime;
    std::optional<DateTime> sideObjectiveTime;
    bool sideObjectiveDone = false;
    std::optional<DateTime> mouse;
    std::vector<PlayStatistic> playStatistics;

private:
    PlayStatistic& Stat(const std::string& ID, const std::string& subID);
};

}  // namespace nk
