// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pointer input that arrives while the program cannot take it waits in its
// queue; what the program makes of it once it runs again.

#include "quarvel_window.h"

#include <csignal>

namespace e2e {
namespace {

// Every other point stands 12 pixels below its neighbours: a line that skips
// a point misses it by far more than the pen's half width.
std::vector<Point> zigzag(Point start, int points) {
    std::vector<Point> path;
    for (int i = 0; i < points; ++i)
        path.push_back({start.x + 8 * i, start.y + (i % 2) * 12});
    return path;
}

TEST_F(QuarvelWindow, EveryMoveOfAStrokeMadeWhileTheProgramWasStoppedIsDrawn) {
    ProgramFolder folder;
    Quarvel program(*x, folder);
    const Point origin = program.clientOrigin();
    const std::vector<Point> path = zigzag({100, 200}, 40);
    std::vector<std::string> steps;
    const auto moveTo = [&](Point painting) {
        const Point screen = origin + onPainting(painting);
        steps.insert(steps.end(),
                     {"mousemove", std::to_string(screen.x), std::to_string(screen.y)});
    };
    moveTo(path.front());
    steps.insert(steps.end(), {"mousedown", "1"});
    for (std::size_t i = 1; i < path.size(); ++i)
        moveTo(path[i]);
    steps.insert(steps.end(), {"mouseup", "1"});

    // The whole stroke waits for the program at once.
    program.sendSignal(SIGSTOP);
    program.playPointerSteps(steps);
    program.sendSignal(SIGCONT);

    const Screenshot shot = program.screenshotWhen(
        [&](const Screenshot& s) { return paintingPixel(program, s, path.back()) == black; });
    for (const Point& p : path)
        EXPECT_EQ(paintingPixel(program, shot, p), black) << "at " << p.x << ", " << p.y;
}

} // namespace
} // namespace e2e
