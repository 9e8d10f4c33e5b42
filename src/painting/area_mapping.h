// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/geometry.h"

namespace painting {

// How the 600 x 512 area the painting is shown in lies over a picture of any
// size, which fills it stretched: a point of the area is the picture pixel
// under it, and a pen width chosen for the area becomes the width that looks
// as wide on screen. A picture of the area's size maps one to one.
class AreaMapping {
public:
    static constexpr int areaWidth = 600;
    static constexpr int areaHeight = 512;

    AreaMapping() = default;
    AreaMapping(int pictureWidth, int pictureHeight)
        : pictureWidth_(pictureWidth), pictureHeight_(pictureHeight) {}

    // The picture pixel under an area point, rounded down; points outside the
    // area (a drag that left it, the edges 600 and 512) map on past its edges.
    graphics::Point pixelAt(graphics::Point areaPoint) const;

    // The pen width in picture pixels for a width chosen in area pixels: scaled
    // by the smaller of the two stretches, so that on a picture stretched
    // unevenly no line shows wider than the chosen width in either direction;
    // rounded to the nearest pixel, and never less than one.
    int penWidth(int chosenWidth) const;

private:
    int pictureWidth_ = areaWidth;
    int pictureHeight_ = areaHeight;
};

} // namespace painting
