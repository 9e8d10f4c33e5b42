#pragma once

#include "motion_path.h"

#include <chrono>
#include <cstddef>
#include <vector>

namespace bench::support {
class ChildProcess;
class WindowWatch;
} // namespace bench::support

namespace bench::input {

// A program's window on its own X server, ready for strokes.
struct Target {
    support::WindowWatch& watch;
    support::ChildProcess& process;
    unsigned long window;
    // Where the client area's origin is, in the window and on the screen.
    Point clientInWindow;
    Point clientOnScreen;
};

// What one stroke showed.
struct RoundResult {
    std::size_t motions = 0;
    // From each motion sent to the first drawing into the window that holds
    // its point, for the motions that got one.
    std::vector<double> latenciesMs;
    // Motions whose point no drawing ever held: lost on the way.
    std::size_t dropped = 0;
    // Motions shown by a drawing that showed another motion too.
    std::size_t sharedDamage = 0;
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
