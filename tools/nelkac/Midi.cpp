/*
 * Reads just enough of a MIDI file to tell how long it plays. ReadMidiTiming checks the header and
 * gives each track chunk a Reader of its own; ReadTrack adds up the delta times, notes tempo
 * changes in a map shared by the tracks and steps over the other events. SecondsAt later walks
 * that map to turn ticks into seconds.
 */
#include "nelkac/Midi.h"

#include <algorithm>
#include <string_view>

namespace nk::content {

namespace {

constexpr uint32_t kDefaultMicrosecondsPerQuarter = 500000;
constexpr uint8_t kMetaEvent = 0xFF;
constexpr uint8_t kTempoMeta = 0x51;
constexpr double kMicrosecondsPerSecond = 1e6;

// Reads big-endian numbers and variable-length quantities; any overrun marks it failed.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    bool Failed() const { return _failed; }
    bool AtEnd() const { return _at >= _bytes.size(); }
    size_t Position() const { return _at; }

    uint32_t Big(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = (value << 8) | Byte();
        }
        return value;
    }
    // A read past the end gives 0 and sets a flag that is not cleared again, so callers can do
    // several reads and test Failed() once.
    uint8_t Byte() {
        if (_at >= _bytes.size()) {
            _failed = true;
            return 0;
        }
        return _bytes[_at++];
    }
    uint8_t Peek() const { return _at < _bytes.size() ? _bytes[_at] : 0; }
    // Each byte carries seven bits, high ones first, and its top bit says that another follows:
    // 0x81 0x48 gives 1 * 128 + 72 = 200. A fourth byte that still asks for more is a failure,
    // which keeps the value within 28 bits.
    uint32_t Variable() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t byte = Byte();
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        _failed = true;
        return value;
    }
    void Skip(size_t count) {
        // Compares with the bytes left instead of adding to _at first, so a huge length cannot
        // wrap round.
        if (count > _bytes.size() - std::min(_at, _bytes.size())) {
            _failed = true;
            _at = _bytes.size();
        } else {
            _at += count;
        }
    }
    bool Tag(std::string_view tag) {
        for (const char c : tag) {
            if (Byte() != static_cast<uint8_t>(c)) {
                _failed = true;
            }
        }
        return !_failed;
    }

private:
    std::span<const uint8_t> _bytes;
    size_t _at = 0;
    bool _failed = false;
};

// Walks one track's events; returns its last tick and adds tempo changes to the map.
std::optional<uint64_t> ReadTrack(Reader& track, std::map<uint64_t, uint32_t>& tempos) {
    uint64_t tick = 0;
    uint8_t status = 0;
    while (!track.AtEnd() && !track.Failed()) {
        tick += track.Variable();
        // Running status: a byte below 0x80 is already data, so the previous status stays in force
        // and nothing is consumed here.
        if (track.Peek() & 0x80) {
            status = track.Byte();
        }
        if (status == kMetaEvent) {
            const uint8_t type = track.Byte();
            const uint32_t length = track.Variable();
            if (type == kTempoMeta && length == 3) {
                tempos[tick] = track.Big(3);
            } else {
                track.Skip(length);
            }
        } else if (status == 0xF0 || status == 0xF7) {
            track.Skip(track.Variable());
        } else if (status >= 0x80) {
            // Program change and channel pressure carry one data byte, the other channel messages
            // two.
            const uint8_t kind = status & 0xF0;
            track.Skip(kind == 0xC0 || kind == 0xD0 ? 1 : 2);
        } else {
            // Reached when a track opens with a data byte, before any status has been set.
            return std::nullopt;
        }
    }
    return track.Failed() ? std::nullopt : std::optional(tick);
}

}  // namespace

double MidiTiming::SecondsAt(uint64_t tick) const {
    double microseconds = 0;
    // Each tempo holds from its own tick to the next change or to the tick asked for. With 480
    // ticks a quarter, 500000 from tick 0 and 250000 from tick 960, tick 1440 gives 1000000 +
    // 250000 microseconds, or 1.25 s.
    for (auto it = tempos.begin(); it != tempos.end() && it->first < tick; ++it) {
        const auto next = std::next(it);
        const uint64_t until = next == tempos.end() ? tick : std::min(next->first, tick);
        microseconds += static_cast<double>(until - it->first) * it->second / ticksPerQuarter;
    }
    return microseconds / kMicrosecondsPerSecond;
}

std::optional<MidiTiming> ReadMidiTiming(std::span<const uint8_t> bytes) {
    Reader file(bytes);
    if (!file.Tag("MThd") || file.Big(4) != 6) {
        return std::nullopt;
    }
    file.Big(2);
    const uint32_t trackCount = file.Big(2);
    MidiTiming timing;
    timing.ticksPerQuarter = file.Big(2);
    // SecondsAt divides by this value, so zero is refused; a set top bit marks SMPTE division.
    if (file.Failed() || timing.ticksPerQuarter == 0 || (timing.ticksPerQuarter & 0x8000) != 0) {
        return std::nullopt;
    }
    // Covers the music before the first tempo event, and gives SecondsAt an entry to start from; a
    // tempo event at tick 0 replaces it.
    timing.tempos[0] = kDefaultMicrosecondsPerQuarter;
    for (uint32_t t = 0; t < trackCount; ++t) {
        const bool tagged = file.Tag("MTrk");
        const uint32_t length = file.Big(4);
        if (!tagged || file.Failed() || length > bytes.size() - file.Position()) {
            return std::nullopt;
        }
        // Bounded to the chunk, so a faulty event fails this track instead of reading on into the
        // next one.
        Reader track(bytes.subspan(file.Position(), length));
        const std::optional<uint64_t> end = ReadTrack(track, timing.tempos);
        if (!end) {
            return std::nullopt;
        }
        timing.endTick = std::max(timing.endTick, *end);
        file.Skip(length);
    }
    return timing;
}

}  // namespace nk::content
