/*
 * Collects one play's facts and counters and writes them as SQL value lists. Play's text is left
 * open at its end, while a counter's text starts with a comma and closes the bracket, so the one
 * can follow the other in a row.
 */
#include "services/statistics/Play.h"

#include <fmt/format.h>

#include <algorithm>

namespace nk {

namespace {

/// The text between single quotes, each quote inside doubled so the value stays one.
std::string Quoted(std::string_view text) {
    // The text it's becomes 'it''s'.
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

std::string TimeOrNull(const std::optional<Play::DateTime>& time) {
    if (!time)
        return "NULL";
    // Flooring rounds towards the past, so the clock part stays within one day even for times
    // before 1970.
    auto day = std::chrono::floor<std::chrono::days>(*time);
    std::chrono::year_month_day date(day);
    std::chrono::hh_mm_ss clock(*time - day);
    return fmt::format("'{:04}-{:02}-{:02} {:02}:{:02}:{:02}'", int(date.year()), unsigned(date.month()),
                       unsigned(date.day()), clock.hours().count(), clock.minutes().count(),
                       clock.seconds().count());
}

}  // namespace

PlayStatistic::PlayStatistic(std::string statID, std::string subID)
    : statID(std::move(statID)), subID(std::move(subID)) {}

std::string PlayStatistic::ToString() const {
    return fmt::format(",{},{},{})", Quoted(statID), Quoted(subID), count);
}

Play::Play(std::string level, int difficulty) : level(std::move(level)), difficulty(difficulty) {}

// Searches linearly, as a play has one entry per id and sub-id pair. A new entry starts at 0, so
// its first increment gives 1. The reference holds only until the vector next grows; both callers
// use it at once.
PlayStatistic& Play::Stat(const std::string& ID, const std::string& subID) {
    auto found = std::find_if(playStatistics.begin(), playStatistics.end(), [&](const PlayStatistic& stat) {
        return stat.statID == ID && stat.subID == subID;
    });
    if (found != playStatistics.end())
        return *found;
    return playStatistics.emplace_back(ID, subID);
}

void Play::IncrementStat(const std::string& ID, const std::string& subID) {
    ++Stat(ID, subID);
}

void Play::SetStat(int val, const std::string& ID, const std::string& subID) {
    Stat(ID, subID).count = val;
}

std::string Play::ToString() const {
    return fmt::format("{},{},{},{},{},{},{},{},{},{},{},'Manual'", Quoted(level), difficulty,
                       TimeOrNull(dateTimeStart), TimeOrNull(dateTimeEnd),
                       stars ? std::to_string(*stars) : std::string("NULL"), score,
                       TimeOrNull(introSkipDateTime), TimeOrNull(outroSkipDateTime),
                       sideObjectiveDone ? 1 : 0, TimeOrNull(sideObjectiveTime), TimeOrNull(mouse));
}

}  // namespace nk
