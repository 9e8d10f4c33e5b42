// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "motion_path.h"

namespace bench::input {

namespace {

// The scribble starts one margin inside the top left corner, at (73, 73), and keeps one margin
// clear of every edge.
constexpr int margin = 8;
constexpr int step = 4;
constexpr int zigzag = 4;
constexpr int rowSpacing = 12;

} // namespace

std::vector<Point> scribble(std::size_t points) {
    std::vector<Point> path;
    path.reserve(points);
    int x = paintingLeft + margin, row = paintingTop + margin, direction = 1;
    for (std::size_t i = 0; i < points; ++i) {
        path.push_back({x, row + (i % 2 == 1 ? zigzag : 0)});
        const int next = x + direction * step;
        // Steps stay in [73, 657); a step that would leave them turns the path instead: the next
        // point keeps its x on a row 12 below.
        if (next >= paintingLeft + margin && next < paintingRight - margin) {
            x = next;
            continue;
        }
        direction = -direction;
        row += rowSpacing;
        // Rows advance by 12 from 73, so row 565 is the first whose lowered points (565 + 4 = 569)
        // would touch the bottom margin; it wraps back to 73.
        if (row + zigzag >= paintingBottom - margin)
            row = paintingTop + margin;
    }
    return path;
}

} // namespace bench::input
