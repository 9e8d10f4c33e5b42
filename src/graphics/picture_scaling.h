// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "graphics/geometry.h"

namespace graphics {

// Where a picture is shown: the part `source` of it (in its own pixels) fills
// `destination` (in the target's pixels), so the two sizes set the scale.
struct PicturePlacement {
    Rect source;
    Rect destination;
    // Pixels of the colour of the picture's bottom-left pixel are see-through.
    bool transparent = false;
};

// Draws a picture, in any of the Bitmap formats, into a 32-bit target, touching
// only the pixels inside `clip` (target coordinates) and the destination.
// Each axis on its own: where the picture is shown smaller, a target pixel is
// the average of the picture pixels it covers, each weighted by how much of it
// is covered, so thin lines stay visible; where it is shown larger or at its
// size, a target pixel is the picture pixel under it (nearest neighbour, crisp).
// See-through pixels leave the target as it was; averaged with others, they
// let the target show through in proportion.
void drawPicture(Bitmap& target, const Rect& clip, const Bitmap& picture,
                 const PicturePlacement& placement);

// Rows of a picture `height` rows high from row `first` on, in the rows of
// `pixels`, which has the picture's width, form and colours: a picture read a
// band at a time, never held whole.
struct PictureBand {
    const Bitmap& pixels;
    int first;
    int height;
};
// drawPicture from a band of the picture: the target rows in `clip` must take
// their colours from the band's rows alone (sourceRows tells which).
void drawPicture(Bitmap& target, const Rect& clip, const PictureBand& band,
                 const PicturePlacement& placement);

// The picture rows that target row `row` takes its colours from, [first, end),
// where `pictureLength` rows fill `targetLength` rows.
struct RowRange {
    int first;
    int end;
};
RowRange sourceRows(int row, int pictureLength, int targetLength);

// The whole picture shown in a new 32-bit picture of the given size, as
// drawPicture shows it.
Bitmap scaledTo(const Bitmap& picture, int width, int height);

} // namespace graphics
