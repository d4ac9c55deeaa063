#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nk::drive {

/// One line of a driver script: a command word and its arguments. Arguments are
/// separated by spaces; double quotes keep a text with spaces together.
struct Command {
    int line = 0;
    std::string word;
    std::vector<std::string> arguments;
};

/// Splits a script into commands, skipping blank lines and "#" comments.
/// Throws std::runtime_error naming the line on an unterminated quote.
std::vector<Command> ParseScript(std::string_view text);

}  // namespace nk::drive
