// Starts the real program and the floor (a minimal Qt Widgets window of the
// same size) in turn, each from a fresh temporary folder under its own Xvfb,
// and compares the medians of their time from exec to the main window being
// mapped, from exec to its first frame (the first drawing into it) and of
// their peak resident memory.
//
// Usage: quarvel_startup_bench PROGRAM FLOOR [RUNS]

#include "child_process.h"
#include "program_copy.h"
#include "ratio_table.h"
#include "statistics.h"
#include "window_watch.h"
#include "x_server.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using namespace bench::support;
using testsupport::ChildProcess;
using testsupport::XServer;

// The main window's client area; the window is at least this big.
constexpr int clientWidth = 731;
constexpr int clientHeight = 642;

constexpr double mapLimit = 1.05;        // times the floor's median
constexpr double firstFrameLimit = 1.05; // times the floor's median
constexpr double memoryAllowanceMB = 5;  // above the floor's median

struct Sample {
    double mapMs;
    double firstFrameMs;
    double peakMB;
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

Sample measure(const fs::path& program) {
    const ProgramCopy copy(program);
    const XServer server;
    WindowWatch watch(server.display());
    const std::vector<std::string> environment = server.environment(copy.variables());
    const auto started = Clock::now();
    ChildProcess child({copy.program().string()}, environment,
                       {.workingFolder = copy.folder().string()});
    const auto shown = watch.waitForWindow(clientWidth, clientHeight, 30s);
    if (!shown)
        throw std::runtime_error(program.string() + " showed no window within 30 s");
    const auto drawn = watch.waitForDamage(shown->window, shown->at, 30s);
    if (!drawn)
        throw std::runtime_error(program.string() + " drew nothing within 30 s");
    // The peak is read once the program has settled after its first frame.
    std::this_thread::sleep_for(500ms);
    const long peakKiB = child.peakResidentKiB();
    child.stop(5s);
    return {millisecondsBetween(started, shown->at), millisecondsBetween(started, drawn->at),
            peakKiB * 1024.0 / 1e6};
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM FLOOR [RUNS]\n", argv[0]);
        return 2;
    }
    const fs::path program = fs::absolute(argv[1]), floor = fs::absolute(argv[2]);
    const int runs = argc > 3 ? std::atoi(argv[3]) : 20;
    try {
        std::vector<Sample> programSamples, floorSamples;
        for (int run = 1; run <= runs; ++run) {
            // Alternating which goes first evens out whatever one leaves warm.
            Sample p{}, f{};
            if (run % 2 == 1) {
                p = measure(program);
                f = measure(floor);
            } else {
                f = measure(floor);
                p = measure(program);
            }
            std::printf("run %2d: quarvel map %6.1f ms, frame %6.1f ms, %5.1f MB   "
                        "floor map %6.1f ms, frame %6.1f ms, %5.1f MB\n",
                        run, p.mapMs, p.firstFrameMs, p.peakMB, f.mapMs, f.firstFrameMs, f.peakMB);
            std::fflush(stdout);
            programSamples.push_back(p);
            floorSamples.push_back(f);
        }
        const auto medianOf = [](const std::vector<Sample>& samples, double Sample::*field) {
            std::vector<double> values;
            for (const Sample& s : samples)
                values.push_back(s.*field);
            return median(values);
        };
        std::printf("\nMedians of %d runs, from exec:\n", runs);
        using Kind = TargetRow::Kind;
        printTargetTable({
            {"window mapped", "ms", medianOf(programSamples, &Sample::mapMs),
             medianOf(floorSamples, &Sample::mapMs), Kind::Ratio, mapLimit},
            {"first frame drawn", "ms", medianOf(programSamples, &Sample::firstFrameMs),
             medianOf(floorSamples, &Sample::firstFrameMs), Kind::Ratio, firstFrameLimit},
            {"peak resident memory", "MB", medianOf(programSamples, &Sample::peakMB),
             medianOf(floorSamples, &Sample::peakMB), Kind::Allowance, memoryAllowanceMB},
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quarvel_startup_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
