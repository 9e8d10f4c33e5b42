// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testsupport {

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

// How a child starts beyond its arguments and environment.
struct Start {
    // Descriptors of ours handed over as the child's, e.g. a pipe's write end
    // as its standard output (1).
    std::vector<std::pair<int, int>> fds = {};
    // The folder it runs in; empty: ours.
    std::string workingFolder = {};
};

// A child process started from an argument vector (never through a shell).
// It dies with this process, and one still running when this object goes is
// killed and reaped.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const Start& start = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The wait status once the child has ended within `timeout`.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);
    bool hasEnded() { return waitFor(0ms).has_value(); }
    void sendSignal(int signal);
    // Asks the child to end (SIGTERM), and kills it if it is still there after
    // `grace`.
    void stop(std::chrono::milliseconds grace);

    // The peak resident set so far, in kibibytes (VmHWM), or -1 when unknown.
    long peakResidentKiB() const;
    // The processor time the child has used so far, user and system, all its
    // living threads, in seconds. From the scheduler's count in nanoseconds
    // (/proc/PID/task/*/schedstat): utime and stime of /proc/PID/stat count
    // 10 ms ticks, too coarse for a stroke of a few hundred moves.
    double cpuSeconds() const;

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

} // namespace testsupport
