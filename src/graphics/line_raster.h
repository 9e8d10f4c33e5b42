// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/geometry.h"
#include "graphics/round_cap.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace graphics {

// The two ways of forEachRoundLineRun() (below) to find the runs of a line.
namespace round_line {

// Exact for any v in the range of int; std::ceil and std::floor are library
// calls on plain x86-64, and these run for every row.
inline int ceilToInt(double v) {
    const int i = static_cast<int>(v);
    return i + (static_cast<double>(i) < v);
}
inline int floorToInt(double v) {
    const int i = static_cast<int>(v);
    return i - (static_cast<double>(i) > v);
}

// The pixels [x0, x1) of a row; returned by value, so they stay in registers.
struct Extent {
    int x0 = 0;
    int x1 = 0;
    bool empty() const { return x0 >= x1; }
};

// The pixels x of [left, right) with lo <= x <= hi.
inline Extent pixelsWithin(double lo, double hi, int left, int right) {
    // Clamped first so the conversions stay in range.
    return {std::max(left, ceilToInt(std::clamp(lo, left - 1.0, right + 1.0))),
            std::min(right, floorToInt(std::clamp(hi, left - 1.0, right + 1.0)) + 1)};
}

// The pixels x of [left, right) with lo <= x <= hi, for integers.
inline Extent pixelsWithin(std::int64_t lo, std::int64_t hi, int left, int right) {
    return {static_cast<int>(std::max<std::int64_t>(left, lo)),
            static_cast<int>(std::min<std::int64_t>(right, hi + 1))};
}

// The bounding rectangle of the runs seen so far.
struct Bounds {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    void add(int y, Extent run) {
        left = std::min(left, run.x0);
        right = std::max(right, run.x1);
        top = std::min(top, y);
        bottom = y + 1;
    }
    Rect rect() const { return top == INT_MAX ? Rect{} : Rect{left, top, right, bottom}; }
};

// The x with n <= x * divisor <= n + span, row by row, n growing by the same
// step every row: a band between two parallel lines, as the two sides of a
// line's body are and as its two ends are. The lowest x is low = ceil(n / divisor),
// kept as n + divisor - 1 = low * divisor + remainder; the highest follows from
// low and the remainder. Stepping needs no division.
struct Band {
    std::int64_t low = 0, remainder = 0;
    std::int64_t step = 0, stepRemainder = 0, divisor = 1;
    // span + 1 - divisor = gapQuotient * divisor + divisor - gapThreshold.
    std::int64_t gapQuotient = 0, gapThreshold = 1;

    // The band in the first row, offset by origin; divisor > 0.
    static Band between(std::int64_t n, std::int64_t span, std::int64_t divisor,
                        std::int64_t stepPerRow, std::int64_t origin);
    // A band that holds every x a row can reach, and one that holds none.
    static Band everything();
    static Band nothing();

    std::int64_t high() const { return low + gapQuotient + (remainder >= gapThreshold); }
    void next() {
        remainder += stepRemainder;
        const bool carry = remainder >= divisor;
        remainder -= carry ? divisor : 0;
        low += step + carry;
    }
};

// Integer arithmetic on twice the coordinates relative to the upper end a,
// so that pixel centres and the ends of even and odd widths all fall on
// integers. A pixel (x, y) is at (qx, qy) = (2 (x - ax) + e, 2 (y - ay) + e),
// e = 1 for an even width; it is in the line when it is within w of a or b
// (the caps), or when 0 <= qx dx + qy dy <= 2 L^2 (between the ends) and
// |qx dy - qy dx| <= T = floor(w L) (between the sides), L^2 = dx^2 + dy^2.
// Both conditions of the body are bands stepped row by row, and the caps'
// rows come from a table, so no row needs a division or a square root.
struct Exact {
    // Farther ends would overflow the integers; wider pens have no cap table.
    static constexpr int maxCoordinate = 1 << 14;
    static constexpr int maxWidth = maxCapWidth;
    static bool suits(Point a, Point b, int width) {
        const auto near = [](Point p) {
            return p.x >= -maxCoordinate && p.x <= maxCoordinate && p.y >= -maxCoordinate &&
                   p.y <= maxCoordinate;
        };
        return width <= maxWidth && near(a) && near(b);
    }

    Exact(Point a, Point b, int width, const Rect& clip);

    int ax = 0, bx = 0, e = 0, w = 0;
    int firstRow = 0, lastRow = -1;
    // The rows from first to last meet only the two sides.
    int sidesOnlyFirst = 0, sidesOnlyLast = -1;
    // The rows where the body may lie: all but above a and below b of an
    // upright line, whose ends do not bound x.
    int bodyFirst = INT_MIN, bodyLast = INT_MAX;
    // The first rows of the caps at a and b, and their rows' reaches.
    int capATop = 0, capBTop = 0;
    const std::uint8_t* capReach = nullptr;
    // The sides and the ends of the body in the first row.
    Band sides, ends;

