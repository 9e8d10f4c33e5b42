// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdexcept>

namespace bench::support {

namespace {

// A window may be gone before we get to watch it; the program under test
// decides that, and it is no error of ours.
int ignoreErrors(Display*, XErrorEvent*) {
    // Returning 0 keeps Xlib from its default handling, which ends the process, so failed requests
    // on vanished windows are dropped.
    return 0;
}

} // namespace

WindowWatch::WindowWatch(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (!display_)
        throw std::runtime_error("cannot connect to X display " + display);
    int errorBase = 0;
    // The base is kept so readPending can recognise damage events, whose type numbers the server
    // assigns.
    if (!XDamageQueryExtension(display_, &damageEventBase_, &errorBase)) {
        XCloseDisplay(display_);
        throw std::runtime_error("the X server at " + display + " has no Damage extension");
    }
    // The handler is process-wide, covering every display connection.
    XSetErrorHandler(ignoreErrors);
    // Windows made and mapped on the root window report there.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    // Waits until the server has the selection, so windows created after the constructor returns
    // are reported.
    XSync(display_, False);
}

WindowWatch::~WindowWatch() {
    XCloseDisplay(display_);
}

void WindowWatch::readPending() {
    // Drains only what is already queued, without blocking; the callers block in poll or ppoll.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        const Clock::time_point at = Clock::now();
        if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
            // Watched from its creation, so not even the first frame is missed.
            XDamageCreate(display_, event.xcreatewindow.window, XDamageReportRawRectangles);
            XFlush(display_);
        } else if (event.type == MapNotify && !event.xmap.override_redirect && !shown_) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display_, event.xmap.window, &attributes) &&
                attributes.width >= minWidth_ && attributes.height >= minHeight_)
                shown_ = ShownWindow{event.xmap.window, attributes.width, attributes.height, at};
        } else if (event.type == damageEventBase_ + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            // With raw rectangles, each drawn rectangle arrives as its own report.
            damages_.push_back({damage.drawable, damage.area.x, damage.area.y, damage.area.width,
                                damage.area.height, at});
        }
    }
}

void WindowWatch::pumpUntil(Clock::time_point deadline) {
    // ConnectionNumber is the connection's socket, readable when events arrive.
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    while (true) {
        readPending();
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return;
        // Split for timespec: 1.25 s left gives {1, 250000000}.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        const timespec timeout{
            seconds.count(),
            std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count()};
        // The result is ignored: the loop reads whatever came and checks the deadline again.
        ppoll(&connection, 1, &timeout, nullptr);
    }
}

std::optional<ShownWindow> WindowWatch::waitForWindow(int minWidth, int minHeight,
                                                      std::chrono::milliseconds timeout) {
    minWidth_ = minWidth;
    minHeight_ = minHeight;
    const auto deadline = Clock::now() + timeout;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    while (true) {
        readPending();
        if (shown_)
            return shown_;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The 1 ms added covers the truncation to whole milliseconds; 0.7 ms left truncates to 0
        // and ends the wait. A failing poll also gives nothing.
        if (left.count() <= 0 || poll(&connection, 1, static_cast<int>(left.count()) + 1) < 0)
            return std::nullopt;
    }
}

std::optional<Damage> WindowWatch::waitForDamage(unsigned long window, Clock::time_point since,
                                                 std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    while (true) {
        readPending();
        // Damage to other windows, or from before `since`, is discarded from the queue, so it is
        // gone from damages() too.
        while (!damages_.empty()) {
            const Damage damage = damages_.front();
            damages_.pop_front();
            if (damage.window == window && damage.at >= since)
                return damage;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || poll(&connection, 1, static_cast<int>(left.count()) + 1) < 0)
            return std::nullopt;
    }
}

} // namespace bench::support
