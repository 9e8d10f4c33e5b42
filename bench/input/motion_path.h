// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <vector>

namespace bench::input {

struct Point {
    int x, y;
};

// The painting area in client coordinates (right and bottom excluded).
constexpr int paintingLeft = 65, paintingTop = 65, paintingRight = 665, paintingBottom = 577;

// A child's scribble in the painting area, from left to right along a row,
// down, back along the next row and so on. Each move goes 4 pixels along the
// row and alternately 4 pixels down and up, so that:
// - the rectangle a width-4 segment changes never holds the next point, and
// - a move the program loses (the segment drawn straight from the point
//   before to the point after) leaves its own point outside every change.
// So which change answers which move is known from the rectangles alone.
std::vector<Point> scribble(std::size_t points);

} // namespace bench::input
