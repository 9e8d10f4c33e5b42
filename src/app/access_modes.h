// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <chrono>

namespace app {

// The Access menu's choices: ways to paint for a child who cannot hold a
// button down or press and release one. All off, the program behaves as
// without them.
struct AccessModes {
    // A rest of the pointer clicks where it rests.
    bool dwell = false;
    std::chrono::milliseconds dwellTime{1000};
    // A press starts a line and the next press on the painting ends it.
    bool clickToDraw = false;
    // The arrow keys move a pointer of the program's own, and Space, Enter or
    // keypad 5 click with it.
    bool keysMovePointer = false;

    friend bool operator==(const AccessModes&, const AccessModes&) = default;
};

struct DwellTimeRow {
    const char* name;
    const char* caption;
    std::chrono::milliseconds time;
};

// The dwell times the menu offers.
inline constexpr std::array<DwellTimeRow, 5> dwellTimeTable{{
    {"dwellTime500", "0.5 s", std::chrono::milliseconds(500)},
    {"dwellTime1000", "1 s", std::chrono::milliseconds(1000)},
    {"dwellTime1500", "1.5 s", std::chrono::milliseconds(1500)},
    {"dwellTime2000", "2 s", std::chrono::milliseconds(2000)},
    {"dwellTime3000", "3 s", std::chrono::milliseconds(3000)},
}};

// The dwell times a settings file may hold: beyond them a dwell would click
// at a glance, or never seem to come.
inline constexpr std::chrono::milliseconds shortestDwellTime{200};
inline constexpr std::chrono::milliseconds longestDwellTime{10000};

} // namespace app
