// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/pause_picture.h"

#include <cstdlib>

namespace app {

namespace {

constexpr int size = 64;
constexpr int centre = size / 2;
constexpr int discRadius = 29;
// The see-through colour: the picture's bottom-left pixel holds it.
constexpr graphics::Rgb seeThrough{255, 0, 255};
constexpr graphics::Rgb bars{255, 255, 255};
constexpr graphics::Rgb working{0, 90, 200};
constexpr graphics::Rgb pausedDisc{230, 120, 0};

bool inDisc(int x, int y) {
    const int dx = x - centre, dy = y - centre;
    return dx * dx + dy * dy <= discRadius * discRadius;
}

// Two upright bars either side of the centre.
bool inBars(int x, int y) {
    const bool rows = y >= centre - 14 && y < centre + 14;
    const bool left = x >= centre - 12 && x < centre - 4;
    const bool right = x >= centre + 4 && x < centre + 12;
    return rows && (left || right);
}

// A triangle pointing right, its tip past the centre.
bool inTriangle(int x, int y) {
    const int left = centre - 10, tip = centre + 16, halfHeight = 16;
    if (x < left || x > tip)
        return false;
    const int reach = halfHeight * (tip - x) / (tip - left);
    return std::abs(y - centre) <= reach;
}

} // namespace

graphics::Bitmap drawPausePicture(bool paused) {
    graphics::Bitmap picture = graphics::Bitmap::filled(size, size, seeThrough);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!inDisc(x, y))
                continue;
            const bool mark = paused ? inTriangle(x, y) : inBars(x, y);
            picture.setPixel(x, y, mark ? bars : paused ? pausedDisc : working);
        }
    return picture;
}

} // namespace app
