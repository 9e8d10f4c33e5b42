// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Shrinking the 600 x 512 painting to its 64 x 64 thumbnail with averaging:
// ours against QImage's smooth scaling of the same pixels.

#include "cases.h"
#include "child_drawing.h"
#include "graphics/picture_scaling.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace bench {

namespace {

constexpr int thumbnailSize = 64;

// Members start in declaration order: drawing first, then image over drawing's own pixel rows,
// which QImage reads in place rather than copying.
struct Thumbnails {
    graphics::Bitmap drawing = childDrawing(32);
    // The Bitmap's stride is passed as bytes per line, so any row padding is stepped over.
    QImage image = QImage(drawing.row(0), drawing.width(), drawing.height(),
                          static_cast<qsizetype>(drawing.stride()), QImage::Format_RGB32);
    std::string fault;
};

void ourThumbnail(const graphics::Bitmap& drawing, graphics::Bitmap& target) {
    graphics::drawPicture(
        target, {0, 0, thumbnailSize, thumbnailSize}, drawing,
        {{0, 0, drawing.width(), drawing.height()}, {0, 0, thumbnailSize, thumbnailSize}});
}

QImage qtThumbnail(const QImage& image) {
    // IgnoreAspectRatio squashes 600 × 512 into 64 × 64, as ourThumbnail's rectangles do, so both
    // do the same work.
    return image.scaled(thumbnailSize, thumbnailSize, Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

// Both must give the same thumbnail, up to their rounding, or the timings
// compare different work.
std::string faultOf(const Thumbnails& t) {
    graphics::Bitmap ours = graphics::Bitmap::filled(thumbnailSize, thumbnailSize, {0, 0, 0});
    ourThumbnail(t.drawing, ours);
    const QImage theirs = qtThumbnail(t.image);
    if (theirs.width() != thumbnailSize || theirs.height() != thumbnailSize)
        return "QImage gave a thumbnail of another size";
    int notWhite = 0;
    for (int y = 0; y < thumbnailSize; ++y)
        for (int x = 0; x < thumbnailSize; ++x) {
            const graphics::Rgb a = ours.pixel(x, y);
            const QRgb b = theirs.pixel(x, y);
            // Channels up to 8 apart pass: 200 against 208 passes, while 200 against 209 is a
            // fault.
            if (std::abs(a.r - qRed(b)) > 8 || std::abs(a.g - qGreen(b)) > 8 ||
                std::abs(a.b - qBlue(b)) > 8)
                return "the thumbnails differ at " + std::to_string(x) + ", " + std::to_string(y);
            // Counts our non-white pixels; the bool adds 0 or 1.
            notWhite += a != graphics::Rgb{255, 255, 255};
        }
    // An all-white result passes the comparison yet shows none of the drawing, so it is a fault
    // too.
    return notWhite > 0 ? std::string() : "the thumbnail shows no drawing";
}

const Thumbnails& thumbnails() {
    // A function-local static: built and checked once, by the first benchmark to ask, and shared
    // by both.
    static const Thumbnails inputs = [] {
        Thumbnails t;
        t.fault = faultOf(t);
        return t;
    }();
    return inputs;
}

bool inputsSound(benchmark::State& state) {
    const std::string& fault = thumbnails().fault;
    if (fault.empty())
        return true;
    // Returning before the timing loop leaves the benchmark reported as an error with this
    // message.
    state.SkipWithError(fault.c_str());
    return false;
}

void shrinkQuarvel(benchmark::State& state) {
    if (!inputsSound(state))
        return;
    // Allocated once, outside the loop, so the timings hold only the scaling.
    graphics::Bitmap target(thumbnailSize, thumbnailSize, 32);
    for (auto _ : state) {
        ourThumbnail(thumbnails().drawing, target);
        // Together these keep the compiler from dropping writes whose result is never read.
        benchmark::DoNotOptimize(target.row(0));
        benchmark::ClobberMemory();
    }
}

void shrinkQImage(benchmark::State& state) {
    if (!inputsSound(state))
        return;
    for (auto _ : state) {
        // Qt allocates a fresh image each time, so its timing includes that allocation.
        QImage thumbnail = qtThumbnail(thumbnails().image);
        benchmark::DoNotOptimize(thumbnail.constBits());
    }
}

} // namespace

void registerThumbnailBenchmarks() {
    // Qt may share large scalings out to worker threads: the CPU time of the
    // whole process counts for both.
    benchmark::RegisterBenchmark("thumbnail_600x512/quarvel", shrinkQuarvel)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("thumbnail_600x512/qimage_smooth", shrinkQImage)
        ->MeasureProcessCPUTime();
}

} // namespace bench
