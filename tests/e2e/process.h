#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// The environment of this process with some variables set or, given an empty
// value, removed; in the "NAME=value" form that exec takes.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& changes);

// A pipe whose ends are closed when it goes; neither end is inherited unless
// handed to a child explicitly.
class Pipe {
public:
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }
    void closeWriteEnd();

private:
    int fds_[2];
};

// A child process started from an argument vector (never through a shell).
// It dies with the test process, and one still running when this object goes
// is killed and reaped.
class Process {
public:
    // `fds` maps descriptors of ours onto the child's (e.g. a pipe onto 1).
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::vector<std::pair<int, int>>& fds = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    // The wait status once the process has ended within `timeout`.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);
    bool hasEnded() { return waitFor(0ms).has_value(); }
    void sendSignal(int signal);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Reads a descriptor to its end; throws when that takes longer than `timeout`.
std::string readToEnd(int fd, std::chrono::milliseconds timeout);

struct RunResult {
    int exitCode;
    std::string output;
};

// Runs a program to its end and collects its standard output; throws when it
// takes longer than `timeout` or dies of a signal.
RunResult run(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
              std::chrono::milliseconds timeout);

} // namespace e2e
