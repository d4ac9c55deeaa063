#pragma once

#include <exception>
#include <string>
#include <vector>

namespace nk {
class LoadError;
}

namespace nk::content {

/// One problem found in the content, pointing at the file and, where known, the line.
struct Diagnostic {
    std::string file;
    int line = 0;  ///< 1-based; 0 when the problem concerns the whole file.
    std::string message;

    /// "file:line: message", or "file: message" without a line.
    std::string Text() const;
};

/// The diagnostic a LoadError stands for.
Diagnostic FromLoadError(const LoadError& error);

/// Thrown by a recipe that found several problems in its inputs at once.
class BuildFailure : public std::exception {
public:
    explicit BuildFailure(std::vector<Diagnostic> problems);
    explicit BuildFailure(Diagnostic problem) : BuildFailure(std::vector<Diagnostic>{std::move(problem)}) {}

    const std::vector<Diagnostic>& Problems() const { return _problems; }
    const char* what() const noexcept override { return _text.c_str(); }

private:
    std::vector<Diagnostic> _problems;
    std::string _text;
};

}  // namespace nk::content
