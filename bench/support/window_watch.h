// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>

struct _XDisplay;

namespace bench::support {

using Clock = std::chrono::steady_clock;

// A window's damage as the X server reported it: the rectangle drawn into
// (window coordinates) and when the report reached us.
struct Damage {
    unsigned long window;
    int x, y, width, height;
    Clock::time_point at;
};

// A top-level window that was mapped, and when.
struct ShownWindow {
    unsigned long window;
    int width, height;
    Clock::time_point at;
};

// One connection to an X server that sees every top-level window being mapped
// (the server's MapNotify) and every drawing into them (the Damage
// extension, each rectangle as drawn), so each moment is known to well under
// a millisecond. The times are those at which the events were read.
class WindowWatch {
public:
    explicit WindowWatch(const std::string& display);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // The first top-level window of at least the given size to be mapped;
    // nothing after `timeout`.
    std::optional<ShownWindow> waitForWindow(int minWidth, int minHeight,
                                             std::chrono::milliseconds timeout);
    // The first damage to `window` at or after `since`; nothing after `timeout`.
    std::optional<Damage> waitForDamage(unsigned long window, Clock::time_point since,
                                        std::chrono::milliseconds timeout);

    // Reads events as they come until `deadline`; the damage is kept in
    // damages() in the order reported.
    void pumpUntil(Clock::time_point deadline);
    std::deque<Damage>& damages() { return damages_; }

    // For requests of one's own, such as synthetic input.
    _XDisplay* display() const { return display_; }

private:
    void readPending();

    _XDisplay* display_;
    int damageEventBase_ = 0;
    std::optional<ShownWindow> shown_;
    int minWidth_ = 0, minHeight_ = 0;
    std::deque<Damage> damages_;
};

} // namespace bench::support
