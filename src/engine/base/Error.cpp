/*
 * Builds messages such as "a.xml:12: text", or "a.xml: text" when the line is 0 or less.
 */
#include "engine/base/Error.h"

#include <fmt/format.h>

namespace nk {

// The base class is initialised first, so `file` is formatted before it is moved from.
LoadError::LoadError(std::string file, int line, const std::string& message)
    : std::runtime_error(line > 0 ? fmt::format("{}:{}: {}", file, line, message)
                                  : fmt::format("{}: {}", file, message)),
      _file(std::move(file)),
      _line(line) {}

}  // namespace nk
