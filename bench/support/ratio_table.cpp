// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ratio_table.h"

#include <cmath>
#include <cstdio>

namespace bench::support {

// Met when program ≤ limit × floor for Ratio (limit 1.5, floor 2, program 2.9: 2.9 ≤ 3, met), or
// program − floor ≤ limit for Allowance; a NaN operand makes any comparison false.
bool TargetRow::met() const {
    switch (kind) {
    case Kind::Ratio:
        return program <= limit * floor;
    case Kind::Allowance:
        return program - floor <= limit;
    case Kind::Ceiling:
        return program <= limit;
    case Kind::Shown:
        return true;
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

bool printTargetTable(const std::vector<TargetRow>& rows) {
    std::printf("%-34s %12s %12s %9s %9s  %s\n", "measure", "quarvel", "floor", "ratio", "target",
                "result");
    bool all = true;
    for (const TargetRow& row : rows) {
        // Each 32-byte buffer truncates longer text, since snprintf writes no more than the size
        // given.
        char program[32], floor[32], relation[32], target[32];
        std::snprintf(program, sizeof program, "%.3g %s", row.program, row.unit.c_str());
        std::snprintf(floor, sizeof floor, "%.3g %s", row.floor, row.unit.c_str());
        switch (row.kind) {
        case TargetRow::Kind::Ratio:
            // Floating division: a floor of 0 gives an infinite or NaN ratio in this column.
            std::snprintf(relation, sizeof relation, "%.3f", row.program / row.floor);
            std::snprintf(target, sizeof target, "%.2f", row.limit);
            break;
        case TargetRow::Kind::Allowance:
            std::snprintf(relation, sizeof relation, "%+.1f", row.program - row.floor);
            std::snprintf(target, sizeof target, "%+.1f", row.limit);
            break;
        case TargetRow::Kind::Ceiling:
            std::snprintf(relation, sizeof relation, "-");
            std::snprintf(target, sizeof target, "<= %g", row.limit);
            break;
        case TargetRow::Kind::Shown:
            std::snprintf(relation, sizeof relation, "%.3f", row.program / row.floor);
            std::snprintf(target, sizeof target, "-");
            break;
        }
        // A NaN on either side turns a non-Shown row into a MISS, even a Ceiling row whose floor
        // is only shown, and fails the whole table.
        const bool met = row.met() && !std::isnan(row.program) && !std::isnan(row.floor);
        all = all && met;
        // Shown rows print an empty result column.
        const char* result = row.kind == TargetRow::Kind::Shown ? "" : met ? "PASS" : "MISS";
        std::printf("%-34s %12s %12s %9s %9s  %s\n", row.measure.c_str(), program, floor, relation,
                    target, result);
    }
    return all;
}

} // namespace bench::support
