/*
 * Cuts a script's text into lines, then each line into words; a line's first word becomes the
 * command and the rest its arguments.
 */
#include "Script.h"

#include <stdexcept>

namespace nk::drive {

std::vector<Command> ParseScript(std::string_view text) {
    std::vector<Command> commands;
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // On a last line without a newline this goes past the text's size, so the loop ends even
        // when that line is blank and `continue` skips the break below.
        start = end + 1;
        ++lineNumber;

        std::vector<std::string> words;
        size_t i = 0;
        while (i < line.size()) {
            char c = line[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#' && words.empty()) {
                // A # begins a comment only before the first word; in `press #2` it stays part of
                // the argument.
                break;
            } else if (c == '"') {
                size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) {
                    throw std::runtime_error("line " + std::to_string(lineNumber) + ": unterminated quote");
                }
                words.emplace_back(line.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                size_t stop = line.find_first_of(" \t\r", i);
                if (stop == std::string_view::npos)
                    stop = line.size();
                words.emplace_back(line.substr(i, stop - i));
                i = stop;
            }
        }
        if (words.empty())
            continue;
        Command command{lineNumber, words.front(), {words.begin() + 1, words.end()}};
        commands.push_back(std::move(command));
        if (end == text.size())
            break;
    }
    return commands;
}

}  // namespace nk::drive
