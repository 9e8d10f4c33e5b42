// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "x_server.h"

#include "installed_program.h"

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

namespace {

// Xvfb writes the display number it took onto this descriptor once it accepts
// connections, so it is the server that picks a free number, without races
// against other servers starting at the same time.
constexpr int displayFd = 3;

} // namespace

XServer::XServer() {
    Pipe ready;
    // Xvfb tells of every display number it finds taken on its way to a free
    // one; none of that is ours to show.
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    xvfb_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{installedProgram(QUARVEL_XVFB, "Xvfb"), "-displayfd",
                                 std::to_string(displayFd), "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp", "-noreset"},
        environmentWith({}), Start{.fds = {{ready.writeEnd(), displayFd}, {quiet, STDERR_FILENO}}});
    ::close(quiet);
    ready.closeWriteEnd();
    std::string number = readToEnd(ready.readEnd(), 20s);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    display_ = ":" + number;

    const RunResult probe = run(
        {installedProgram(QUARVEL_XDPYINFO, "xdpyinfo"), "-display", display_}, environment(), 20s);
    if (probe.exitCode != 0)
        throw std::runtime_error("Xvfb on " + display_ + " accepts no connections");
}

std::vector<std::string> XServer::environment(std::map<std::string, std::string> changes) const {
    std::map<std::string, std::string> all{
        {"DISPLAY", display_},           {"WAYLAND_DISPLAY", ""},
        {"QT_QPA_PLATFORM", "xcb"},      {"QT_SCALE_FACTOR", ""},
        {"QT_SCREEN_SCALE_FACTORS", ""}, {"QT_AUTO_SCREEN_SCALE_FACTOR", ""}};
    for (auto& [name, value] : changes)
        all[name] = std::move(value);
    return environmentWith(all);
}

} // namespace testsupport
