// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rest detector: when the pointer counts as resting, and the spent rest
// after a click.
#include "app/rest_detector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using app::Clock;
using app::RestDetector;
using graphics::Point;
using std::chrono::milliseconds;

Clock::time_point at(int ms) {
    return Clock::time_point(milliseconds(ms));
}

struct Path {
    const char* name;
    std::vector<Point> moves; // one every 10 ms, from 0 ms
    Point restAt;             // where the last rest began
    int restSince;            // and when, in ms
};

TEST(RestDetector, ARestBeginsWhereThePointerEntersAFreshCircle) {
    constexpr int r = RestDetector::radius;
    const std::vector<Path> paths{
        {"still", {{100, 100}, {100, 100}, {100, 100}}, {100, 100}, 0},
        {"jitter inside the circle", {{100, 100}, {105, 97}, {94, 108}, {111, 100}}, {100, 100}, 0},
        {"on the circle's edge", {{100, 100}, {100 + r, 100}, {100, 100 - r}}, {100, 100}, 0},
        {"just out of it", {{100, 100}, {100 + r + 1, 100}}, {100 + r + 1, 100}, 10},
        {"diagonally out", {{100, 100}, {112, 112}}, {112, 112}, 10},
        {"a slow drift leaves the first point's circle",
         {{100, 100}, {110, 100}, {120, 100}, {125, 100}},
         {120, 100},
         20},
    };
    for (const Path& path : paths) {
        RestDetector rest;
        int ms = 0;
        for (const Point p : path.moves) {
            rest.move(p, at(ms));
            ms += 10;
        }
        ASSERT_TRUE(rest.rest()) << path.name;
        EXPECT_EQ(rest.rest()->at, path.restAt) << path.name;
        EXPECT_EQ(rest.rest()->since, at(path.restSince)) << path.name;
    }
}

TEST(RestDetector, AfterAClickNoRestUntilThePointerLeavesTheCircle) {
    RestDetector rest;
    EXPECT_FALSE(rest.rest()) << "no pointer yet";
    rest.move({200, 200}, at(0));
    rest.spend();
    EXPECT_FALSE(rest.rest());
    // Staying, and jitter inside the circle, keep it spent.
    rest.move({200, 200}, at(2000));
    rest.move({210, 195}, at(2100));
    EXPECT_FALSE(rest.rest());
    // Out of the circle a new rest begins, there and then.
    rest.move({230, 200}, at(2200));
    ASSERT_TRUE(rest.rest());
    EXPECT_EQ(rest.rest()->at, (Point{230, 200}));
    EXPECT_EQ(rest.rest()->since, at(2200));
}

TEST(RestDetector, AResetForgetsTheRestAndItsClick) {
    RestDetector rest;
    rest.move({50, 50}, at(0));
    rest.spend();
    rest.reset();
    EXPECT_FALSE(rest.rest());
    rest.move({50, 50}, at(500));
    ASSERT_TRUE(rest.rest()) << "the same spot rests afresh";
    EXPECT_EQ(rest.rest()->since, at(500));
}

} // namespace
