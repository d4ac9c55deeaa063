#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>

namespace nk::content {

/// The clock of a standard MIDI file: its resolution, tempo changes and last tick.
struct MidiTiming {
    uint32_t ticksPerQuarter = 0;
    uint64_t endTick = 0;                 ///< The last event of the longest track.
    std::map<uint64_t, uint32_t> tempos;  ///< Tick -> microseconds per quarter note.

    /// Seconds from the start to this tick, following every tempo change.
    double SecondsAt(uint64_t tick) const;
};

/// Reads the timing of a MIDI file. Empty when the bytes are not a MIDI file this
/// understands (SMPTE time division is not supported).
std::optional<MidiTiming> ReadMidiTiming(std::span<const uint8_t> bytes);

}  // namespace nk::content
