/*
 * Runs an external program and collects everything it prints. RunProcess opens a pipe, spawns the
 * child with both of its output streams on the write end, closes the parent's copy, reads to end
 * of file and only then waits for the exit status. Reading before waiting matters: a child that
 * fills the pipe blocks until somebody drains it, so waiting first could hang both sides.
 */
#include "nelkac/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

extern char** environ;

namespace nk::content {

namespace {

constexpr size_t kReadChunkBytes = 16 * 1024;

// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : _fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }

    int Get() const { return _fd; }
    void Close() {
        if (_fd >= 0) {
            ::close(_fd);
            _fd = -1;
        }
    }

private:
    int _fd;
};

// Reads until end of file, which comes once no process holds the write end open any longer. A read
// interrupted by a signal is retried.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[kReadChunkBytes];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got > 0) {
            text.append(buffer, static_cast<size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return text;
        }
    }
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        throw std::runtime_error("no program to run");
    }
    int ends[2];
    // Close-on-exec keeps this pipe out of programs that other threads start meanwhile;
    // dup2 in the child clears the flag on the copies it makes.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error(fmt::format("pipe2: {}", std::strerror(errno)));
    }
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they are added, before the program starts.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDERR_FILENO);

    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // The pointers borrow from arguments, which outlives the spawn call; posix_spawnp wants
        // the list closed by a null pointer.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted here.
    if (spawned != 0) {
        throw std::runtime_error(fmt::format("cannot run {}: {}", arguments[0], std::strerror(spawned)));
    }
    // Must happen before ReadAll: while the parent keeps its own write end, the pipe never reports
    // end of file.
    writeEnd.Close();

    ProcessResult result;
    result.output = ReadAll(readEnd.Get());
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string DescribeCommand(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        if (!text.empty()) {
            text += ' ';
        }
        // Quotes are for the reader's eye, and an empty argument still shows: {"sox", "a b", ""}
        // becomes sox 'a b' ''.
        const bool plain = !argument.empty() && argument.find_first_of(" \t'\"") == std::string::npos;
        text += plain ? argument : "'" + argument + "'";
    }
    return text;
}

}  // namespace nk::content
