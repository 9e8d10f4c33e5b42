// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input_report.h"

#include "ratio_table.h"
#include "statistics.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <stdexcept>

namespace bench::input {

using support::percentile;
using support::TargetRow;

namespace {

// Limits on the ratio of the program's figure to the floor's: a median of 11 ms against the
// floor's 10 ms is a ratio of 1.1, exactly this limit.
constexpr double medianLimit = 1.1; // times the floor's
constexpr double p95Limit = 1.5;    // times the floor's
constexpr double cpuLimit = 1.3;    // times the floor's
// Ceilings on raw counts summed over all rounds, not ratios to the floor.
constexpr double droppedLimit = 0;  // motions never drawn
constexpr double aloneLimit = 0;    // motions drawn together with another
// A stroke on a 4000 x 3000 painting against the same on a 600 x 512 one.
constexpr double photoMedianLimit = 1.2;

// Everything one program showed at one rate, over all its strokes.
struct Totals {
    // Latencies of all matching rounds are pooled into one list, so the percentiles are taken over
    // every motion rather than averaged round by round.
    std::vector<double> latenciesMs;
    std::size_t motions = 0, dropped = 0, notAlone = 0;
    double cpuSeconds = 0;

    // Processor milliseconds per thousand motions: 0.6 s over 3,000 motions gives 0.6e3 / 3000 *
    // 1e3 = 200 ms.
    double cpuMsPer1000() const { return cpuSeconds * 1e3 / static_cast<double>(motions) * 1e3; }
};

// Sums every record whose program name and requested rate both match; with no match the totals
// stay empty and zero.
Totals totalsOf(const std::vector<RoundRecord>& records, const std::string& program, double rate) {
    Totals t;
    for (const RoundRecord& record : records) {
        if (record.program != program || record.rate != rate)
            continue;
        const RoundResult& r = record.result;
        t.latenciesMs.insert(t.latenciesMs.end(), r.latenciesMs.begin(), r.latenciesMs.end());
        t.motions += r.motions;
        t.dropped += r.dropped;
        t.notAlone += r.notDrawnAlone;
        t.cpuSeconds += r.cpuSeconds;
    }
    return t;
}

// The rows of `rowsAt` for each rate of the records, with " at N Hz" for the
// rate's name: for one table of targets.
template <class RowsAt>
std::vector<TargetRow> rowsPerRate(const std::vector<RoundRecord>& records, const RowsAt& rowsAt) {
    // A set, so each rate appears once and in ascending order, and 125 Hz rows come before 1000 Hz
    // rows.
    std::set<double> rates;
    for (const RoundRecord& record : records)
        rates.insert(record.rate);
    std::vector<TargetRow> rows;
    for (const double rate : rates) {
        // 16 bytes hold " at 1000 Hz", 11 characters plus the terminator; snprintf cuts off longer
        // text rather than writing past the end.
        char at[16];
        std::snprintf(at, sizeof at, " at %.0f Hz", rate);
        for (TargetRow& row : rowsAt(rate, std::string(at)))
            rows.push_back(std::move(row));
    }
    return rows;
}

using Kind = TargetRow::Kind;

} // namespace

// Prints one line per stroke, with percentiles from this round's latencies alone; pixels per
// drawing shows 0 when nothing was drawn, so there is no division by zero.
void printRound(const RoundRecord& record) {
    const RoundResult& r = record.result;
    // The first rate is the one asked for; the second is achievedRate, the rate the stroke
    // actually reached.
    std::printf("%4.0f Hz round %d %-8s %5zu motions at %4.0f Hz  latency median %6.3f ms  "
                "p95 %6.3f ms  p99 %6.3f ms  cpu %6.1f ms  dropped %zu  not alone %zu  "
                "drawings %zu of %.0f px\n",
                record.rate, record.round, record.program.c_str(), r.motions, r.achievedRate,
                percentile(r.latenciesMs, 0.5), percentile(r.latenciesMs, 0.95),
                percentile(r.latenciesMs, 0.99), r.cpuSeconds * 1e3, r.dropped, r.notDrawnAlone,
                r.drawings, r.drawings ? r.drawnPixels / static_cast<double>(r.drawings) : 0.0);
    // Flushed after each round so progress shows at once, even when output goes to a file or pipe.
    std::fflush(stdout);
}

void writeJson(const std::filesystem::path& file, const std::vector<RoundRecord>& records) {
    // Missing folders are made first; a bare file name has no parent and is written in the working
    // folder.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    out << "{\n  \"rounds\": [\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const RoundRecord& record = records[i];
        const RoundResult& r = record.result;
        out << "    {\"program\": \"" << record.program << "\", \"rate_hz\": " << record.rate
            << ", \"round\": " << record.round << ", \"motions\": " << r.motions
            << ", \"achieved_rate_hz\": " << r.achievedRate << ", \"dropped\": " << r.dropped
            << ", \"not_drawn_alone\": " << r.notDrawnAlone << ", \"cpu_seconds\": " << r.cpuSeconds
            << ", \"drawings\": " << r.drawings << ", \"drawn_pixels\": " << r.drawnPixels
            << ",\n     \"latencies_ms\": [";
        // %.4f keeps four decimals, so 3.14159 ms is written as 3.1416, and every value but the
        // first is preceded by ", ".
        char number[32];
        for (std::size_t j = 0; j < r.latenciesMs.size(); ++j) {
            std::snprintf(number, sizeof number, "%s%.4f", j ? ", " : "", r.latenciesMs[j]);
            out << number;
        }
        out << "],\n     \"dropped_motions\": [";
        for (std::size_t j = 0; j < r.droppedMotions.size(); ++j)
            out << (j ? ", " : "") << r.droppedMotions[j];
        // A comma follows every round but the last, because JSON allows no trailing comma.
        out << "]}" << (i + 1 < records.size() ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
}

// Builds one table comparing the program as started, and then with dwelling, against the floor at
// every rate; main takes its boolean as the floor targets being met.
bool printSummary(const std::vector<RoundRecord>& records) {
    std::vector<TargetRow> rows;
    for (const char* program : {quarvelName, dwellingName}) {
        // Names are compared as pointers, which works because program is always one of the same
        // two constants.
        const std::string dwelling = program == dwellingName ? ", dwelling" : "";
        for (TargetRow& row : rowsPerRate(records, [&](double rate, const std::string&at) {
                 const Totals q = totalsOf(records, program, rate);
                 const Totals f = totalsOf(records, floorName, rate);
                 const std::string suffix = at + dwelling;
                 // The p99 row has Kind Shown and no limit, unlike the median, p95 and processor
                 // rows, which carry ratio limits.
                 return std::vector<TargetRow>{
                     {"latency median" + suffix, "ms", percentile(q.latenciesMs, 0.5),
                      percentile(f.latenciesMs, 0.5), Kind::Ratio, medianLimit},
                     {"latency p95" + suffix, "ms", percentile(q.latenciesMs, 0.95),
                      percentile(f.latenciesMs, 0.95), Kind::Ratio, p95Limit},
                     {"latency p99" + suffix, "ms", percentile(q.latenciesMs, 0.99),
                      percentile(f.latenciesMs, 0.99), Kind::Shown, 0},
                     {"cpu per 1000 motions" + suffix, "ms", q.cpuMsPer1000(), f.cpuMsPer1000(),
                      Kind::Ratio, cpuLimit},
                     {"motions dropped" + suffix, "", static_cast<double>(q.dropped),
                      static_cast<double>(f.dropped), Kind::Ceiling, droppedLimit},
                     {"motions not drawn alone" + suffix, "", static_cast<double>(q.notAlone),
                      static_cast<double>(f.notAlone), Kind::Ceiling, aloneLimit},
                 };
             }))
            rows.push_back(std::move(row));
    }
    std::printf("\nPointer to screen, all rounds together (ratio = quarvel / floor; "
                "\"dwelling\": Dwell to Click on):\n");
    return support::printTargetTable(rows);
}

// Compares the same program on the 4000 by 3000 painting with its strokes on the 600 by 512 one,
// which sit in the column headed floor; only the median carries a limit, 1.2.
bool printPhotoSummary(const std::vector<RoundRecord>& records) {
    const auto rows = rowsPerRate(records, [&](double rate, const std::string& suffix) {
        const Totals photo = totalsOf(records, photoName, rate);
        const Totals painting = totalsOf(records, quarvelName, rate);
        return std::vector<TargetRow>{
            {"latency median" + suffix, "ms", percentile(photo.latenciesMs, 0.5),
             percentile(painting.latenciesMs, 0.5), Kind::Ratio, photoMedianLimit},
            {"latency p95" + suffix, "ms", percentile(photo.latenciesMs, 0.95),
             percentile(painting.latenciesMs, 0.95), Kind::Shown, 0},
            {"motions dropped" + suffix, "", static_cast<double>(photo.dropped),
             static_cast<double>(painting.dropped), Kind::Ceiling, droppedLimit},
        };
    });
    std::printf("\nA 4000 x 3000 painting (the quarvel column) against a 600 x 512 one (the floor "
                "column):\n");
    return support::printTargetTable(rows);
}

} // namespace bench::input
