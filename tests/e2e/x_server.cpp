#include "x_server.h"

#include "tools.h"

#include <stdexcept>

namespace e2e {

namespace {
// Xvfb writes the display number it took onto this descriptor once it accepts
// connections, so it is the server that picks a free number, without races
// against other servers starting at the same time.
constexpr int displayFd = 3;
} // namespace

XServer::XServer() {
    Pipe ready;
    xvfb_ = std::make_unique<Process>(
        std::vector<std::string>{xvfb(), "-displayfd", std::to_string(displayFd), "-screen", "0",
                                 "1024x768x24", "-nolisten", "tcp", "-noreset"},
        environmentWith({}), std::vector<std::pair<int, int>>{{ready.writeEnd(), displayFd}});
    ready.closeWriteEnd();
    std::string number = readToEnd(ready.readEnd(), 20s);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    display_ = ":" + number;

    const RunResult probe = run({xdpyinfo(), "-display", display_}, environment(), 20s);
    if (probe.exitCode != 0)
        throw std::runtime_error("Xvfb on " + display_ + " accepts no connections");
}

std::vector<std::string> XServer::environment() const {
    return environmentWith({{"DISPLAY", display_},
                            {"WAYLAND_DISPLAY", ""},
                            {"QT_QPA_PLATFORM", "xcb"},
                            {"QT_SCALE_FACTOR", ""},
                            {"QT_SCREEN_SCALE_FACTORS", ""}});
}

} // namespace e2e
