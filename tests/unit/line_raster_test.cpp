// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pixel runs of round lines against their definition: a pixel is covered
// when its centre lies within width / 2 of the segment, decided here pixel by
// pixel in exact integer arithmetic. Lines near the picture, up to the widest
// pen with a cap table, and all others (far ends, wider pens) are found in
// different ways; both are held to the same definition.
#include "graphics/line_raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using graphics::forEachRoundLineRun;
using graphics::Point;
using graphics::Rect;

// Wide enough for the squares of products of coordinates far out in the plane.
__extension__ using Wide = __int128;

// In doubled coordinates every pixel centre and every end of a line lies on
// integers: an odd width puts the ends on pixel centres, an even one on corners.
bool covers(Point a, Point b, int width, int x, int y) {
    const std::int64_t onCentre = width % 2;
    const std::int64_t ax = 2 * std::int64_t{a.x} + onCentre, ay = 2 * std::int64_t{a.y} + onCentre;
    const std::int64_t bx = 2 * std::int64_t{b.x} + onCentre, by = 2 * std::int64_t{b.y} + onCentre;
    const std::int64_t px = 2 * std::int64_t{x} + 1, py = 2 * std::int64_t{y} + 1;
    const std::int64_t dx = bx - ax, dy = by - ay, r = width; // r: the radius, doubled
    const std::int64_t along = (px - ax) * dx + (py - ay) * dy;
    const std::int64_t lengthSquared = dx * dx + dy * dy;
    if (along <= 0)
        return (px - ax) * (px - ax) + (py - ay) * (py - ay) <= r * r;
    if (along >= lengthSquared)
        return (px - bx) * (px - bx) + (py - by) * (py - by) <= r * r;
    const Wide across = Wide{px - ax} * dy - Wide{py - ay} * dx;
    return across * across <= Wide{r * r} * lengthSquared;
}

struct Picture {
    explicit Picture(const Rect& area)
        : area(area), covered(static_cast<std::size_t>(area.width() * area.height()), false) {}
    std::vector<bool>::reference at(int x, int y) {
        return covered[static_cast<std::size_t>((y - area.top) * area.width() + x - area.left)];
    }
    Rect area;
    std::vector<bool> covered;
};

void expectDefinition(Point a, Point b, int width, const Rect& clip) {
    SCOPED_TRACE(testing::Message() << "a=(" << a.x << "," << a.y << ") b=(" << b.x << "," << b.y
                                    << ") width " << width);
    Picture drawn(clip);
    int lastRow = clip.top - 1;
    const Rect bounds = forEachRoundLineRun(a, b, width, clip, [&](int y, int x0, int x1) {
        ASSERT_GT(y, lastRow) << "one run per row, top to bottom";
        ASSERT_LT(x0, x1);
        ASSERT_TRUE(clip.contains({x0, y}) && clip.contains({x1 - 1, y}));
        lastRow = y;
        for (int x = x0; x < x1; ++x)
            drawn.at(x, y) = true;
    });
    Rect expectedBounds;
    for (int y = clip.top; y < clip.bottom; ++y)
        for (int x = clip.left; x < clip.right; ++x) {
            ASSERT_EQ(drawn.at(x, y), covers(a, b, width, x, y)) << "pixel " << x << "," << y;
            if (covers(a, b, width, x, y))
                expectedBounds = expectedBounds.united({x, y, x + 1, y + 1});
        }
    EXPECT_EQ(bounds, expectedBounds);
}

TEST(LineRasterTest, RandomSegmentsCoverExactlyThePixelsNearThem) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> coordinate(-15, 55);
    std::uniform_int_distribution<int> widthOf(1, 9);
    const Rect clip{-3, 2, 41, 33};
    for (int i = 0; i < 3000; ++i) {
        const Point a{coordinate(random), coordinate(random)};
        const Point b{coordinate(random), coordinate(random)};
        expectDefinition(a, b, widthOf(random), clip);
        if (HasFatalFailure())
            return;
    }
}

TEST(LineRasterTest, ShortSegmentsDotsAndLevelLinesCoverExactlyThePixelsNearThem) {
    const Rect clip{0, 0, 24, 24};
    for (int width = 1; width <= 6; ++width)
        for (int dx = -4; dx <= 4; ++dx)
            for (int dy = -4; dy <= 4; ++dy) {
                expectDefinition({11, 12}, {11 + dx, 12 + dy}, width, clip);
                expectDefinition({0, 23}, {dx, 23 + dy}, width, clip); // at a corner
                if (HasFatalFailure())
                    return;
            }
}

TEST(LineRasterTest, EveryPenWidthCoversExactlyThePixelsNearShortSegments) {
    // Freehand strokes are short segments, shorter than a wide pen: most of
    // their rows meet a round end. Every width up to past the widest pen whose
    // ends are looked up in a table, each in a clip that holds the whole line
    // or cuts through it.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> step(-30, 30);
    for (int width = 1; width <= graphics::round_line::maxCapWidth + 8; ++width) {
        const int side = width + 40;
        const Rect clip{-side / 2, -side / 2, side - side / 2, side - side / 2};
        std::uniform_int_distribution<int> start(-side / 2 - width / 2, side / 2 + width / 2);
        for (int i = 0; i < 40; ++i) {
            const Point a{start(random), start(random)};
            const Point b{a.x + step(random) * (i % 4 == 0 ? 0 : 1), a.y + step(random)};
            expectDefinition(a, b, width, clip);
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(LineRasterTest, LongSegmentsCutToTheClipCoverExactlyThePixelsNearThem) {
    // Ends far from the clip, where the segment is cut before its rows are
    // found, or whose integers would overflow, and pens too wide for a table.
    struct Case {
        const char* name;
        int reach; // the ends lie within this of the origin
        int thinnest;
        int widest;
    };
    const Case cases[] = {
        {"a hundred times the clip away", 3000, 1, 5},
        {"around the integers' limit", graphics::round_line::Exact::maxCoordinate + 40, 1, 64},
        {"millions of pixels away", 4000000, 1, 9},
        {"wider than any table", 3000, graphics::round_line::maxCapWidth + 1, 90},
    };
    std::mt19937 random(7);
    const Rect clip{0, 0, 30, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uniform_int_distribution<int> far(-c.reach, c.reach);
        std::uniform_int_distribution<int> widthOf(c.thinnest, c.widest);
        for (int i = 0; i < 2000; ++i) {
            const Point a{far(random), far(random)};
            const Point b{15 - a.x / 3, 10 - a.y / 3}; // passing near the clip
            expectDefinition(a, b, widthOf(random), clip);
            if (HasFatalFailure())
                return;
        }
    }
}

} // namespace
