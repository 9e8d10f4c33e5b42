/*
 * Reports when a window of at least a given size is mapped on an X display, timed on the steady
 * clock. The constructor connects and subscribes to structure events on the root window, so it
 * must exist before the program being watched starts. waitForWindow drains queued events, then
 * sleeps in poll on the connection's socket until more arrive or the deadline passes. The
 * destructor closes the connection.
 */
#include "map_watch.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <stdexcept>

namespace startup {

MapWatch::MapWatch(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (!display_)
        throw std::runtime_error("cannot connect to X display " + display);
    // Windows made and mapped on the root window report there.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    // The round trip makes sure the server has applied the selection before the constructor
    // returns.
    XSync(display_, False);
}

MapWatch::~MapWatch() {
    XCloseDisplay(display_);
}

std::optional<std::chrono::steady_clock::time_point>
MapWatch::waitForWindow(int minWidth, int minHeight, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    while (true) {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            // Taken as soon as the event is read, before the attribute round trip below adds its
            // own delay.
            const auto at = std::chrono::steady_clock::now();
            // Override-redirect windows such as popups are skipped.
            if (event.type != MapNotify || event.xmap.override_redirect)
                continue;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display_, event.xmap.window, &attributes) &&
                attributes.width >= minWidth && attributes.height >= minHeight)
                return at;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // poll returning 0 (timeout) or -1 (error) both end the wait with nothing.
        if (left.count() <= 0 || poll(&connection, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
    }
}

} // namespace startup
