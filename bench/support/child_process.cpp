/*
 * Runs a program as a child through fork and execve, with an environment merged from the parent's,
 * an optional working folder and descriptor redirections. While the child lives, its peak resident
 * memory and its CPU time are read from /proc. stop asks with SIGTERM and escalates to SIGKILL;
 * the destructor kills outright if the child was never reaped. Both wait through reaped, which
 * sets reaped_ so later calls do nothing.
 */
#include "child_process.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace bench::support {

namespace {

// Everything before the first '='; a string without '=' is its own name.
std::string nameOf(const std::string& variable) {
    return variable.substr(0, variable.find('='));
}

// Our environment with the changes made: "NAME=value" sets, "NAME=" removes.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    // Keyed by name, so a later change replaces an inherited value, and the result comes out
    // sorted by name.
    std::map<std::string, std::string> variables;
    for (char** v = environ; *v; ++v)
        variables[nameOf(*v)] = *v;
    for (const std::string& change : changes) {
        // "DISPLAY=" has size 8 and name size 7, so it is removed; "DISPLAY=:5" is set.
        if (change.size() == nameOf(change).size() + 1)
            variables.erase(nameOf(change));
        else
            variables[nameOf(change)] = change;
    }
    std::vector<std::string> result;
    for (const auto& [name, variable] : variables)
        result.push_back(variable);
    return result;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment,
                           const std::string& workingFolder,
                           const std::vector<std::pair<int, int>>& fds) {
    // Everything the child needs is prepared before fork: after it, only
    // async-signal-safe calls until exec.
    std::vector<char*> args;
    // The c_str pointers stay valid because argv and variables outlive the exec in the child.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::vector<std::string> variables = environmentWith(environment);
    std::vector<char*> envp;
    for (const std::string& v : variables)
        envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // A benchmark that dies must not leave programs behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Each pair copies our descriptor onto the number the child should see.
        for (const auto& [ours, theirs] : fds)
            dup2(ours, theirs);
        // Exit code 126 reports a failed chdir, 127 a failed exec, so the two can be told apart.
        if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0)
            _exit(126);
        // execve does no PATH search, so args[0] must be a path to the program.
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess() {
    if (!reaped_) {
        kill(pid_, SIGKILL);
        reaped(std::chrono::seconds(5));
    }
}

// VmHWM is the high-water mark of resident memory in kB. A missing file or a missing field gives
// -1.
long ChildProcess::peakResidentKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        // Skips the rest of the line so the next word read is the next key.
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

// Sums the first field of each thread's schedstat, nanoseconds on the CPU. A task directory that
// cannot be read gives -1.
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

void ChildProcess::stop(std::chrono::milliseconds grace) {
    if (reaped_)
        return;
    kill(pid_, SIGTERM);
    if (!reaped(grace)) {
        kill(pid_, SIGKILL);
        reaped(std::chrono::seconds(5));
    }
}

// Polls with WNOHANG every 2 ms. The do-while checks at least once even with a zero timeout.
bool ChildProcess::reaped(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

} // namespace bench::support
