// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>

namespace app {

// The row of a table marked `initial`: what the program starts with. A table
// with no such row, or with two, does not compile.
template <typename Row, std::size_t size>
consteval std::size_t initialRow(const std::array<Row, size>& table) {
    std::size_t found = size;
    for (std::size_t i = 0; i < size; ++i) {
        if (!table[i].initial)
            continue;
        if (found != size)
            throw "two rows are marked initial";
        found = i;
    }
    if (found == size)
        throw "no row is marked initial";
    return found;
}

} // namespace app
