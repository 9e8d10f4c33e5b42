// One pointer move with the left button held over the painting, all the way
// from the router to the repainted pixels of the window's backing picture, as
// the Qt host does per event; against repainting the whole client area.

#include "allocation_counter.h"
#include "cases.h"
#include "child_drawing.h"
#include "freehand_path.h"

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

// The main window started headless, with its client area painted once into a
// backing picture as the host keeps it.
struct StartedWindow {
    testsupport::TempFolder folder;
    testsupport::RecordingServices services;
    ui::Application app{services};
    app::MainScreen screen{app, [this] { return folder.path(); }};
    ui::PointerRouter router{screen.window(), app};
    graphics::Bitmap backing{screen.window().width(), screen.window().height(), 32};

    StartedWindow() {
        app.handle([this] { screen.start(); });
        screen.painting().setLineWidth(lineWidth);
        ui::renderWindow(screen.window(), backing, wholeClientArea());
    }
    graphics::Rect wholeClientArea() const { return {0, 0, backing.width(), backing.height()}; }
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

private:
    std::vector<graphics::Point> path_;
    std::size_t at_ = 0;
    int step_ = 1;
};

void pointerMoveQuarvel(benchmark::State& state) {
    StartedWindow window;
    window.screen.window().setRepaintListener([&window](const graphics::Rect& changed) {
        ui::renderWindow(window.screen.window(), window.backing, changed);
    });
    PathWalker walker(freehandPath(2000, {0, 0, paintingWidth, paintingHeight}, 0, 11));
    window.router.press({.position = onPainting(walker.current()), .held = ui::Held::Left});
    const std::uint64_t allocationsBefore = allocationsSoFar();
    for (auto _ : state) {
        window.router.move({.position = onPainting(walker.next()), .held = ui::Held::Left});
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocationsSoFar() - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
    const graphics::Point under = onPainting(walker.current());
    if (window.backing.pixel(under.x, under.y) != graphics::Rgb{0, 0, 0})
        state.SkipWithError("the window does not show the stroke under the pointer");
}

void fullRepaint(benchmark::State& state) {
    StartedWindow window;
    const graphics::Rect all = window.wholeClientArea();
    for (auto _ : state) {
        ui::renderWindow(window.screen.window(), window.backing, all);
        benchmark::ClobberMemory();
    }
}

} // namespace

void registerPointerMoveBenchmarks() {
    benchmark::RegisterBenchmark("pointer_move_w16/quarvel", pointerMoveQuarvel);
    benchmark::RegisterBenchmark("pointer_move_w16/full_repaint", fullRepaint);
}

} // namespace bench
