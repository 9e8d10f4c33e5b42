// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "idle_wakeups.h"

#include "child_process.h"
#include "window_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench::input {

namespace {

// Every time a thread of the process gave up the processor or had it taken
// away, summed over its threads.
double contextSwitches(pid_t pid) {
    double total = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches:") != std::string::npos)
                total += std::stod(line.substr(line.find(':') + 1));
    }
    return total;
}

} // namespace

double wakeUpsWhileStill(const Target& target, Point client, std::chrono::milliseconds settle,
                         std::chrono::milliseconds span) {
    _XDisplay* display = target.watch.display();
    XTestFakeMotionEvent(display, DefaultScreen(display), target.clientOnScreen.x + client.x,
                         target.clientOnScreen.y + client.y, CurrentTime);
    XFlush(display);
    target.watch.pumpUntil(support::Clock::now() + settle);
    const double before = contextSwitches(target.process.pid());
    target.watch.pumpUntil(support::Clock::now() + span);
    return contextSwitches(target.process.pid()) - before;
}

} // namespace bench::input
