#pragma once

#include <stdexcept>
#include <string>

namespace nk {

/// A fault in a file the game reads: a scene, a table, a picture, a save.
/// The message names the file and, where known, the line.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, int line, const std::string& message);
    LoadError(std::string file, const std::string& message) : LoadError(std::move(file), 0, message) {}

    const std::string& File() const { return _file; }
    int Line() const { return _line; }

private:
    std::string _file;
    int _line;
};

/// Use of something that is gone: a dead Ref, a destroyed object.
class DeadReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace nk
