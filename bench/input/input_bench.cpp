// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pointer to screen: the real program and the floor (a bare Qt widget doing
// the least for each move, floor_canvas.cpp), each under its own Xvfb, are
// fed strokes through XTest at 125 and at 1000 moves a second, in interleaved
// rounds; the program runs three times: as it starts, with Dwell to Click on
// (its settings file says so), each compared with the floor, and on a white
// 4000 x 3000 painting, whose strokes must reach the screen about as soon as on
// a 600 x 512 one. The X server reports each drawing into the window (Damage),
// which gives the time from each move to its drawing and whether every move was
// drawn; /proc gives the processor time. The tables compare them against the
// targets; every figure goes to the JSON file; the run fails when a target is
// missed.
//
// Usage: quarvel_input_bench PROGRAM FLOOR JSON [MOTIONS [ROUNDS [--smoke]]]
// (--smoke: the tables are shown, but a missed target does not fail the run)

#include "child_process.h"
#include "idle_wakeups.h"
#include "input_report.h"
#include "motion_path.h"
#include "photo_files.h"
#include "program_copy.h"
#include "ratio_table.h"
#include "stroke_round.h"
#include "window_watch.h"
#include "x_server.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using namespace bench::support;
using namespace bench::input;
using testsupport::ChildProcess;
using testsupport::XServer;

constexpr int clientWidth = 731;
constexpr int clientHeight = 642;
constexpr double rates[] = {125, 1000};

// A program started from its own copy under its own X server, its window
// shown and drawn.
class RunningProgram {
public:
    // `settings`, when given, goes into the program's settings file first;
    // with `photo`, the painting is a white picture of a photo's size.
    explicit RunningProgram(const fs::path& program, const std::string& settings = {},
                            bool photo = false)
        : copy_(program), watch_(server_.display()), process_(start(settings, photo)) {
        const auto shown = watch_.waitForWindow(clientWidth, clientHeight, 30s);
        if (!shown)
            throw std::runtime_error(program.string() + " showed no window within 30 s");
        if (!watch_.waitForDamage(shown->window, shown->at, 30s))
            throw std::runtime_error(program.string() + " drew nothing within 30 s");
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(watch_.display(), &event, &error, &major, &minor))
            throw std::runtime_error("the X server has no XTest extension");
        // The client area fills the window's bottom, under any menu bar.
        const Point inWindow{shown->width - clientWidth, shown->height - clientHeight};
        int screenX = 0, screenY = 0;
        Window child = 0;
        XTranslateCoordinates(watch_.display(), shown->window, DefaultRootWindow(watch_.display()),
                              inWindow.x, inWindow.y, &screenX, &screenY, &child);
        target_ = std::make_unique<Target>(Target{watch_,
                                                  *process_,
                                                  shown->window,
                                                  shown->width,
                                                  shown->height,
                                                  inWindow,
                                                  {screenX, screenY}});
        // Whatever the program does after its first frame settles first.
        watch_.pumpUntil(Clock::now() + 500ms);
        watch_.damages().clear();
    }

    const Target& target() const { return *target_; }
    // The next `count` points of one long scribble, so that no stroke goes
    // over the last one.
    std::vector<Point> nextPath(std::size_t count) {
        std::vector<Point> all = scribble(used_ + count);
        std::vector<Point> path(all.begin() + static_cast<long>(used_), all.end());
        used_ += count;
        return path;
    }

private:
    std::unique_ptr<ChildProcess> start(const std::string& settings, bool photo) {
        if (!settings.empty()) {
            const fs::path file = copy_.folder() / "config/quarvel/quarvel.conf";
            fs::create_directories(file.parent_path());
            std::ofstream(file) << settings;
        }
        if (photo)
            writeWhitePhoto(copy_.folder() / "LastBMP.bmp");
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{copy_.program().string()},
            server_.environment(copy_.variables()),
            testsupport::Start{.workingFolder = copy_.folder().string()});
    }

    ProgramCopy copy_;
    XServer server_;
    WindowWatch watch_;
    std::unique_ptr<ChildProcess> process_;
    std::unique_ptr<Target> target_;
    std::size_t used_ = 0;
};

// Resting on the painting, where a dwell starts a line and then waits for the
// pointer to move on.
constexpr Point restingSpot{365, 500};
constexpr std::chrono::milliseconds settle = 2500ms, still = 5s;
// Wake-ups a dwelling program may have beyond one that does not dwell, over
// the still span: the odd one of Qt's own housekeeping, never a timer's beat.
constexpr double wakeUpAllowance = 5;

bool idleTargetsMet(const Target& quarvel, const Target& dwelling) {
    const double asStarted = wakeUpsWhileStill(quarvel, restingSpot, settle, still);
    const double whileDwelling = wakeUpsWhileStill(dwelling, restingSpot, settle, still);
    std::printf("\nWake-ups in %lld s with the pointer still on the painting "
                "(program: dwelling; floor: as started):\n",
                static_cast<long long>(still.count() / 1000));
    return printTargetTable({{"wake-ups, pointer still", "", whileDwelling, asStarted,
                              TargetRow::Kind::Allowance, wakeUpAllowance}});
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PROGRAM FLOOR JSON [MOTIONS [ROUNDS [--smoke]]]\n",
                     argv[0]);
        return 2;
    }
    const fs::path program = fs::absolute(argv[1]), floor = fs::absolute(argv[2]);
    const fs::path json = argv[3];
    const std::size_t motions = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 300;
    const int rounds = argc > 5 ? std::atoi(argv[5]) : 12;
    const bool smoke = argc > 6 && std::string(argv[6]) == "--smoke";
    try {
        RunningProgram quarvel(program), dwelling(program, "[access]\ndwell=true\n"),
            photo(program, {}, true), bare(floor);
        struct Contestant {
            RunningProgram* program;
            const char* name;
        };
        std::vector<RoundRecord> records;
        for (int round = 1; round <= rounds; ++round) {
            for (const double rate : rates) {
                // Rotating which goes first evens out what the machine's
                // other work does to each.
                std::vector<Contestant> order{{&quarvel, quarvelName},
                                              {&dwelling, dwellingName},
                                              {&photo, photoName},
                                              {&bare, floorName}};
                std::rotate(order.begin(), order.begin() + round % order.size(), order.end());
                for (const Contestant& c : order) {
                    const RoundResult r =
                        runStroke(c.program->target(), c.program->nextPath(motions + 1), rate);
                    if (r.drawings == 0)
                        throw std::runtime_error(std::string(c.name) +
                                                 " drew nothing during a stroke");
                    records.push_back({c.name, rate, round, r});
                    printRound(records.back());
                }
            }
        }
        writeJson(json, records);
        const bool floorMet = printSummary(records);
        const bool photoMet = printPhotoSummary(records);
        const bool idleMet = idleTargetsMet(quarvel.target(), dwelling.target());
        return smoke || (floorMet && photoMet && idleMet) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quarvel_input_bench: %s\n", e.what());
        return 1;
    }
}
