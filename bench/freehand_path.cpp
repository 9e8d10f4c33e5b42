// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "freehand_path.h"

#include <cmath>
#include <numbers>
#include <random>

namespace bench {

std::vector<graphics::Point> freehandPath(int segments, const graphics::Rect& area, int margin,
                                          unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> stepLength(1, 30);
    std::normal_distribution<double> turn(0.0, 0.6);
    // The walk must stay inside this box: the area grown by margin on every side, so a point
    // outside it is never kept.
    const graphics::Rect box{area.left - margin, area.top - margin, area.right + margin,
                             area.bottom + margin};

    std::vector<graphics::Point> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    // The walk starts at the centre of the area, heading along +x, e.g. (300, 256) for the 600 by
    // 512 painting.
    graphics::Point at{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    double heading = 0.0;
    points.push_back(at);
    // Runs until segments + 1 points are held, the start plus one per accepted step; rejected
    // steps add no point, so how many random draws are made depends on how often the box is hit.
    while (points.size() <= static_cast<std::size_t>(segments)) {
        heading += turn(random);
        const int length = stepLength(random);
        graphics::Point next{at.x + static_cast<int>(std::lround(length * std::cos(heading))),
                             at.y + static_cast<int>(std::lround(length * std::sin(heading)))};
        if (!box.contains(next)) {
            // Bounce back: turn round and try again from the same point.
            heading += std::numbers::pi;
            // The point stays where it was and only the heading turns by pi plus the next random
            // turn, so a step can be rejected again and the loop simply repeats.
            continue;
        }
        at = next;
        points.push_back(at);
    }
    return points;
}

} // namespace bench
