// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wayland_compositor.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Whether a Wayland client could connect to the socket now: weston creates
// the socket file before it listens on it.
bool acceptsConnections(const fs::path& socket) {
    // SOCK_CLOEXEC keeps the probe out of programs started while it is open; a failed socket()
    // reads as not accepting yet, so the caller simply tries again.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket.string();
    // sun_path must also hold the terminating zero, so a path of exactly its size is refused too;
    // throwing rather than returning false stops a wait that could never succeed.
    if (path.size() >= sizeof address.sun_path) {
        ::close(fd);
        throw std::runtime_error("the compositor's socket path is too long: " + path);
    }
    // The address was zero-filled above, so copying just the characters still leaves the path
    // terminated.
    path.copy(address.sun_path, path.size());
    // connect fails both before weston creates the file and while the file exists with nothing
    // listening, so success means a client would get through.
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

// The folder must exist before weston starts, because it becomes weston's XDG_RUNTIME_DIR and
// holds its socket, log and output file.
WaylandCompositor::WaylandCompositor() {
    // mkdtemp creates the folder with mode 0700, as XDG_RUNTIME_DIR must be.
    std::string pattern = (fs::temp_directory_path() / "quarvel-wayland-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a runtime folder for the compositor");
    // The destructor removes this folder; a throw later in this constructor skips the destructor.
    runtimeFolder_ = pattern;

    // Its warnings go beside its log, out of the test's output.
    const int output = ::open((runtimeFolder_ / "weston.out").c_str(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Weston gets the descriptor as both stdout and stderr; this copy is closed once the child is
    // started.
    if (output < 0)
        throw std::runtime_error("cannot create the compositor's output file");
    // --debug lets the screenshooter take pictures of the output. Weston 10
    // runs as root without further flags, as CI needs.
    weston_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{
            weston(), "--backend=headless-backend.so", "--use-pixman", "--width=1024",
            "--height=768", std::string("--socket=") + socketName, "--idle-time=0", "--no-config",
            "--debug", "--log=" + (runtimeFolder_ / "weston.log").string()},
        environmentWith({{"XDG_RUNTIME_DIR", runtimeFolder_.string()},
                         {"WAYLAND_DISPLAY", ""},
                         {"WAYLAND_SOCKET", ""},
                         {"DISPLAY", ""}}),
        Start{.fds = {{output, STDOUT_FILENO}, {output, STDERR_FILENO}}});
    ::close(output);

    // The socket is probed every 20 ms for up to 20 s, about a thousand tries. Checking hasEnded
    // before the deadline reports a crash with its log at once instead of after the full wait.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!acceptsConnections(runtimeFolder_ / socketName)) {
        if (weston_->hasEnded())
            throw std::runtime_error("weston ended at start-up:\n" + logTail());
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("weston accepted no connections within 20 s:\n" + logTail());
        std::this_thread::sleep_for(20ms);
    }
}

// Weston is stopped first so it writes nothing more into the folder being removed; errors are
// swallowed because a destructor must not throw.
WaylandCompositor::~WaylandCompositor() {
    weston_.reset();
    std::error_code ignored;
    fs::remove_all(runtimeFolder_, ignored);
}

// The base map blanks X and the Qt platform and scale settings so a child sees only this
// compositor; each entry of changes replaces or adds one, e.g. {"DISPLAY", ":5"} overrides the
// blank DISPLAY.
std::vector<std::string>
WaylandCompositor::environment(std::map<std::string, std::string> changes) const {
    std::map<std::string, std::string> all{{"XDG_RUNTIME_DIR", runtimeFolder_.string()},
                                           {"WAYLAND_DISPLAY", socketName},
                                           {"WAYLAND_SOCKET", ""},
                                           {"DISPLAY", ""},
                                           {"QT_QPA_PLATFORM", ""},
                                           {"XDG_SESSION_TYPE", ""},
                                           {"QT_SCALE_FACTOR", ""},
                                           {"QT_SCREEN_SCALE_FACTORS", ""}};
    for (auto& [name, value] : changes)
        all[name] = std::move(value);
    return environmentWith(all);
}

Screenshot WaylandCompositor::screenshot() const {
    // The screenshooter writes its PNG into the current folder.
    const fs::path folder = runtimeFolder_ / "screenshot";
    // Emptying the folder first means the loop below can only find the picture from this run.
    fs::remove_all(folder);
    fs::create_directory(folder);
    // env -C runs the screenshooter inside the folder because it writes into its current folder;
    // environment() points it at this compositor.
    const RunResult taken =
        run({envCommand(), "-C", folder.string(), westonScreenshooter()}, environment(), 30s);
    if (taken.exitCode != 0)
        throw std::runtime_error("weston-screenshooter failed");
    // The loop returns on its first entry, so just one file is ever converted.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        // convert turns the PNG into an 8-bit-per-channel PPM on stdout, the form
        // Screenshot::fromPpm parses.
        const RunResult converted =
            run({imageMagickConvert(), entry.path().string(), "-depth", "8", "ppm:-"},
                environment(), 30s);
        if (converted.exitCode != 0)
            throw std::runtime_error("convert could not read " + entry.path().string());
        return Screenshot::fromPpm(converted.output);
    }
    throw std::runtime_error("weston-screenshooter wrote no picture");
}

// A missing file opens as an empty stream and adds nothing. Only the last 3000 characters are
// kept: 5000 characters of text give substr(2000).
std::string WaylandCompositor::logTail() const {
    std::string text;
    for (const char* name : {"weston.out", "weston.log"}) {
        std::ifstream in(runtimeFolder_ / name);
        text.append(std::istreambuf_iterator<char>(in), {});
    }
    return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
}

} // namespace e2e
