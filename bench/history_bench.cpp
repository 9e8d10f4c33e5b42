// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Undo and redo: the stroke of the stroke cases recorded in the history as the
// painting records it, against the same QPainter stroke; the dozen strokes of a
// child's drawing, each a step, against QPainter drawing them; and undoing a
// Clear of the painting, against copying its pixels once.

#include "cases.h"
#include "child_drawing.h"
#include "graphics/canvas.h"
#include "painting/history.h"
#include "stroke_peer.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace bench {

namespace {

using Path = std::vector<graphics::Point>;

// One stroke as one step, as the painting records it: the history is told of
// each segment before the canvas draws it, the thinnest pen noting its pixels
// as it writes them, and of what it drew after; the release ends the step.
void recordStroke(painting::History& history, graphics::Canvas& canvas, graphics::Bitmap& picture,
                  const Path& path) {
    history.beginStep();
    canvas.moveTo(path.front());
    for (std::size_t i = 1; i < path.size(); ++i) {
        graphics::PixelWrite* notes =
            history.aboutToDrawLine(picture, canvas.penPos(), path[i], canvas.pen.width);
        const graphics::Rect drawn =
            notes != nullptr ? canvas.thinLineTo(path[i], notes) : canvas.lineTo(path[i]);
        history.lineDrawn(notes, drawn);
    }
    history.endStep(picture);
}

// The strokes drawn again and again, each one step. The colour changes from
// stroke to stroke so that every step changes pixels and is kept; the oldest
// steps are dropped as the bounds are reached, as in a long session.
void strokesWithHistory(benchmark::State& state, const std::vector<Path>& strokes, int width) {
    graphics::Bitmap picture =
        graphics::Bitmap::filled(paintingWidth, paintingHeight, {255, 255, 255});
    graphics::Canvas canvas(picture);
    canvas.pen.width = width;
    painting::History history;
    const graphics::Colour colours[2] = {{0, 0, 128}, {128, 0, 0}};
    std::size_t drawn = 0;
    for (auto _ : state) {
        for (const Path& path : strokes) {
            canvas.pen.colour = colours[drawn++ % 2];
            recordStroke(history, canvas, picture, path);
        }
        benchmark::DoNotOptimize(picture.row(0));
        benchmark::ClobberMemory();
    }
    if (!history.canUndo()) {
        state.SkipWithError("the strokes left nothing to undo");
        return;
    }
    // What the history keeps for one of these strokes, bookkeeping included.
    state.counters["bytes_per_step"] =
        static_cast<double>(history.bytes()) / static_cast<double>(history.steps());
}

// The long stroke of the stroke cases: 2,000 moves over the whole painting.
void strokeWithHistory(benchmark::State& state, int width) {
    strokesWithHistory(state, {strokePath()}, width);
}

// A child's strokes of 150 moves each touch a part of the painting, so less
// drawing shares the cost of saving what they cover.
void childStrokesWithHistory(benchmark::State& state, int width) {
    strokesWithHistory(state, childStrokes(), width);
}

void childStrokesQPainter(benchmark::State& state, int width) {
    QImage image(paintingWidth, paintingHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor colours[2] = {QColor(0, 0, 128), QColor(128, 0, 0)};
    std::size_t drawn = 0;
    for (auto _ : state) {
        for (const Path& path : childStrokes()) {
            painter.setPen(
                QPen(colours[drawn++ % 2], width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            for (std::size_t i = 1; i < path.size(); ++i)
                painter.drawLine(QPoint(path[i - 1].x, path[i - 1].y),
                                 QPoint(path[i].x, path[i].y));
        }
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

bool samePixelBytes(const graphics::Bitmap& a, const graphics::Bitmap& b) {
    return a.stride() == b.stride() && a.height() == b.height() &&
           std::memcmp(a.row(0), b.row(0), a.stride() * a.height()) == 0;
}

// A child's drawing with the wide freehand stroke over it, so that every cell
// changes when it is cleared: the most an undo of a Clear has to put back.
graphics::Bitmap fullDrawing() {
    graphics::Bitmap picture = childDrawing(32);
    graphics::Canvas canvas(picture);
    canvas.pen.colour = graphics::Colour{0, 128, 0};
    canvas.pen.width = 16;
    canvas.moveTo(strokePath().front());
    for (const graphics::Point& p : strokePath())
        canvas.lineTo(p);
    return picture;
}

// A Clear as the painting records it.
void recordClear(painting::History& history, graphics::Bitmap& picture) {
    graphics::Canvas canvas(picture);
    canvas.pen.colour = graphics::Colour{255, 255, 255};
    canvas.brush.colour = graphics::Colour{255, 255, 255};
    history.beginStep();
    history.aboutToChange(picture, {-1, -1, paintingWidth + 1, paintingHeight + 1});
    canvas.rectangle(0, 0, paintingWidth, paintingHeight);
    history.endStep(picture);
}

// Each time the first undo of a fresh Clear, as a child presses undo once.
void undoClear(benchmark::State& state) {
    const graphics::Bitmap drawing = fullDrawing();
    graphics::Bitmap picture = drawing;
    painting::History history;
    recordClear(history, picture);
    const std::size_t kept = history.bytes();
    const graphics::Bitmap cleared = picture;
    const std::size_t pixelBytes = picture.stride() * picture.height();
    const graphics::Rect whole{0, 0, paintingWidth, paintingHeight};
    // The old bytes of the whole painting are kept, and undo and redo are exact.
    if (kept < pixelBytes || history.undo(picture) != whole || !samePixelBytes(picture, drawing) ||
        history.redo(picture) != whole || !samePixelBytes(picture, cleared) ||
        history.undo(picture) != whole) {
        state.SkipWithError("the Clear does not cover the painting or is not undone exactly");
        return;
    }
    state.counters["bytes_per_step"] = static_cast<double>(kept);
    for (auto _ : state) {
        state.PauseTiming();
        recordClear(history, picture);
        state.ResumeTiming();
        history.undo(picture);
        benchmark::DoNotOptimize(picture.row(0));
        benchmark::ClobberMemory();
    }
    if (!samePixelBytes(picture, drawing))
        state.SkipWithError("the last undo did not bring the drawing back");
}

// The floor: the painting's pixels copied once from memory at hand.
void copyPainting(benchmark::State& state) {
    graphics::Bitmap picture = fullDrawing();
    const std::vector<std::uint8_t> saved(picture.row(0),
                                          picture.row(0) + picture.stride() * picture.height());
    for (auto _ : state) {
        std::memcpy(picture.row(0), saved.data(), saved.size());
        benchmark::DoNotOptimize(picture.row(0));
        benchmark::ClobberMemory();
    }
}

} // namespace

void registerHistoryBenchmarks() {
    for (const int width : {1, 4, 16}) {
        const std::string name = "stroke_history_w" + std::to_string(width);
        benchmark::RegisterBenchmark((name + "/quarvel").c_str(), strokeWithHistory, width);
        benchmark::RegisterBenchmark((name + "/qpainter").c_str(), strokeQPainter, width);
    }
    for (const int width : {1, 4, 16}) {
        const std::string name = "child_strokes_history_w" + std::to_string(width);
        benchmark::RegisterBenchmark((name + "/quarvel").c_str(), childStrokesWithHistory, width);
        benchmark::RegisterBenchmark((name + "/qpainter").c_str(), childStrokesQPainter, width);
    }
    benchmark::RegisterBenchmark("undo_clear/quarvel", undoClear);
    benchmark::RegisterBenchmark("undo_clear/memcpy", copyPainting);
}

} // namespace bench
