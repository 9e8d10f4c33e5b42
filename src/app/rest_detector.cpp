// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/rest_detector.h"

namespace app {

namespace {
// Squared distances need no square root; a point on the edge counts as inside: with radius 16, dx
// 16 and dy 0 gives 256 <= 256.
bool within(graphics::Point a, graphics::Point b, int radius) {
    const long dx = a.x - b.x;
    const long dy = a.y - b.y;
    return dx * dx + dy * dy <= static_cast<long>(radius) * radius;
}
} // namespace

void RestDetector::move(graphics::Point p, Clock::time_point now) {
    // A move inside keeps the rest's start time and a spent rest stays spent.
    if (anchor_ && within(p, anchor_->at, radius))
        return;
    anchor_ = Rest{p, now};
    spent_ = false;
}

} // namespace app
