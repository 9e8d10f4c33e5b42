/*
 * Hovering a swatch makes its fill the drawing colour and outlines it in its highlight colour;
 * every other swatch's outline is set to its own fill, which hides it.
 */
#include "painting/colour_palette.h"

namespace painting {

using toolkit::ShiftState;

bool ColourPalette::choose(std::size_t swatch, ShiftState shift) {
    const SwatchSpec& chosen = swatchTable[swatch];
    if (board_.colour() == chosen.fill || shift.has(ShiftState::Left) ||
        shift.has(ShiftState::Right))
        return false;
    // Resets every outline, not just the new one, so the previously chosen swatch loses its
    // highlight.
    for (std::size_t i = 0; i < swatchTable.size(); ++i)
        swatches_[i]->setPenColour(i == swatch ? swatchTable[i].highlight : swatchTable[i].fill);
    board_.setColour(chosen.fill);
    return true;
}

toolkit::Point ColourPalette::edgePoint(std::size_t swatch, int y) const {
    const SwatchSpec& s = swatchTable[swatch];
    return s.column == Column::Left ? board_.leftEdge(y + s.top) : board_.rightEdge(y + s.top);
}

void ColourPalette::markBlack() {
    swatches_[blackSwatch]->setPenColour(swatchTable[blackSwatch].highlight);
}

} // namespace painting
