#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace bench::support {

namespace {

// Xvfb writes the display number it took onto this descriptor once it accepts
// connections: the server picks a free number, and we know when it is ready.
constexpr int displayFd = 3;

std::string readLine(int fd, int timeoutMs) {
    std::string line;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) == 1 && read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

} // namespace

XServer::XServer() {
    int ready[2];
    if (pipe(ready) != 0)
        throw std::runtime_error("pipe failed");
    // Xvfb tells of every display number it finds taken on its way to a free
    // one; none of that is ours to show.
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    xvfb_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(displayFd),
                                 "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
        std::vector<std::string>{}, std::string{},
        std::vector<std::pair<int, int>>{{ready[1], displayFd}, {quiet, STDERR_FILENO}});
    close(quiet);
    close(ready[1]);
    const std::string number = readLine(ready[0], 20000);
    close(ready[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    display_ = ":" + number;
}

std::vector<std::string> XServer::environment() const {
    return {"DISPLAY=" + display_, "WAYLAND_DISPLAY=",         "QT_QPA_PLATFORM=xcb",
            "QT_SCALE_FACTOR=",    "QT_SCREEN_SCALE_FACTORS=", "QT_AUTO_SCREEN_SCALE_FACTOR="};
}

} // namespace bench::support
