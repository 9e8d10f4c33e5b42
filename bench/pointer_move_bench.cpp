// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One pointer move with the left button held over the painting, all the way
// from the router to the repainted pixels of the window's backing picture, as
// the Qt host does per event; against repainting the whole client area. The
// painting is shown at its size, enlarged and shrunk. A move must not ask for
// memory: each case counts the allocations, and the report holds them to none.
// One case moves with Dwell to Click on, through the access input as the host
// sends it, asking after the progress mark and the next wake-up as the host
// does after each move.

#include "allocation_counter.h"
#include "cases.h"
#include "child_drawing.h"
#include "freehand_path.h"
#include "input/motion_path.h"

#include "app/access_input.h"
#include "app/main_screen.h"
#include "recording_services.h"
#include "temp_folder.h"
#include "ui/router.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace {

// Where the painting sits in the window's client area.
constexpr graphics::Point paintingOrigin{65, 65};
constexpr int lineWidth = 16;

// A picture of this size in the painting's place, which shows it stretched
// over its 600 x 512 pixels.
struct PictureSize {
    const char* caseName;
    int width;
    int height;
    bool dwelling = false;
    int bitsPerPixel = 32;
};

constexpr PictureSize pictureSizes[] = {
    {"pointer_move_w16", paintingWidth, paintingHeight},
    {"pointer_move_w16_enlarged", 400, 341},
    {"pointer_move_w16_shrunk", 900, 768},
    {"pointer_move_w16_dwelling", paintingWidth, paintingHeight, true},
};

// The main window started headless with a white picture of the given size,
// its client area painted once into a backing picture as the host keeps it.
struct StartedWindow {
    testsupport::TempFolder folder;
    testsupport::RecordingServices services;
    ui::Application app{services};
    app::MainScreen screen{app, [this] { return folder.path(); }};
    ui::PointerRouter router{screen.window(), app};
    graphics::Bitmap backing{screen.window().width(), screen.window().height(), 32};

    StartedWindow(const PictureSize& size, int width) {
        screen.reportStartUp(screen.start());
        graphics::Bitmap picture(size.width, size.height, size.bitsPerPixel);
        const std::uint32_t white = picture.encode(graphics::colours::white.resolve());
        for (int y = 0; y < picture.height(); ++y)
            picture.fillSpan(y, 0, picture.width(), white);
        screen.painting().replace(std::move(picture));
        screen.painting().setLineWidth(width);
        backing = fullRender();
    }
    graphics::Bitmap fullRender() {
        graphics::Bitmap rendered(backing.width(), backing.height(), 32);
        ui::renderWindow(screen.window(), rendered, {0, 0, rendered.width(), rendered.height()});
        return rendered;
    }
};

graphics::Point onPainting(graphics::Point p) {
    return {paintingOrigin.x + p.x, paintingOrigin.y + p.y};
}

// Walks the path forth and back, so every step is a short freehand move.
class PathWalker {
public:
    explicit PathWalker(std::vector<graphics::Point> path) : path_(std::move(path)) {}
    graphics::Point next() {
        if (at_ + 1 == path_.size())
            step_ = -1;
        else if (at_ == 0)
            step_ = 1;
        at_ += static_cast<std::size_t>(step_);
        return path_[at_];
    }
    graphics::Point current() const { return path_[at_]; }
    std::size_t length() const { return path_.size(); }

private:
    std::vector<graphics::Point> path_;
    std::size_t at_ = 0;
    int step_ = 1;
};

