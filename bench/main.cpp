// The benchmark runner: Google Benchmark's usual flags and report, followed by
// the table of ratios against the targets.

#include "cases.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <iostream>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::registerStrokeBenchmarks();
    bench::registerPictureFileBenchmarks();
    bench::registerPointerMoveBenchmarks();
    bench::registerHistoryBenchmarks();
    bench::registerThumbnailBenchmarks();

    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(std::cout);
    benchmark::Shutdown();
    return reporter.anyError() ? 1 : 0;
}
