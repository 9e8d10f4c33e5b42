// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/geometry.h"

#include <chrono>
#include <optional>

namespace app {

using Clock = std::chrono::steady_clock;

// Tells when the pointer rests: it stays within a circle of a fixed radius
// around the point where the rest began. Small jitter inside the circle keeps
// the rest going; a move out of the circle starts a new rest there. After a
// click the rest is spent: no new rest starts until the pointer has left the
// circle.
class RestDetector {
public:
    // The circle's radius in client pixels: small enough for a child's
    // deliberate move of half a swatch to count as leaving, large enough for
    // the tremor of an eye tracker or head pointer to stay inside.
    static constexpr int radius = 16;

    struct Rest {
        graphics::Point at;
        Clock::time_point since;
    };

    // The pointer is at `p` at time `now`.
    void move(graphics::Point p, Clock::time_point now);
    // The rest going on, or nothing (none yet, or spent by a click).
    std::optional<Rest> rest() const { return spent_ || !anchor_ ? std::nullopt : anchor_; }
    // A click happened at the rest: no new rest until the pointer leaves the circle.
    void spend() { spent_ = true; }
    // Forgets the pointer altogether: the next move starts a new rest.
    void reset() {
        anchor_.reset();
        spent_ = false;
    }

private:
    std::optional<Rest> anchor_;
    bool spent_ = false;
};

} // namespace app
