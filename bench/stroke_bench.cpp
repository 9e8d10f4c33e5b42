// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Freehand strokes drawn segment by segment, as pointer moves draw them:
// our canvas against QPainter on a QImage of the same size and depth.

#include "cases.h"
#include "child_drawing.h"
#include "freehand_path.h"
#include "graphics/canvas.h"
#include "stroke_peer.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace bench {

// The static is built once, on the first call, and every case sharing this path draws the same
// points.
const std::vector<graphics::Point>& strokePath() {
    static const std::vector<graphics::Point> path =
        freehandPath(2000, {0, 0, paintingWidth, paintingHeight}, 40, 7);
    return path;
}

namespace {

using Path = std::vector<graphics::Point>;

// The picture and canvas are made once outside the loop, so every iteration draws over the
// previous strokes, starting again from path.front().
void strokeQuarvel(benchmark::State& state, int width) {
    const Path& path = strokePath();
    graphics::Bitmap picture =
        graphics::Bitmap::filled(paintingWidth, paintingHeight, {255, 255, 255});
    graphics::Canvas canvas(picture);
    canvas.pen.colour = graphics::colours::navy;
    canvas.pen.width = width;
    // One iteration is the whole path, moveTo then 1,999 lineTo calls for 2,000 points.
    for (auto _ : state) {
        canvas.moveTo(path.front());
        for (std::size_t i = 1; i < path.size(); ++i)
            canvas.lineTo(path[i]);
        // Marks the pixels as used and memory as written, so the drawing cannot be optimised away.
        benchmark::DoNotOptimize(picture.row(0));
        benchmark::ClobberMemory();
    }
}

} // namespace

// Antialiasing is switched off, and the pen gets round caps and joins of the same width.
void strokeQPainter(benchmark::State& state, int width) {
    const Path& path = strokePath();
    QImage image(paintingWidth, paintingHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 0, 128), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (auto _ : state) {
        // Each segment is its own drawLine from the previous point.
        for (std::size_t i = 1; i < path.size(); ++i)
            painter.drawLine(QPoint(path[i - 1].x, path[i - 1].y), QPoint(path[i].x, path[i].y));
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

// Produces pairs such as "stroke_w4/quarvel" and "stroke_w4/qpainter", the CASE/quarvel and
// CASE/PEER names that the ratio table looks up.
void registerStrokeBenchmarks() {
    for (const int width : {1, 4, 16}) {
        const std::string name = "stroke_w" + std::to_string(width);
        benchmark::RegisterBenchmark((name + "/quarvel").c_str(), strokeQuarvel, width);
        benchmark::RegisterBenchmark((name + "/qpainter").c_str(), strokeQPainter, width);
    }
}

} // namespace bench
