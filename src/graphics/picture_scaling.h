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

} // namespace graphics