    // Widens [lo, hi] by the cap centred at x = centre when row y meets it,
    // its first row being top; an empty [lo, hi] (lo > hi) becomes the cap's.
    void uniteCap(int y, int top, int centre, std::int64_t& lo, std::int64_t& hi) const {
        const unsigned row = static_cast<unsigned>(y - top);
        if (row >= static_cast<unsigned>(w))
            return;
        const int reach = capReach[row];
        const bool empty = lo > hi;
        lo = empty ? centre - reach : std::min<std::int64_t>(lo, centre - reach);
        hi = empty ? centre + reach - e : std::max<std::int64_t>(hi, centre + reach - e);
    }
    // The run of a row near an end: the body within both bands, and the caps.
    Extent endRun(int y, const Band& sidesNow, const Band& endsNow, const Rect& clip) const {
        std::int64_t lo = std::max(sidesNow.low, endsNow.low);
        std::int64_t hi = std::min(sidesNow.high(), endsNow.high());
        if (y < bodyFirst || y > bodyLast)
            hi = lo - 1;
        uniteCap(y, capATop, ax, lo, hi);
        uniteCap(y, capBTop, bx, lo, hi);
        return lo > hi ? Extent{} : pixelsWithin(lo, hi, clip.left, clip.right);
    }
    template <class Run> Rect forEachRun(const Rect& clip, Run& run) const;
};

struct Floating {
    struct Vec {
        double x;
        double y;
    };

    Floating(Point a, Point b, int width, const Rect& clip);

    double r = 0.0;
    Vec a{};
    Vec b{};
    bool capA = false;
    bool capB = false;
    int firstRow = 0, lastRow = -1;
    // The body between the caps, as bounds linear in the row: along the
    // segment (dx != 0) and across it (dy != 0).
    double dx = 0.0;
    double dy = 0.0;
    double lengthSquared = 0.0;
    double length = 0.0;
    double alongSlope = 0.0;  // dy / dx
    double alongReach = 0.0;  // length^2 / dx
    double acrossSlope = 0.0; // dx / dy
    double acrossHalf = 0.0;  // r * length / |dy|
    // The rows from first to last meet only the two sides, whose middle at
    // row centre yc is sidesBase + yc * acrossSlope, less half a pixel.
    int sidesOnlyFirst = 0, sidesOnlyLast = -1;
    double sidesBase = 0.0;

    Extent endRun(int y, const Rect& clip) const;
    bool sliceAt(double yc, double& lo, double& hi) const;
    void uniteCap(Vec centre, double yc, double& lo, double& hi) const;
    template <class Run> Rect forEachRun(const Rect& clip, Run& run) const;
};

template <class Run> Rect Exact::forEachRun(const Rect& clip, Run& run) const {
    // Locals: whatever run() writes might alias the members.
    const int left = clip.left, right = clip.right, last = lastRow;
    Band sidesNow = sides, endsNow = ends;
    Bounds bounds;
    const auto emit = [&](int y, Extent extent) {
        if (!extent.empty()) {
            run(y, extent.x0, extent.x1);
            bounds.add(y, extent);
        }
        sidesNow.next();
        endsNow.next();
    };
    // The rows above the sides-only ones, those, and the rows below: in three
    // loops, so the long middle of a line decides nothing per row.
    int y = firstRow;
    for (const int end = std::min(last, sidesOnlyFirst - 1); y <= end; ++y)
        emit(y, endRun(y, sidesNow, endsNow, clip));
    for (const int end = std::min(last, sidesOnlyLast); y <= end; ++y)
        emit(y, pixelsWithin(sidesNow.low, sidesNow.high(), left, right));
    for (; y <= last; ++y)
        emit(y, endRun(y, sidesNow, endsNow, clip));
    return bounds.rect();
}

template <class Run> Rect Floating::forEachRun(const Rect& clip, Run& run) const {
    // Locals: whatever run() writes might alias the members.
    const int left = clip.left, right = clip.right, last = lastRow;
    const int sidesFirst = sidesOnlyFirst, sidesLast = sidesOnlyLast;
    const double base = sidesBase, slope = acrossSlope, half = acrossHalf;
    Bounds bounds;
    double yc = firstRow + 0.5;
    for (int y = firstRow; y <= last; ++y, yc += 1.0) {
        const double middle = base + yc * slope;
        const Extent extent = y >= sidesFirst && y <= sidesLast
                                  ? pixelsWithin(middle - half, middle + half, left, right)
                                  : endRun(y, clip);
        if (!extent.empty()) {
            run(y, extent.x0, extent.x1);
            bounds.add(y, extent);
        }
    }
    return bounds.rect();
}

} // namespace round_line

// Calls run(y, x0, x1) for the pixels [x0, x1) of each row y, top to bottom,
// that a solid line with round ends covers, and returns their bounding
// rectangle. The line covers every pixel whose centre lies
// within width / 2 of the segment from a to b. An odd width centres the line on
// pixel centres, an even one on pixel corners, so a zero-length line of width w
// leaves a round dot exactly w pixels across. Only the runs inside clip are
// visited; a and b may lie anywhere in the 32-bit plane.
//
// The shape is convex, so each row holds at most one run. This is a template
// so that the caller's painting joins the loop over the rows: a stroke
// is mostly runs of a few pixels, where a call per run would cost as much as
// the pixels. Most rows meet only the two sides of the line, whose bounds step
// from row to row; only the rows near the ends need more work.
//
// Two ways to find the runs. Lines near the picture, all of freehand drawing,
// are found with integer arithmetic only: exactly, and with no division or
// square root per row. All others with floating point after cutting the
// segment to the picture; no pixel centre of a line between integer points
// lies so close to the edge of the shape that rounding could change the
// answer, for all but segments millions of pixels long.
template <class Run>
Rect forEachRoundLineRun(Point a, Point b, int width, const Rect& clip, Run&& run) {
    if (clip.empty() || width < 1)
        return {};
    if (round_line::Exact::suits(a, b, width))
        return round_line::Exact(a, b, width, clip).forEachRun(clip, run);
    return round_line::Floating(a, b, width, clip).forEachRun(clip, run);
}

} // namespace graphics
