// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one-pixel line: one pixel per step along the longer axis, the other
// coordinate rounded, clipped without changing which pixels it takes.
#include "graphics/thin_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using graphics::forEachThinLinePixel;
using graphics::Point;
using graphics::Rect;
using Pixels = std::set<std::pair<int, int>>;

// Collects a walk's pixels into a set and fails the test for any pixel outside the clip or taken
// twice; the order is lost, and bounds, when given, receives the rectangle the walk returns.
Pixels walk(Point a, Point b, const Rect& clip, Rect* bounds = nullptr) {
    Pixels pixels;
    const Rect r = forEachThinLinePixel(a, b, clip, [&](int x, int y) {
        EXPECT_TRUE(clip.contains({x, y})) << x << "," << y;
        EXPECT_TRUE(pixels.insert({x, y}).second) << "twice: " << x << "," << y;
    });
    if (bounds)
        *bounds = r;
    return pixels;
}

TEST(ThinLineTest, SmallLinesTakeTheNearestPixels) {
    struct Case {
        Point a, b;
        Pixels expected;
    };
    // Ties on the short axis round up: from (0, 0) to (4, 1) the exact y at x 2 is 0.5 and the
    // pixel is (2, 1); from (0, 4) to (1, 0) the exact x at y 2 is 0.5 and the pixel is (1, 2). A
    // reversed line takes the same set.
    const Case cases[] = {
        {{3, 3}, {3, 3}, {{3, 3}}},
        {{1, 1}, {4, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{4, 1}, {1, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {{0, 4}, {1, 0}, {{0, 4}, {0, 3}, {1, 2}, {1, 1}, {1, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk(c.a, c.b, {0, 0, 10, 10}), c.expected)
            << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
}

TEST(ThinLineTest, EveryPixelLiesWithinHalfAPixelOfTheLineAlongItsShortAxis) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-30, 80);
    for (int i = 0; i < 2000; ++i) {
        const Point a{coordinate(random), coordinate(random)};
        const Point b{coordinate(random), coordinate(random)};
        const Pixels pixels = walk(a, b, {0, 0, 50, 40});
        // A line whose axes are equally long, such as a diagonal, counts as not steep and is
        // checked along x.
        const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
        for (const auto& [x, y] : pixels) {
            if (a == b) {
                EXPECT_EQ(std::make_pair(x, y), std::make_pair(a.x, a.y));
                continue;
            }
            // The exact position on the line at this step.
            const double exact = steep ? a.x + double(b.x - a.x) * (y - a.y) / (b.y - a.y)
                                       : a.y + double(b.y - a.y) * (x - a.x) / (b.x - a.x);
            EXPECT_LE(std::abs((steep ? x : y) - exact), 0.5) << i;
        }
        // At most one pixel for every step; with the unclipped walk below, one
        // for every step where the line is inside.
        const int from = steep ? std::max(0, std::min(a.y, b.y)) : std::max(0, std::min(a.x, b.x));
        const int to = steep ? std::min(39, std::max(a.y, b.y)) : std::min(49, std::max(a.x, b.x));
        std::set<int> steps;
        for (const auto& [x, y] : pixels)
            steps.insert(steep ? y : x);
        // The clip from -100 to 99 holds every end drawn from -30..80, so this walk is the whole
        // line; its part inside 0..49 by 0..39 must equal the clipped walk.
        const Pixels unclipped = walk(a, b, {-100, -100, 200, 200});
        Pixels inside;
        for (const auto& p : unclipped)
            if (p.first >= 0 && p.first < 50 && p.second >= 0 && p.second < 40)
                inside.insert(p);
        EXPECT_EQ(pixels, inside) << "clipping changed the line " << i;
        // max(0, ...) gives zero steps when the line's range misses the clip and to falls below
        // from.
        EXPECT_LE(steps.size(), static_cast<std::size_t>(std::max(0, to - from + 1)));
    }
}

// The pixels' numbers, counted along the walk, are those of the pixels the
// walk by coordinates takes, in the same order, with the same bounds.
TEST(ThinLineTest, TheWalkByPixelNumberTakesThePixelsOfTheWalkByCoordinates) {
    // Both ends lie inside the picture, so the clipped walk takes the whole line and its pixels
    // can be numbered row by row.
    constexpr int width = 50, height = 40;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(0, width - 1), y(0, height - 1);
    for (int i = 0; i < 2000; ++i) {
        const Point a{x(random), y(random)};
        // Every fourth line is a single point.
        const Point b = i % 4 == 0 ? a : Point{x(random), y(random)};
        std::vector<std::int64_t> byCoordinates, byNumber;
        const Rect expected =
            forEachThinLinePixel(a, b, {0, 0, width, height}, [&](int px, int py) {
                // Numbers each pixel as y * width + x in 64 bits, the form in which the index walk
                // hands them out.
                byCoordinates.push_back(std::int64_t{py} * width + px);
            });
        const Rect bounds = graphics::forEachThinLinePixelIndex(
            a, b, width, [&](std::int64_t index) { byNumber.push_back(index); });
        EXPECT_EQ(byNumber, byCoordinates) << a.x << "," << a.y << " to " << b.x << "," << b.y;
        EXPECT_EQ(bounds, expected);
    }
}

TEST(ThinLineTest, EndsAnywhereInThePlaneAreWalkedOnlyInsideTheClip) {
    struct Case {
        const char* name;
        Point a, b;
        Rect expected;
    };
    // Bounds are the rectangle of the clipped pixels, right and bottom exclusive: the diagonal
    // leaves the 40-high clip at (39, 39), so it stops at x 39 although the clip is 50 wide; lines
    // wholly outside give an empty rectangle.
    const Case cases[] = {
        {"across from far left to far right", {INT_MIN, 5}, {INT_MAX, 5}, {0, 5, 50, 6}},
        {"corner to corner of the plane", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {0, 0, 40, 40}},
        {"steep, from far above", {10, INT_MIN}, {10, 20}, {10, 0, 11, 21}},
        {"wholly above", {-5, -1000}, {1000, -10}, {}},
        {"wholly left", {-1, 0}, {-1, 39}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rect bounds;
        const Pixels pixels = walk(c.a, c.b, {0, 0, 50, 40}, &bounds);
        EXPECT_EQ(bounds, c.expected);
        EXPECT_EQ(pixels.empty(), c.expected.empty());
    }
}

} // namespace
