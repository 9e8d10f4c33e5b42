// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/about/centring.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Each case gives the main window's frame (`over`) and the box's frame size, and the top-left
// corner that centredOver must return for them.
struct CentringCase {
    const char* name;
    QRect over;
    QSize frame;
    QPoint expected;
};

// For "left below 0 becomes 0": x is -400 + (800 - 300) / 2 = -150, which is raised to 0, while y
// is 100 + (600 - 200) / 2 = 300 and is left alone. "exactly 0 stays" lands on 0 on both axes
// without needing any raising.
const CentringCase centringCases[] = {
    {"even differences", {100, 50, 800, 600}, {300, 200}, {350, 250}},
    {"odd differences drop the half pixel", {100, 50, 801, 601}, {300, 200}, {350, 250}},
    {"a larger box stands out on both sides", {100, 100, 200, 100}, {300, 200}, {50, 50}},
    // -99 / 2 is -49: halves are cut towards zero, not rounded down.
    {"odd negative differences cut towards zero", {100, 100, 201, 101}, {300, 200}, {51, 51}},
    {"left below 0 becomes 0", {-400, 100, 800, 600}, {300, 200}, {0, 300}},
    {"top below 0 becomes 0", {100, -300, 800, 600}, {300, 200}, {350, 0}},
    {"both below 0 become 0", {-400, -300, 800, 600}, {300, 200}, {0, 0}},
    {"exactly 0 stays", {-250, -200, 800, 600}, {300, 200}, {0, 0}},
    {"main window smaller than the box at the screen's corner",
     {0, 0, 100, 80},
     {300, 200},
     {0, 0}},
};

TEST(Centring, PlacesTheFrameCentredAndNeverBelowZero) {
    for (const CentringCase& c : centringCases) {
        SCOPED_TRACE(c.name);
        // SCOPED_TRACE attaches the case name to a failure, so a wrong point can be traced back to
        // its row.
        EXPECT_EQ(app::centredOver(c.over, c.frame), c.expected);
    }
}

} // namespace
