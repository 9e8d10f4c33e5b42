#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace bench::support {

// A child process started from an argument vector, never through a shell.
// One still running when this object goes is killed and reaped.
class ChildProcess {
public:
    // `environment` holds "NAME=value" changes to ours; an empty value removes
    // the name. `fds` maps descriptors of ours onto the child's.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& workingFolder = {},
                 const std::vector<std::pair<int, int>>& fds = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The peak resident set so far, in kibibytes (VmHWM), or -1 when unknown.
    long peakResidentKiB() const;
    // The processor time the child has used so far, user and system, all its
    // living threads, in seconds. From the scheduler's count in nanoseconds
    // (/proc/PID/task/*/schedstat): utime and stime of /proc/PID/stat count
    // 10 ms ticks, too coarse for a stroke of a few hundred moves.
    double cpuSeconds() const;
    // Asks the child to end (SIGTERM), then kills it if it is still there
    // after `grace`.
    void stop(std::chrono::milliseconds grace);

private:
    bool reaped(std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    bool reaped_ = false;
};

} // namespace bench::support
