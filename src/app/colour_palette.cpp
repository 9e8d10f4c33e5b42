// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/colour_palette.h"

namespace app {

// Nothing changes when the colour is already the drawing colour or a drawing button is held.
// Otherwise every outline is set again, so the previously chosen swatch loses its highlight.
bool ColourPalette::choose(std::size_t swatch, ui::Held held) {
    const SwatchRow& chosen = swatchTable[swatch];
    if (painting_.colour() == chosen.fill || held.drawing())
        return false;
    for (std::size_t i = 0; i < swatchTable.size(); ++i)
        swatches_[i]->setPenColour(i == swatch ? swatchTable[i].highlight : swatchTable[i].fill);
    painting_.setColour(chosen.fill);
    return true;
}

graphics::Point ColourPalette::edgePoint(std::size_t swatch, int y) const {
    const int top = swatches_[swatch]->bounds().top;
    // The pointer's y is relative to the swatch, so adding the swatch's top gives a height on the
    // painting. Swatches in the left column map to the left edge, the rest to the right edge.
    return swatchTable[swatch].column == Column::Left ? painting::Painting::leftEdge(y + top)
                                                      : painting::Painting::rightEdge(y + top);
}

void ColourPalette::chooseInitial() {
    const SwatchRow& initial = swatchTable[initialSwatch];
    // Sets only the initial swatch's outline; the others keep their current pen.
    swatches_[initialSwatch]->setPenColour(initial.highlight);
    painting_.setColour(initial.fill);
}

} // namespace app
