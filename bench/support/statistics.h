// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

namespace bench::support {

// The value below which `fraction` of the values lie (nearest rank); 0.5 is
// the median. NaN for no values.
double percentile(std::vector<double> values, double fraction);

inline double median(const std::vector<double>& values) {
    return percentile(values, 0.5);
}

} // namespace bench::support
