// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "graphics/line_raster.h"

#include <cmath>
#include <utility>

namespace graphics {

namespace {

// Liang-Barsky: cuts the segment p0-p1 to the box; false when nothing is left.
template <class Vec>
bool clipSegment(Vec& p0, Vec& p1, double left, double top, double right, double bottom) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {p0.x - left, right - p0.x, p0.y - top, bottom - p0.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const Vec start = p0;
    p0 = {start.x + t0 * dx, start.y + t0 * dy};
    p1 = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

// floor(sqrt(n)) for 0 <= n < 2^53: the rounded root is off by one at most.
std::int64_t isqrt(std::int64_t n) {
    std::int64_t s = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    if (s * s > n)
        --s;
    else if ((s + 1) * (s + 1) <= n)
        ++s;
    return s;
}

// floor(n / d) for d > 0.
std::int64_t floorDiv(std::int64_t n, std::int64_t d) {
    return n / d - (n % d < 0);
}
std::int64_t floorHalf(std::int64_t n) {
    return n >> 1;
}
std::int64_t ceilHalf(std::int64_t n) {
    return -(-n >> 1);
}

// Beyond any x a row can reach, for sides that bound nothing.
constexpr std::int64_t unbounded = std::int64_t{1} << 40;

} // namespace

round_line::Band round_line::Band::between(std::int64_t n, std::int64_t span, std::int64_t divisor,
                                           std::int64_t stepPerRow, std::int64_t origin) {
    Band band;
    const std::int64_t lowN = n + divisor - 1; // the ceiling, as a floor
    band.divisor = divisor;
    band.low = floorDiv(lowN, divisor);
    band.remainder = lowN - band.low * divisor;
    band.low += origin;
    const std::int64_t gap = span - (divisor - 1);
    band.gapQuotient = floorDiv(gap, divisor);
    band.gapThreshold = divisor - (gap - band.gapQuotient * divisor);
    band.step = floorDiv(stepPerRow, divisor);
    band.stepRemainder = stepPerRow - band.step * divisor;
    return band;
}

round_line::Band round_line::Band::everything() {
    Band band;
    band.low = -unbounded;
    band.gapQuotient = 2 * unbounded;
    return band;
}

round_line::Band round_line::Band::nothing() {
    Band band;
    band.low = unbounded;
    band.gapQuotient = -2 * unbounded;
    return band;
}

round_line::Exact::Exact(Point a, Point b, int width, const Rect& clip) {
    if (a.y > b.y)
        std::swap(a, b);
    ax = a.x;
    bx = b.x;
    w = width;
    e = width % 2 == 0 ? 1 : 0;
    const std::int64_t ay = a.y;
    const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
    const std::int64_t lengthSquared = dx * dx + dy * dy;
    // The rows with -w <= qy <= 2 dy + w, and those with w < qy < 2 dy - w.
    firstRow = static_cast<int>(std::max<std::int64_t>(clip.top, ay + ceilHalf(-w - e)));
    lastRow =
        static_cast<int>(std::min<std::int64_t>(clip.bottom - 1, ay + floorHalf(2 * dy + w - e)));
    sidesOnlyFirst = static_cast<int>(ay + floorHalf(w - e) + 1);
    sidesOnlyLast = static_cast<int>(ay + ceilHalf(2 * dy - w - e) - 1);
    capATop = static_cast<int>(ay - w / 2);
    capBTop = static_cast<int>(ay + dy - w / 2);
    capReach = capReaches(width);
    const std::int64_t qy = 2 * (firstRow - ay) + e;

    // Between the sides, x - ax lies within [ceil(n / 2 dy), floor((n + 2 T) / 2 dy)],
    // n = qy dx - T - e dy, and n grows by 2 dx from row to row. A level line's
    // sides bound none of its rows; a dot has no body.
    if (dy != 0) {
        const std::int64_t t = isqrt(w * w * lengthSquared);
        sides = Band::between(qy * dx - t - e * dy, 2 * t, 2 * dy, 2 * dx, ax);
    } else {
        sides = lengthSquared == 0 ? Band::nothing() : Band::everything();
    }
    // Between the ends, 2 (x - ax) dx lies within [p0, p0 + 2 L^2],
    // p0 = -qy dy - e dx, and p0 falls by 2 dy from row to row. An upright
    // line's ends bound its rows instead: 0 <= qy <= 2 dy.
    const std::int64_t p0 = -qy * dy - e * dx;
    if (dx > 0) {
        ends = Band::between(p0, 2 * lengthSquared, 2 * dx, -2 * dy, ax);
    } else if (dx < 0) {
        ends = Band::between(-p0 - 2 * lengthSquared, 2 * lengthSquared, -2 * dx, 2 * dy, ax);
    } else {
        ends = Band::everything();
        bodyFirst = static_cast<int>(ay + ceilHalf(-e));
        bodyLast = static_cast<int>(ay + floorHalf(2 * dy - e));
    }
}

round_line::Floating::Floating(Point pa, Point pb, int width, const Rect& clip) {
    r = width / 2.0;
    const double offset = (width % 2 == 1) ? 0.5 : 0.0;
    a = {pa.x + offset, pa.y + offset};
    b = {pb.x + offset, pb.y + offset};
    // Cut far-away parts first so every later number stays small and exact enough.
    const double margin = r + 2.0;
    const double boxLeft = clip.left - margin, boxTop = clip.top - margin;
    const double boxRight = clip.right + margin, boxBottom = clip.bottom + margin;
    const auto inBox = [&](Vec p) {
        return p.x >= boxLeft && p.x <= boxRight && p.y >= boxTop && p.y <= boxBottom;
    };
    if (!(inBox(a) && inBox(b)) && !clipSegment(a, b, boxLeft, boxTop, boxRight, boxBottom))
        return;
    // Caps that were cut off lie outside the margin, so they cannot reach the clip.
    capA = a.x == pa.x + offset && a.y == pa.y + offset;
    capB = b.x == pb.x + offset && b.y == pb.y + offset;

    // The rows whose centre lies within r of the segment's height.
    const double top = std::min(a.y, b.y) - r - 0.5, bottom = std::max(a.y, b.y) + r - 0.5;
    firstRow = std::max(clip.top, ceilToInt(std::clamp(top, clip.top - 1.0, clip.bottom + 1.0)));
    lastRow = std::min(clip.bottom - 1,
                       floorToInt(std::clamp(bottom, clip.top - 1.0, clip.bottom + 1.0)));

    dx = b.x - a.x;
    dy = b.y - a.y;
    lengthSquared = dx * dx + dy * dy;
    length = std::sqrt(lengthSquared);
    if (dx != 0.0) {
        alongSlope = dy / dx;
        alongReach = lengthSquared / dx;
    }
    if (dy != 0.0) {
        acrossSlope = dx / dy;
        acrossHalf = r * length / std::abs(dy);
        // Rows whose centre lies strictly between the caps' rows meet only the
        // two sides of the body: the ends cannot cut them.
        const double from = std::min(a.y, b.y) + r - 0.5, to = std::max(a.y, b.y) - r - 0.5;
        sidesOnlyFirst = floorToInt(std::clamp(from, clip.top - 1.0, clip.bottom + 1.0)) + 1;
        sidesOnlyLast = ceilToInt(std::clamp(to, clip.top - 1.0, clip.bottom + 1.0)) - 1;
        sidesBase = a.x - 0.5 - a.y * acrossSlope;
    }
}

// The x range, in continuous coordinates, of the line's slice at height yc:
// the body between the projections of the ends, within r of the segment's
// line, united with the slices of the end caps.
bool round_line::Floating::sliceAt(double yc, double& lo, double& hi) const {
    lo = INFINITY;
    hi = -INFINITY;
    if (lengthSquared != 0.0) {
        const double oy = yc - a.y;
        double bodyLo = -INFINITY, bodyHi = INFINITY;
        if (dx != 0.0) {
            const double start = a.x - oy * alongSlope;
            const double end = start + alongReach;
            bodyLo = std::min(start, end);
            bodyHi = std::max(start, end);
        } else {
            const double along = oy * dy / lengthSquared;
            if (along < 0.0 || along > 1.0)
                bodyLo = INFINITY;
        }
        if (dy != 0.0) {
            const double centre = a.x + oy * acrossSlope;
            bodyLo = std::max(bodyLo, centre - acrossHalf);
            bodyHi = std::min(bodyHi, centre + acrossHalf);
        } else {
            const double across = -oy * dx / length;
            if (across < -r || across > r)
                bodyLo = INFINITY;
        }
        if (bodyLo <= bodyHi) {
            lo = bodyLo;
            hi = bodyHi;
        }
    }
    if (capA)
        uniteCap(a, yc, lo, hi);
    if (capB)
        uniteCap(b, yc, lo, hi);
    return lo <= hi;
}

void round_line::Floating::uniteCap(Vec centre, double yc, double& lo, double& hi) const {
    const double rise = yc - centre.y;
    const double h = r * r - rise * rise;
    if (h < 0.0)
        return;
    const double reach = std::sqrt(h);
    lo = std::min(lo, centre.x - reach);
    hi = std::max(hi, centre.x + reach);
}

round_line::Extent round_line::Floating::endRun(int y, const Rect& clip) const {
    double lo = 0.0, hi = 0.0;
    if (!sliceAt(y + 0.5, lo, hi))
        return {};
    // Pixel x is in when its centre x + 0.5 is.
    return pixelsWithin(lo - 0.5, hi - 0.5, clip.left, clip.right);
}

} // namespace graphics
