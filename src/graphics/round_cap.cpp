// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "graphics/round_cap.h"

#include <array>
#include <cstddef>

namespace graphics::round_line {

namespace {

constexpr int isqrt(int n) {
    int s = 0;
    while ((s + 1) * (s + 1) <= n)
        ++s;
    return s;
}

// Twice the coordinates relative to the dot's centre, so pixel centres and the
// centre fall on integers for both parities: row i's pixel centres lie at
// qy = 2 (i - w / 2) + e, and a centre qx is in when qx^2 + qy^2 <= w^2, that
// is |qx| <= s = floor(sqrt(w^2 - qy^2)). Pixel x - cx has qx = 2 (x - cx) + e.
constexpr int reachOf(int width, int row) {
    const int e = 1 - width % 2;
    const int qy = 2 * (row - width / 2) + e;
    return (isqrt(width * width - qy * qy) + e) / 2;
}

// The tables of all widths one after the other: width w starts at w (w - 1) / 2.
constexpr std::size_t tableSize = maxCapWidth * (maxCapWidth + 1) / 2;

constexpr std::array<std::uint8_t, tableSize> makeReaches() {
    std::array<std::uint8_t, tableSize> reaches{};
    std::size_t at = 0;
    for (int width = 1; width <= maxCapWidth; ++width)
        for (int row = 0; row < width; ++row)
            reaches[at++] = static_cast<std::uint8_t>(reachOf(width, row));
    return reaches;
}

constexpr std::array<std::uint8_t, tableSize> reaches = makeReaches();

} // namespace

const std::uint8_t* capReaches(int width) {
    return reaches.data() + static_cast<std::size_t>(width) * (width - 1) / 2;
}

} // namespace graphics::round_line
