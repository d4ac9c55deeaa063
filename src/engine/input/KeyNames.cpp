/*
 * Converts between key codes and their names through one table, indexed directly one way and
 * searched the other.
 */
#include "engine/input/KeyNames.h"

#include <array>
#include <cctype>
#include <string>

namespace nk {
namespace {

// Entries must follow the order of Key, since the enum value is the index: Key::Num0 is 39 and
// finds "0".
constexpr std::array<std::string_view, size_t(Key::Count)> kNames = {
    "Unknown", "Escape", "Return", "Tab", "Space", "Backspace", "Delete", "Left", "Right", "Up", "Down",
    "Home",    "End",    "A",      "B",   "C",     "D",         "E",      "F",    "G",     "H",  "I",
    "J",       "K",      "L",      "M",   "N",     "O",         "P",      "Q",    "R",     "S",  "T",
    "U",       "V",      "W",      "X",   "Y",     "Z",         "0",      "1",    "2",     "3",  "4",
    "5",       "6",      "7",      "8",   "9",     "F1",        "F2",     "F3",   "F4",    "F5", "F6",
    "F7",      "F8",     "F9",     "F10", "F11",   "F12",
};

}  // namespace

std::string_view KeyName(Key key) {
    return size_t(key) < kNames.size() ? kNames[size_t(key)] : "Unknown";
}

std::optional<Key> KeyFromName(std::string_view name) {
    std::string wanted(name);
    // Only single characters ignore case: "a" finds Key::A, but "escape" finds nothing.
    if (wanted.size() == 1)
        wanted[0] = char(std::toupper(static_cast<unsigned char>(wanted[0])));
    // Starts at 1, so "Unknown" is not accepted as a name.
    for (size_t i = 1; i < kNames.size(); ++i) {
        if (kNames[i] == wanted)
            return Key(i);
    }
    return std::nullopt;
}

}  // namespace nk
