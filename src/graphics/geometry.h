// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cstdint>

namespace graphics {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A half-open rectangle: [left, right) x [top, bottom).
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // For example, ofSize(2, 3, 4, 5) is {2, 3, 6, 8}: width 4 and height 5.
    static constexpr Rect ofSize(int left, int top, int width, int height) {
        return {left, top, left + width, top + height};
    }
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    // A rectangle is empty when its width or height is zero or negative, so an inverted rectangle
    // counts as empty.
    bool empty() const { return right <= left || bottom <= top; }
    // The right and bottom edges are excluded: {0, 0, 2, 2} contains (1, 1) but not (2, 1).
    bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    Rect translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // For example, {0, 0, 4, 4} with {2, 2, 6, 6} gives {2, 2, 4, 4}. No overlap gives the
    // all-zero Rect.
    Rect intersected(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        return r.empty() ? Rect{} : r;
    }
    // Empty operands are skipped, so uniting with Rect{} does not stretch the result to the
    // origin. The result is the bounding box, which may cover pixels that lie in neither
    // rectangle.
    Rect united(const Rect& o) const {
        if (empty())
            return o;
        if (o.empty())
            return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace graphics
