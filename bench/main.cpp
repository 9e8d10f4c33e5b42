// The benchmark runner: Google Benchmark's usual flags and report, followed by
// the table of ratios against the targets and that of the allocations; the
// exit status fails on an error or an allocation.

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
    reporter.printAllocations(std::cout);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
