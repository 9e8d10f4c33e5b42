// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

// The console report as usual, and after the run a table of the ratio of each
// case to its peer (ratio_targets.h), from the median CPU time of each
// benchmark: the "median" aggregate when there are repetitions, else the
// median of the runs seen. A benchmark that counts its heap allocations (the
// counter "allocations", per iteration) must count none: a second table
// passes or fails each one.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own console report does.
    RatioReporter();

    void ReportRuns(const std::vector<Run>& runs) override;

    // Prints each case's ratio against its target; returns whether every case
    // that ran met it.
    bool printRatios(std::ostream& out) const;
    void printAllocations(std::ostream& out) const;
    // Whether any benchmark stopped with an error (a broken input or result)
    // or allocated memory.
    bool failed() const;

private:
    double medianOf(const std::string& name) const;
    void noteAllocations(const Run& run);

    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> singleRuns_;
    // The most allocations per iteration seen in any run of a benchmark.
    std::map<std::string, double> allocations_;
    bool anyError_ = false;
};

} // namespace bench
