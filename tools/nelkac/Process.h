#pragma once

#include <string>
#include <vector>

namespace nk::content {

/// What a finished external program left behind.
struct ProcessResult {
    int exitCode = -1;   ///< The program's exit status; -1 when it was killed by a signal.
    std::string output;  ///< Its standard output and standard error, interleaved.

    bool Succeeded() const { return exitCode == 0; }
};

/// Runs a program found on PATH with this argument vector (arguments[0] is the
/// program), no shell in between, standard input from /dev/null, and both output
/// streams captured. Safe to call from several threads at once. Throws
/// std::runtime_error when the program cannot be started at all.
ProcessResult RunProcess(const std::vector<std::string>& arguments);

/// The command line as one readable string, for error messages.
std::string DescribeCommand(const std::vector<std::string>& arguments);

}  // namespace nk::content
