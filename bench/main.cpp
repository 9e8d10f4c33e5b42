// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The benchmark runner: Google Benchmark's usual flags and report, followed by
// the table of ratios against the targets and that of the allocations; the
// exit status fails on an error, an allocation or a missed target. With
// --smoke (each case run once, so that none can rot) the ratios are printed
// but not judged: a single tiny run says nothing about speed.

#include "cases.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>

namespace {

// Takes our own --smoke flag out of the arguments Google Benchmark reads.
bool takeSmokeFlag(int& argc, char** argv) {
    bool smoke = false;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--smoke") == 0)
            smoke = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return smoke;
}

} // namespace

int main(int argc, char** argv) {
    const bool smoke = takeSmokeFlag(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::registerStrokeBenchmarks();
    bench::registerPictureFileBenchmarks();
    bench::registerPointerMoveBenchmarks();
    bench::registerHistoryBenchmarks();
    bench::registerThumbnailBenchmarks();
    bench::registerJournalBenchmarks();

    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool targetsMet = reporter.printRatios(std::cout);
    reporter.printAllocations(std::cout);
    benchmark::Shutdown();
    return reporter.failed() || (!smoke && !targetsMet) ? 1 : 0;
}
