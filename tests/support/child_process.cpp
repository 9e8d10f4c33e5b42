// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {

using Clock = std::chrono::steady_clock;

// Copies each NAME=value entry whose name is not in changes, then appends the changes with
// non-empty values. Example: with HOME=/a set, the changes {HOME: "/b", LANG: ""} give HOME=/b and
// no LANG at all.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        if (!changes.contains(variable.substr(0, variable.find('='))))
            result.push_back(variable);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty())
            result.push_back(name + "=" + value);
    return result;
}

Pipe::Pipe() {
    // With O_CLOEXEC, neither end survives exec unless Start::fds hands it to the child.
    if (::pipe2(fds_, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot create a pipe");
}

// The read end is always closed; the write end only if closeWriteEnd has not closed it already.
Pipe::~Pipe() {
    ::close(fds_[0]);
    closeWriteEnd();
}

void Pipe::closeWriteEnd() {
    if (fds_[1] >= 0)
        ::close(fds_[1]);
    // -1 marks the end as closed, so a second call or the destructor does not close it again.
    fds_[1] = -1;
}

namespace {

// The pointers point into the given strings, so they stay valid only while those strings live
// unchanged. execve needs the final null.
std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& s : strings)
        pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment, const Start& start) {
    // Everything the child needs is prepared before fork: after it, only
    // async-signal-safe calls.
    const std::vector<char*> args = pointersTo(argv);
    const std::vector<char*> env = pointersTo(environment);
    // The folder pointer and the parent's pid are taken before fork, so the child only reads them.
    const char* folder = start.workingFolder.empty() ? nullptr : start.workingFolder.c_str();
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("cannot start " + argv.at(0));
    if (pid_ == 0) {
        // A test or benchmark that dies must not leave X servers or programs
        // behind.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl, the death signal would never come; a changed parent pid
        // reveals that, and the child exits.
        if (::getppid() != parent)
            ::_exit(127);
        // When both numbers are the same, dup2 would do nothing and leave close-on-exec set, so
        // the flag is cleared with fcntl instead.
        for (const auto& [ours, theirs] : start.fds) {
            const bool handedOver =
                ours == theirs ? ::fcntl(ours, F_SETFD, 0) == 0 : ::dup2(ours, theirs) == theirs;
            if (!handedOver)
                ::_exit(127);
        }
        // Exit code 126 means chdir failed; 127 means a descriptor handover or execve failed.
        if (folder && ::chdir(folder) != 0)
            ::_exit(126);
        ::execve(args[0], args.data(), env.data());
        ::_exit(127);
    }
}

ChildProcess::~ChildProcess() {
    // Killing and then waiting reaps the child, so no zombie is left behind.
    if (!hasEnded()) {
        ::kill(pid_, SIGKILL);
        waitFor(10s);
    }
}

// Polls waitpid without blocking every 2 ms until the deadline. Once the status is found it stays
// in status_, so later calls return at once; ECHILD also counts the child as ended.
std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!status_) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_ || (done < 0 && errno == ECHILD)) {
            status_ = status;
            break;
        }
        // With a timeout of 0, as in hasEnded, the loop checks once and returns.
        if (Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(2ms);
    }
    return status_;
}

void ChildProcess::sendSignal(int signal) {
    if (!hasEnded())
        ::kill(pid_, signal);
}

void ChildProcess::stop(std::chrono::milliseconds grace) {
    sendSignal(SIGTERM);
    if (!waitFor(grace)) {
        ::kill(pid_, SIGKILL);
        waitFor(10s);
    }
}

// Reads /proc status word by word and skips the rest of each line until it finds "VmHWM:". A
// missing file or a missing key gives -1.
long ChildProcess::peakResidentKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

// Adds up the first field of each thread's schedstat, in nanoseconds. An unreadable task folder,
// as for a process already gone, gives -1.
double ChildProcess::cpuSeconds() const {
    std::error_code error;
    double seconds = 0;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        unsigned long long onCpuNs = 0;
        if (schedstat >> onCpuNs)
            seconds += static_cast<double>(onCpuNs) * 1e-9;
    }
    return error ? -1 : seconds;
}

// Reads until read returns 0, which happens once every write end is closed; the time left is
// worked out again on each pass.
std::string readToEnd(int fd, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::string result;
    char buffer[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms)
            throw std::runtime_error("timed out reading a child's output");
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A poll that timed out loops back, and the deadline check then throws.
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return result;
        result.append(buffer, static_cast<std::size_t>(n));
    }
}

RunResult run(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
              std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    Pipe output;
    // The child's standard output is the pipe's write end. Our own copy must be closed right
    // after, or readToEnd would never see the end of the data.
    ChildProcess process(argv, environment, {.fds = {{output.writeEnd(), STDOUT_FILENO}}});
    output.closeWriteEnd();
    std::string text = readToEnd(output.readEnd(), timeout);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // The read and the wait share one deadline; the wait gets whatever time is left, never less
    // than zero.
    const std::optional<int> status = process.waitFor(std::max(left, 0ms));
    if (!status)
        throw std::runtime_error(argv.at(0) + " did not finish in time");
    if (!WIFEXITED(*status))
        throw std::runtime_error(argv.at(0) + " was killed by a signal");
    return {WEXITSTATUS(*status), std::move(text)};
}

} // namespace testsupport
