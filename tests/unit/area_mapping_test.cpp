// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a point of the painting area lands on a picture of any size, and how
// wide the pen draws there.
#include "painting/area_mapping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using graphics::Point;
using painting::AreaMapping;

std::string sizeName(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

TEST(AreaMapping, APointIsThePicturePixelUnderIt) {
    struct Case {
        int width, height;
        Point area;
        Point pixel;
    };
    const Case cases[] = {
        // The painting's own size: one to one, edges and outside points too.
        {600, 512, {0, 0}, {0, 0}},
        {600, 512, {599, 511}, {599, 511}},
        {600, 512, {600, 512}, {600, 512}},
        {600, 512, {-7, -1}, {-7, -1}},
        // Larger: rounded down, the edge points onto the picture's edge.
        {800, 600, {100, 100}, {133, 117}},
        {800, 600, {400, 180}, {533, 210}},
        {800, 600, {599, 511}, {798, 598}},
        {800, 600, {600, 512}, {800, 600}},
        // Smaller.
        {300, 256, {100, 100}, {50, 50}},
        {300, 256, {599, 511}, {299, 255}},
        {300, 256, {-1, -1}, {-1, -1}}, // rounded down, not towards zero
        {1, 1, {0, 0}, {0, 0}},
        {1, 1, {599, 511}, {0, 0}},
        {1, 1, {600, 512}, {1, 1}},
        {1, 1, {-1, -1}, {-1, -1}},
        {64, 48, {9, 10}, {0, 0}},
        {64, 48, {10, 11}, {1, 1}},
        {64, 48, {300, 256}, {32, 24}},
        {64, 48, {599, 511}, {63, 47}},
        {64, 48, {600, 512}, {64, 48}},
        {64, 48, {-601, -513}, {-65, -49}},
        // Stretched unevenly, each axis on its own.
        {8000, 100, {1, 0}, {13, 0}},
        {8000, 100, {300, 300}, {4000, 58}},
        {8000, 100, {599, 511}, {7986, 99}},
        {8000, 100, {600, 512}, {8000, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sizeName(c.width, c.height) + " at " + std::to_string(c.area.x) + "," +
                     std::to_string(c.area.y));
        EXPECT_EQ(AreaMapping(c.width, c.height).pixelAt(c.area), c.pixel);
    }
}

TEST(AreaMapping, ThePenLooksAsWideOnScreenByTheSmallerStretch) {
    struct Case {
        int width, height;
        int chosen;
        int pixels;
    };
    const Case cases[] = {
        {600, 512, 1, 1},
        {600, 512, 4, 4},
        {600, 512, 16, 16},
        // 600 / 512 is the smaller stretch: 4.69 and 18.75, rounded.
        {800, 600, 1, 1},
        {800, 600, 4, 5},
        {800, 600, 16, 19},
        {1200, 1024, 1, 2},
        {1200, 1024, 4, 8},
        {4000, 3000, 4, 23},
        {300, 256, 1, 1},
        {300, 256, 4, 2},
        {300, 256, 16, 8},
        // Never less than one pixel.
        {1, 1, 1, 1},
        {1, 1, 16, 1},
        {64, 48, 4, 1},
        {64, 48, 16, 2},
        // 8000 x 100: the height's stretch, 0.195, rules.
        {8000, 100, 4, 1},
        {8000, 100, 16, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sizeName(c.width, c.height) + " width " + std::to_string(c.chosen));
        EXPECT_EQ(AreaMapping(c.width, c.height).penWidth(c.chosen), c.pixels);
    }
}

} // namespace
