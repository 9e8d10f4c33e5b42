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

    explicit StartedWindow(const PictureSize& size) {
        screen.reportStartUp(screen.start());
        screen.painting().replace(
            graphics::Bitmap::filled(size.width, size.height, graphics::colours::white.resolve()));
        screen.painting().setLineWidth(lineWidth);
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
    StartedWindow window(size);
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
    StartedWindow window(size);
    const graphics::Rect all{0, 0, window.backing.width(), window.backing.height()};
    for (auto _ : state) {
        ui::renderWindow(window.screen.window(), window.backing, all);
        benchmark::ClobberMemory();
    }
}

} // namespace

void registerPointerMoveBenchmarks() {
    for (const PictureSize& size : pictureSizes) {
        const std::string name = size.caseName;
        benchmark::RegisterBenchmark((name + "/quarvel").c_str(), pointerMoveQuarvel, size);
        benchmark::RegisterBenchmark((name + "/full_repaint").c_str(), fullRepaint, size);
    }
}

} // namespace bench
