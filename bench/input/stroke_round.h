// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "motion_path.h"

#include <chrono>
#include <cstddef>
#include <vector>

namespace testsupport {
class ChildProcess;
} // namespace testsupport

namespace bench::support {
class WindowWatch;
} // namespace bench::support

namespace bench::input {

// A program's window on its own X server, ready for strokes.
struct Target {
    support::WindowWatch& watch;
    testsupport::ChildProcess& process;
    unsigned long window;
    int width, height;
    // Where the client area's origin is, in the window and on the screen.
    Point clientInWindow;
    Point clientOnScreen;
};

// What one stroke showed.
struct RoundResult {
    std::size_t motions = 0;
    // The moves sent per second, as paced: on the clock, but never sooner
    // than half a period after the last, so a late sender sends no burst.
    double achievedRate = 0;
    // From each motion sent to the first drawing into the window that holds
    // its point, for the motions that got one.
    std::vector<double> latenciesMs;
    // Motions whose point was white before the stroke and still is after it:
    // lost on the way. Their places in the stroke (0 is the first move).
    std::size_t dropped = 0;
    std::vector<std::size_t> droppedMotions;
    // Motions drawn but not on their own: their first drawing showed another
    // motion too, or no drawing report held their point.
    std::size_t notDrawnAlone = 0;
    // Drawings into the window and the pixels they covered in all.
    std::size_t drawings = 0;
    double drawnPixels = 0;
    // The program's processor time over the stroke, press to release.
    double cpuSeconds = 0;
};

// One stroke with the left button: a press at path[0], a move to each later
// point at `rate` moves a second, a release; every moment from the X server.
RoundResult runStroke(const Target& target, const std::vector<Point>& path, double rate);

} // namespace bench::input
