// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace graphics::round_line {

// The rows of a round dot of width w, as a pen of that width leaves it at an
// integer point: every line between integer points ends in such a dot, so its
// rows are looked up here instead of taking a square root per row.
//
// The dot covers the pixels whose centre lies within w / 2 of its centre; an
// odd width centres it on a pixel centre, an even one on a pixel corner. It
// spans w rows, from w / 2 rows above the point's row; row i holds the pixels
// x of [cx - reach, cx + reach - e], reach = capReaches(w)[i], e = 1 for an
// even width and 0 for an odd one. No row is empty.
constexpr int maxCapWidth = 64;

// The w reaches of the dot of width w, 1 <= w <= maxCapWidth.
const std::uint8_t* capReaches(int width);

} // namespace graphics::round_line