void pointerMoveQuarvel(benchmark::State& state, const PictureSize& size) {
    StartedWindow window(size, lineWidth);
    const graphics::Bitmap unchanged = window.backing;
    window.screen.window().setRepaintListener([&window](const graphics::Rect& changed) {
        ui::renderWindow(window.screen.window(), window.backing, changed);
    });
    // Pointer positions are the painting area's, whatever the picture's size.
    PathWalker walker(freehandPath(2000, {0, 0, paintingWidth, paintingHeight}, 0, 11));
    app::AccessInput access(window.router, window.screen, [] { return app::Clock::now(); });
    window.screen.setAccessModes({.dwell = size.dwelling});
    access.modesChanged();
    ui::MouseInput& input = size.dwelling ? static_cast<ui::MouseInput&>(access) : window.router;
    bool dwellUnderWay = false;
    const auto moveAlong = [&] {
        input.move({.position = onPainting(walker.next()), .held = ui::Held::Left});
        if (size.dwelling)
            dwellUnderWay = access.progress().has_value() || access.nextWake().has_value();
    };
    input.press({.position = onPainting(walker.current()), .held = ui::Held::Left});
    // Once along the path first, so that the undo record already holds the
    // cells the stroke crosses: its room grows by half again at a time, and
    // that is the stroke's cost, not the moves'.
    for (std::size_t i = 0; i + 1 < walker.length(); ++i)
        moveAlong();
    const std::uint64_t allocationsBefore = allocationsSoFar();
    for (auto _ : state) {
        moveAlong();
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocationsSoFar() - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(dwellUnderWay);
    if (graphics::samePixels(window.backing, unchanged))
        state.SkipWithError("the window does not show the stroke");
    else if (!graphics::samePixels(window.backing, window.fullRender()))
        state.SkipWithError("the repainted window differs from the whole window painted afresh");
}

void fullRepaint(benchmark::State& state, const PictureSize& size) {
    StartedWindow window(size, lineWidth);
    const graphics::Rect all{0, 0, window.backing.width(), window.backing.height()};
    for (auto _ : state) {
        ui::renderWindow(window.screen.window(), window.backing, all);
        benchmark::ClobberMemory();
    }
}

// A white photo, as a 24-bit file brings it, against a painting of the area's
// size, as the program starts with; the pen as it starts, 4 pixels wide.
constexpr PictureSize photo{"pointer_move_w4_photo", 4000, 3000, false, 24};
constexpr PictureSize areaSized{"pointer_move_w4_photo", paintingWidth, paintingHeight};
constexpr int startingWidth = 4;
constexpr std::size_t strokeMoves = 300;

// Strokes over fresh parts of the picture, the scribble the pointer-to-screen
// harness feeds the real window: each move draws where the stroke has not
// been, so the history saves what its line reaches. Press and release are not
// timed. The moves must not ask for memory: the history writes into room it
// kept from the stroke before, and the drawing reuses its maps and rows, both
// of which a first, longer stroke, over several turns of the scribble, leaves.
void freshStrokes(benchmark::State& state, const PictureSize& size) {
    StartedWindow window(size, startingWidth);
    window.screen.window().setRepaintListener([&window](const graphics::Rect& changed) {
        ui::renderWindow(window.screen.window(), window.backing, changed);
    });
    // Some thousand strokes' worth, then round again from the start.
    const std::vector<input::Point> path = input::scribble(std::size_t{1} << 16);
    std::size_t at = 0;
    const auto point = [&] {
        const input::Point p = path[at++];
        return graphics::Point{p.x, p.y};
    };
    const auto stroke = [&](std::size_t moves) {
        window.router.press({.position = point(), .held = ui::Held::Left});
        for (std::size_t i = 0; i < moves; ++i)
            window.router.move({.position = point(), .held = ui::Held::Left});
        window.router.release({.position = point(), .held = {}});
    };
    stroke(4 * strokeMoves);
    window.router.press({.position = point(), .held = ui::Held::Left});
    std::uint64_t allocations = 0;
    std::size_t moved = 0;
    for (auto _ : state) {
        if (moved == strokeMoves) {
            state.PauseTiming();
            window.router.release({.position = point(), .held = {}});
            if (at + strokeMoves + 2 > path.size())
                at = 0;
            window.router.press({.position = point(), .held = ui::Held::Left});
            moved = 0;
            state.ResumeTiming();
        }
        const graphics::Point next = point();
        const std::uint64_t before = allocationsSoFar();
        window.router.move({.position = next, .held = ui::Held::Left});
        allocations += allocationsSoFar() - before;
        ++moved;
        benchmark::ClobberMemory();
    }
    window.router.release({.position = point(), .held = {}});
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (!graphics::samePixels(window.backing, window.fullRender()))
        state.SkipWithError("the repainted window differs from the whole window painted afresh");
}

} // namespace

void registerPointerMoveBenchmarks() {
    for (const PictureSize& size : pictureSizes) {
        const std::string name = size.caseName;
        benchmark::RegisterBenchmark((name + "/quarvel").c_str(), pointerMoveQuarvel, size);
        benchmark::RegisterBenchmark((name + "/full_repaint").c_str(), fullRepaint, size);
    }
    benchmark::RegisterBenchmark((std::string(photo.caseName) + "/quarvel").c_str(), freshStrokes,
                                 photo);
    benchmark::RegisterBenchmark((std::string(areaSized.caseName) + "/painting_600x512").c_str(),
                                 freshStrokes, areaSized);
}

} // namespace bench
