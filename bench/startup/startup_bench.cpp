// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts the real program and the floor (a minimal Qt Widgets window of the
// same size) in turn, each from a fresh temporary folder under its own Xvfb,
// and compares the medians of their time from exec to the main window being
// mapped, from exec to its first frame (the first drawing into it) and of
// their peak resident memory. Then the program in a folder of photos (five
// 4000 x 3000 slot files and a LastBMP.bmp of that size) against the same
// program in an empty folder, in turn: exec to the first frame (the painting
// shown), exec to the last drawing of the start-up (every thumbnail shown),
// and peak memory, which may exceed the empty folder's by the painting's own
// bytes and 16 MB. The run fails when a target is missed.
//
// Usage: quarvel_startup_bench PROGRAM FLOOR [RUNS]

#include "child_process.h"
#include "photo_files.h"
#include "program_copy.h"
#include "ratio_table.h"
#include "statistics.h"
#include "window_watch.h"
#include "x_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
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
// The photo folder against the empty one.
constexpr double photoFirstFrameLimit = 1.5;
constexpr double photoThumbnailsLimit = 2;
constexpr double photoMemoryAllowanceMB = 16; // beyond the painting's own bytes
// The start-up has drawn all it draws once nothing more comes for this long.
constexpr auto settledAfter = 300ms;

struct Sample {
    double mapMs;
    double firstFrameMs;
    double lastDrawingMs;
    double peakMB;
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The last drawing into the window before it stays still for settledAfter.
Clock::time_point lastDrawing(WindowWatch& watch, Clock::time_point firstFrame) {
    Clock::time_point last = firstFrame;
    const auto giveUp = firstFrame + 30s;
    while (Clock::now() < giveUp) {
        watch.pumpUntil(std::max(Clock::now(), last) + settledAfter);
        if (watch.damages().empty())
            break;
        last = watch.damages().back().at;
        watch.damages().clear();
    }
    return last;
}

Sample measure(const fs::path& program, const PhotoFolder* photos = nullptr) {
    const ProgramCopy copy(program);
    if (photos)
        photos->linkInto(copy.folder());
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
    const auto settled = lastDrawing(watch, drawn->at);
    // The peak is read once the program has settled after its first frame.
    std::this_thread::sleep_for(500ms);
    const long peakKiB = child.peakResidentKiB();
    child.stop(30s);
    return {millisecondsBetween(started, shown->at), millisecondsBetween(started, drawn->at),
            millisecondsBetween(started, settled), peakKiB * 1024.0 / 1e6};
}

double medianOf(const std::vector<Sample>& samples, double Sample::*field) {
    std::vector<double> values;
    for (const Sample& s : samples)
        values.push_back(s.*field);
    return median(values);
}

// Measures `first` and `second` in turn, `runs` times each; alternating which
// goes first evens out whatever one leaves warm.
template <class First, class Second>
std::pair<std::vector<Sample>, std::vector<Sample>> interleaved(int runs, const First& first,
                                                                const Second& second) {
    std::pair<std::vector<Sample>, std::vector<Sample>> samples;
    for (int run = 1; run <= runs; ++run) {
        Sample a{}, b{};
        if (run % 2 == 1) {
            a = first();
            b = second();
        } else {
            b = second();
            a = first();
        }
        std::printf("run %2d: map %6.1f / %6.1f ms, frame %6.1f / %6.1f ms, settled %6.1f / "
                    "%6.1f ms, %5.1f / %5.1f MB\n",
                    run, a.mapMs, b.mapMs, a.firstFrameMs, b.firstFrameMs, a.lastDrawingMs,
                    b.lastDrawingMs, a.peakMB, b.peakMB);
        std::fflush(stdout);
        samples.first.push_back(a);
        samples.second.push_back(b);
    }
    return samples;
}

// The program against its floor; whether every target is met.
bool compareWithFloor(const fs::path& program, const fs::path& floor, int runs) {
    std::printf("Quarvel / the floor:\n");
    const auto [quarvel, bare] = interleaved(
        runs, [&] { return measure(program); }, [&] { return measure(floor); });
    std::printf("\nMedians of %d runs, from exec:\n", runs);
    using Kind = TargetRow::Kind;
    return printTargetTable({
        {"window mapped", "ms", medianOf(quarvel, &Sample::mapMs), medianOf(bare, &Sample::mapMs),
         Kind::Ratio, mapLimit},
        {"first frame drawn", "ms", medianOf(quarvel, &Sample::firstFrameMs),
         medianOf(bare, &Sample::firstFrameMs), Kind::Ratio, firstFrameLimit},
        {"peak resident memory", "MB", medianOf(quarvel, &Sample::peakMB),
         medianOf(bare, &Sample::peakMB), Kind::Allowance, memoryAllowanceMB},
    });
}

// The program in the photo folder (the quarvel column) against itself in an
// empty one (the floor column); whether every target is met.
bool compareWithPhotos(const fs::path& program, int runs) {
    const PhotoFolder photos;
    std::printf("Quarvel in a folder of photos / in an empty folder:\n");
    const auto [withPhotos, empty] = interleaved(
        runs, [&] { return measure(program, &photos); }, [&] { return measure(program); });
    const double paintingMB = static_cast<double>(photoPixelBytes) / 1e6;
    std::printf("\nMedians of %d runs, from exec; the photo folder against an empty one:\n", runs);
    using Kind = TargetRow::Kind;
    return printTargetTable({
        {"first frame, painting shown", "ms", medianOf(withPhotos, &Sample::firstFrameMs),
         medianOf(empty, &Sample::firstFrameMs), Kind::Ratio, photoFirstFrameLimit},
        {"every thumbnail shown", "ms", medianOf(withPhotos, &Sample::lastDrawingMs),
         medianOf(empty, &Sample::lastDrawingMs), Kind::Ratio, photoThumbnailsLimit},
        {"peak resident memory", "MB", medianOf(withPhotos, &Sample::peakMB),
         medianOf(empty, &Sample::peakMB), Kind::Allowance, paintingMB + photoMemoryAllowanceMB},
    });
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
        const bool floorMet = compareWithFloor(program, floor, runs);
        std::printf("\n");
        const bool photosMet = compareWithPhotos(program, runs);
        if (!floorMet || !photosMet)
            return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quarvel_startup_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
