// Pointer to screen: the real program and the floor (a bare Qt widget doing
// the least for each move, floor_canvas.cpp), each under its own Xvfb, are
// fed strokes through XTest at 125 and at 1000 moves a second, in interleaved
// rounds. The X server reports each drawing into the window (Damage), which
// gives the time from each move to its drawing and whether every move was
// drawn; /proc gives the processor time. The table compares the two against
// the targets. The program is also run on a white 4000 x 3000 painting, whose
// strokes must reach the screen about as soon as on a 600 x 512 one. Every
// figure goes to the JSON file; the run fails when a target is missed.
//
// Usage: quarvel_input_bench PROGRAM FLOOR JSON [MOTIONS [ROUNDS [--smoke]]]
// (--smoke: the tables are shown, but a missed target does not fail the run)

#include "child_process.h"
#include "input_report.h"
#include "motion_path.h"
#include "photo_files.h"
#include "program_copy.h"
#include "stroke_round.h"
#include "window_watch.h"
#include "x_server.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
    // With `photo`, the painting is a white picture of a photo's size.
    explicit RunningProgram(const fs::path& program, bool photo = false)
        : copy_(program), watch_(server_.display()), process_(start(photo)) {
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
    std::unique_ptr<ChildProcess> start(bool photo) {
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
        RunningProgram quarvel(program), bare(floor), photo(program, true);
        std::vector<RoundRecord> records;
        for (int round = 1; round <= rounds; ++round) {
            for (const double rate : rates) {
                // Alternating which goes first evens out what the machine's
                // other work does to either.
                std::pair<RunningProgram*, const char*> order[3] = {
                    {&quarvel, "quarvel"}, {&bare, "floor"}, {&photo, "photo"}};
                if (round % 2 == 0)
                    std::reverse(std::begin(order), std::end(order));
                for (const auto& [p, name] : order) {
                    const RoundResult r = runStroke(p->target(), p->nextPath(motions + 1), rate);
                    if (r.drawings == 0)
                        throw std::runtime_error(std::string(name) +
                                                 " drew nothing during a stroke");
                    records.push_back({name, rate, round, r});
                    printRound(records.back());
                }
            }
        }
        writeJson(json, records);
        const bool floorMet = printSummary(records);
        const bool photoMet = printPhotoSummary(records);
        return smoke || (floorMet && photoMet) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quarvel_input_bench: %s\n", e.what());
        return 1;
    }
}
