#pragma once

#include "engine/input/InputEvent.h"

#include <optional>
#include <string_view>

namespace nk {

/// The name of a key as data and scripts write it: "Escape", "Return", "A", "7", "F1".
std::string_view KeyName(Key key);
/// The key of a name (letters in either case); nothing for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace nk
