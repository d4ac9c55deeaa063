/*
 * Formats content problems as text and brings load errors into the same shape, so that single
 * faults and whole lists print alike.
 */
#include "nelkac/Diagnostic.h"

#include <fmt/format.h>

#include "engine/base/Error.h"

namespace nk::content {

std::string Diagnostic::Text() const {
    return line > 0 ? fmt::format("{}:{}: {}", file, line, message) : fmt::format("{}: {}", file, message);
}

Diagnostic FromLoadError(const LoadError& error) {
    Diagnostic diagnostic{error.File(), error.Line(), error.what()};
    // With an empty message Text() gives just the place, so "a.tsv:3: bad cell" is cut to "bad
    // cell" and a later Text() does not print the place twice.
    const std::string prefix = Diagnostic{error.File(), error.Line(), ""}.Text();
    if (diagnostic.message.starts_with(prefix)) {
        diagnostic.message.erase(0, prefix.size());
    }
    return diagnostic;
}

BuildFailure::BuildFailure(std::vector<Diagnostic> problems) : _problems(std::move(problems)) {
    // Walks the member, since the parameter has already been moved from.
    for (const Diagnostic& problem : _problems) {
        _text += (_text.empty() ? "" : "\n") + problem.Text();
    }
}

}  // namespace nk::content
