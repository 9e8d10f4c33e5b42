// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace bench::support {

// One measure of the program against its floor and the target it must meet.
struct TargetRow {
    enum class Kind {
        Ratio,     // program / floor at most `limit`
        Allowance, // program - floor at most `limit`
        Ceiling,   // program at most `limit`; the floor's value is shown beside it
        Shown,     // no target: shown for what it tells
    };
    std::string measure;
    std::string unit;
    double program;
    double floor;
    Kind kind;
    double limit;

    bool met() const;
};

// The table of measures, ratios or differences, targets and PASS or MISS, in
// the manner of `make bench`'s ratio table. Returns whether every row is met.
bool printTargetTable(const std::vector<TargetRow>& rows);

} // namespace bench::support
