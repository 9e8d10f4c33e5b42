// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace graphics {

namespace thin_line {

// Products of two 33-bit distances need more than 64 bits.
__extension__ typedef __int128 Wide;

// floor(n / d) for d > 0. Lines near the picture need no more than 64 bits,
// and a 128-bit division is a library call.
inline std::int64_t floorDiv(Wide n, std::int64_t d) {
    if (n >= INT64_MIN && n <= INT64_MAX) {
        const auto narrow = static_cast<std::int64_t>(n);
        return narrow / d - (narrow % d != 0 && narrow < 0);
    }
    Wide q = n / d;
    if (n % d != 0 && n < 0)
        --q;
    return static_cast<std::int64_t>(q);
}

// A line's walk: along u, its longer axis, in increasing order, from its
// pixel `first`; du >= 0 steps, v changing by dv in all.
struct Walk {
    bool steep; // u is y
    std::int64_t firstX, firstY, du, dv;
};

inline Walk walkOf(Point a, Point b) {
    std::int64_t ax = a.x, ay = a.y, bx = b.x, by = b.y;
    const bool steep = (by > ay ? by - ay : ay - by) > (bx > ax ? bx - ax : ax - bx);
    const bool backwards = steep ? by < ay : bx < ax;
    if (backwards) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    return steep ? Walk{true, ax, ay, by - ay, bx - ax} : Walk{false, ax, ay, bx - ax, by - ay};
}

// Walks a line that lies wholly inside: `at` starts at the first pixel's
// place and moves by alongU at every step, and by alongV (either way) where
// the other coordinate changes; visit(at) at each pixel. v(u) = v0 +
// floor((2 dv u + du) / (2 du)), kept as quotient and remainder.
template <class Place, class Visit>
void walkInside(const Walk& walk, Place at, Place alongU, Place alongV, Visit&& visit) {
    const std::int64_t denominator = 2 * (walk.du == 0 ? 1 : walk.du);
    std::int64_t remainder = walk.du;
    for (std::int64_t u = 0;; ++u) {
        visit(at);
        if (u == walk.du)
            break;
        at += alongU;
        remainder += 2 * walk.dv;
        if (remainder >= denominator) {
            remainder -= denominator;
            at += alongV;
        } else if (remainder < 0) {
            remainder += denominator;
            at -= alongV;
        }
    }
}

// A place in the plane, as walkInside() moves it.
struct Place {
    std::int64_t x, y;
    Place& operator+=(Place o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Place& operator-=(Place o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
};

inline Rect boxOf(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

} // namespace thin_line

// The most pixels of the one-pixel line from a to b that lie inside clip: one
// per step along the longer axis, no more than cross the clip.
inline std::size_t thinLinePixelsAtMost(Point a, Point b, const Rect& clip) {
    const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
    const std::int64_t along = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    return static_cast<std::size_t>(std::min<std::int64_t>(
               along, std::int64_t{clip.right} - clip.left + clip.bottom - clip.top)) +
           1;
}

// Calls pixel(x, y) for every pixel of the one-pixel line from a to b that lies
// inside clip: one pixel per step along the longer axis, both ends included, the
// other coordinate rounded to the nearest pixel. a and b may lie anywhere in the
// 32-bit plane; only the part inside clip is walked. Returns the bounding
// rectangle of the pixels visited.
template <class PixelFn>
Rect forEachThinLinePixel(Point a, Point b, const Rect& clip, PixelFn&& pixel) {
    if (clip.empty())
        return {};
    if (clip.contains(a) && clip.contains(b)) {
        // The line lies inside, as nearly every line of a stroke does.
        const thin_line::Walk walk = thin_line::walkOf(a, b);
        using thin_line::Place;
        thin_line::walkInside(
            walk, Place{walk.firstX, walk.firstY}, walk.steep ? Place{0, 1} : Place{1, 0},
            walk.steep ? Place{1, 0} : Place{0, 1},
            [&](Place at) { pixel(static_cast<int>(at.x), static_cast<int>(at.y)); });
        return thin_line::boxOf(a, b);
    }
    std::int64_t ax = a.x, ay = a.y, bx = b.x, by = b.y;
    const bool steep = (by > ay ? by - ay : ay - by) > (bx > ax ? bx - ax : ax - bx);
    // Walk along u, the longer axis, in increasing order; v is the other axis.
    if (steep) {
        std::swap(ax, ay);
        std::swap(bx, by);
    }
    if (bx < ax) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const std::int64_t uMin = steep ? clip.top : clip.left;
    const std::int64_t uMax = (steep ? clip.bottom : clip.right) - 1;
    const std::int64_t vMin = steep ? clip.left : clip.top;
    const std::int64_t vMax = (steep ? clip.right : clip.bottom) - 1;
    const std::int64_t du = bx - ax, dv = by - ay;
    const std::int64_t u0 = ax > uMin ? ax : uMin, u1 = bx < uMax ? bx : uMax;
    if (u0 > u1)
        return {};
    // v(u) = ay + floor((2 dv (u - ax) + du) / (2 du)), kept as quotient and
    // remainder so each step costs one addition.
    const std::int64_t denominator = 2 * (du == 0 ? 1 : du);
    const thin_line::Wide start =
        static_cast<thin_line::Wide>(2 * dv) * (u0 - ax) + (du == 0 ? 0 : du);
    std::int64_t v = ay + thin_line::floorDiv(start, denominator);
    std::int64_t remainder =
        static_cast<std::int64_t>(start - static_cast<thin_line::Wide>(v - ay) * denominator);
    const std::int64_t vEnd =
        ay +
        thin_line::floorDiv(static_cast<thin_line::Wide>(2 * dv) * (u1 - ax) + (du == 0 ? 0 : du),
                            denominator);
    // Wholly above or below the clip: v only moves one way.
    if ((v < vMin && vEnd < vMin) || (v > vMax && vEnd > vMax))
        return {};
    Rect changed;
    int lowV = INT32_MAX, highV = INT32_MIN;
    int firstU = INT32_MAX, lastU = INT32_MIN;
    for (std::int64_t u = u0;; ++u) {
        if (v >= vMin && v <= vMax) {
            const int iu = static_cast<int>(u), iv = static_cast<int>(v);
            if (steep)
                pixel(iv, iu);
            else
                pixel(iu, iv);
            firstU = firstU == INT32_MAX ? iu : firstU;
            lastU = iu;
            lowV = iv < lowV ? iv : lowV;
            highV = iv > highV ? iv : highV;
        }
        if (u == u1)
            break;
        remainder += 2 * dv;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++v;
        } else if (remainder < 0) {
            remainder += denominator;
            --v;
        }
    }
    if (firstU == INT32_MAX)
        return {};
    return steep ? Rect{lowV, firstU, highV + 1, lastU + 1}
                 : Rect{firstU, lowV, lastU + 1, highV + 1};
}

// forEachThinLinePixel() for a line whose ends lie inside a picture `pitch`
// pixels wide, each pixel given as its number y * pitch + x, counted along
// instead of multiplied out. Returns the bounding rectangle of the pixels.
template <class IndexFn>
Rect forEachThinLinePixelIndex(Point a, Point b, std::int64_t pitch, IndexFn&& pixel) {
    const thin_line::Walk walk = thin_line::walkOf(a, b);
    thin_line::walkInside(walk, walk.firstY * pitch + walk.firstX, walk.steep ? pitch : 1,
                          walk.steep ? 1 : pitch, pixel);
    return thin_line::boxOf(a, b);
}

} // namespace graphics
