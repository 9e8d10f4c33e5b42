// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal of the painting's changes: what recording costs a child's
// strokes, against the same strokes unrecorded, and how many bytes it writes
// per 1000 lines, against a rewrite of the whole picture.

#include "cases.h"
#include "child_drawing.h"
#include "graphics/bmp.h"
#include "painting/journal_records.h"
#include "painting/painting.h"
#include "storage/journal_file.h"

#include <benchmark/benchmark.h>

namespace bench {

namespace {

// What the journal may write for 1000 lines of a child's strokes: a few bytes
// a point, where saving the picture after each line would write it whole.
constexpr double journalBytesPer1000LinesAtMost = 16 * 1024;

void drawChildStrokes(painting::Painting& painting) {
    for (const auto& stroke : childStrokes()) {
        painting.beginStroke(stroke.front());
        for (std::size_t i = 1; i < stroke.size(); ++i)
            painting.strokeTo(stroke[i]);
        painting.endStroke();
    }
}

std::size_t linesOfChildStrokes() {
    std::size_t lines = 0;
    for (const auto& stroke : childStrokes())
        lines += stroke.size();
    return lines;
}

void recordChildStrokes(benchmark::State& state, bool recorded) {
    painting::Painting painting;
    painting.replace(graphics::Bitmap::filled(paintingWidth, paintingHeight, {255, 255, 255}));
    painting.setLineWidth(4);
    std::size_t written = 0;
    const auto count = [&written](std::span<const std::uint8_t> frame) {
        written += storage::journalFrameHead + frame.size();
        return true;
    };
    painting::JournalRecorder recorder({count, count});
    if (recorded)
        painting.setRecorder(&recorder);
    for (auto _ : state) {
        drawChildStrokes(painting);
        benchmark::ClobberMemory();
    }
    if (!recorded)
        return;
    const double lines = static_cast<double>(state.iterations() * linesOfChildStrokes());
    const double perThousand = static_cast<double>(written) / lines * 1000;
    state.counters["journal_bytes_per_1000_lines"] = perThousand;
    state.counters["picture_file_bytes"] =
        static_cast<double>(graphics::bmp::write(painting.current()).size());
    if (perThousand > journalBytesPer1000LinesAtMost)
        state.SkipWithError("the journal writes more than 16 KiB per 1000 lines");
}

} // namespace

void registerJournalBenchmarks() {
    benchmark::RegisterBenchmark("journal_child_strokes/quarvel", recordChildStrokes, true);
    benchmark::RegisterBenchmark("journal_child_strokes/unrecorded", recordChildStrokes, false);
}

} // namespace bench
