// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ratio_reporter.h"

#include "ratio_targets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace bench {

// The library's own console report still prints every run; this reporter only adds the ratio and
// allocation tables after it.
RatioReporter::RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

// Runs that stopped with an error only set anyError_ and give no time. Of the aggregates only
// "median" is kept, under the benchmark's function name. Each plain repetition is appended to
// singleRuns_, so with three repetitions a name collects three times there and one median. The
// whole batch is then handed on to the console report unchanged.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) {
            anyError_ = true;
            continue;
        }
        noteAllocations(run);
        const std::string& name = run.run_name.function_name;
        const double time = run.GetAdjustedCPUTime();
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median")
                medians_[name] = time;
        } else {
            singleRuns_[name].push_back(time);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

// Plain runs always count; of the aggregates only the mean does. A run without the "allocations"
// counter leaves allocations_ untouched, so such benchmarks never appear in the allocation table.
void RatioReporter::noteAllocations(const Run& run) {
    const auto counter = run.counters.find("allocations");
    // Of the aggregates only the mean tells of every repetition.
    if (counter == run.counters.end() ||
        (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean"))
        return;
    // operator[] inserts 0.0 on first sight, so the maximum starts from zero.
    double& most = allocations_[run.run_name.function_name];
    most = std::max(most, static_cast<double>(counter->second));
}

// The library's median aggregate wins when present. Otherwise the stored times are sorted and the
// middle taken. For {3, 1, 2, 4} that is sorted {1, 2, 3, 4}, n = 4, giving (2 + 3) / 2 = 2.5. A
// name never seen gives NaN.
double RatioReporter::medianOf(const std::string& name) const {
    if (const auto m = medians_.find(name); m != medians_.end())
        return m->second;
    const auto s = singleRuns_.find(name);
    if (s == singleRuns_.end() || s->second.empty())
        return NAN;
    std::vector<double> times = s->second;
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

bool RatioReporter::printRatios(std::ostream& out) const {
    bool allMet = true;
    out << "\nRatio = quarvel / peer, median CPU time\n";
    char line[160];
    std::snprintf(line, sizeof line, "%-18s %-14s %8s %8s  %s\n", "case", "peer", "ratio", "target",
                  "result");
    out << line;
    for (const RatioTarget& t : ratioTargets) {
        const std::string caseName = t.caseName;
        // If either side never ran, its NaN makes the ratio NaN, and the row prints "not run".
        const double ratio = medianOf(caseName + "/quarvel") / medianOf(caseName + "/" + t.peer);
        if (std::isnan(ratio))
            std::snprintf(line, sizeof line, "%-18s %-14s %8s %8.2f  not run\n", t.caseName, t.peer,
                          "-", t.limit);
        else
            std::snprintf(line, sizeof line, "%-18s %-14s %8.3f %8.2f  %s\n", t.caseName, t.peer,
                          ratio, t.limit, ratio <= t.limit ? "PASS" : "MISS");
        out << line;
        // Written as !(ratio > limit) so a NaN ratio counts as met: only cases that ran can miss.
        allMet = allMet && !(ratio > t.limit);
    }
    return allMet;
}

void RatioReporter::printAllocations(std::ostream& out) const {
    if (allocations_.empty())
        return;
    out << "\nHeap allocations per iteration, target 0\n";
    char line[160];
    for (const auto& [name, count] : allocations_) {
        std::snprintf(line, sizeof line, "%-36s %8.3f  %s\n", name.c_str(), count,
                      count == 0 ? "PASS" : "FAIL");
        out << line;
    }
}

// Ratio misses are not part of this; they come back from printRatios instead.
bool RatioReporter::failed() const {
    return anyError_ || std::any_of(allocations_.begin(), allocations_.end(),
                                    [](const auto& entry) { return entry.second != 0; });
}

} // namespace bench
