// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/initial_row.h"
#include "painting/painting.h"
#include "ui/control.h"
#include "ui/pointer.h"

#include <array>
#include <cstddef>

namespace app {

enum class Column { Left, Right };

struct SwatchRow {
    const char* name;
    Column column;
    graphics::Colour fill;
    graphics::Colour highlight; // the outline that marks the chosen swatch
    bool initial = false;       // the drawing colour at start-up
};

// Top to bottom in each column; the left column first. This is also the order
// in which the outlines are set.
inline constexpr std::array<SwatchRow, 16> swatchTable{{
    {"White", Column::Left, graphics::colours::white, graphics::colours::black},
    {"Silver", Column::Left, graphics::colours::silver, graphics::colours::gray},
    {"Red", Column::Left, graphics::colours::red, graphics::colours::maroon},
    {"Yellow", Column::Left, graphics::colours::yellow, graphics::colours::olive},
    {"Lime", Column::Left, graphics::colours::lime, graphics::colours::green},
    {"Aqua", Column::Left, graphics::colours::aqua, graphics::colours::teal},
    {"Blue", Column::Left, graphics::colours::blue, graphics::colours::navy},
    {"Fuchsia", Column::Left, graphics::colours::fuchsia, graphics::colours::purple},
    {.name = "Black",
     .column = Column::Right,
     .fill = graphics::colours::black,
     .highlight = graphics::colours::white,
     .initial = true},
    {"Gray", Column::Right, graphics::colours::gray, graphics::colours::silver},
    {"Maroon", Column::Right, graphics::colours::maroon, graphics::colours::red},
    {"Olive", Column::Right, graphics::colours::olive, graphics::colours::yellow},
    {"Green", Column::Right, graphics::colours::green, graphics::colours::lime},
    {"Teal", Column::Right, graphics::colours::teal, graphics::colours::aqua},
    {"Navy", Column::Right, graphics::colours::navy, graphics::colours::blue},
    {"Purple", Column::Right, graphics::colours::purple, graphics::colours::fuchsia},
}};

inline constexpr int swatchSize = 64;
inline constexpr int swatchOutlineWidth = 2;
inline constexpr std::size_t initialSwatch = initialRow(swatchTable);

using Swatches = std::array<ui::Shape*, swatchTable.size()>;

// The swatches: hovering one makes its fill the drawing colour, and the chosen
// swatch shows its highlight outline.
class ColourPalette {
public:
    ColourPalette(Swatches swatches, painting::Painting& painting)
        : swatches_(swatches), painting_(painting) {}

    // Chooses the swatch when its colour is new and no drawing button is held;
    // returns whether it did.
    bool choose(std::size_t swatch, ui::Held held);
    // The edge point across from a pointer at height y over the swatch.
    graphics::Point edgePoint(std::size_t swatch, int y) const;
    // Chooses the initial swatch, as the window starts.
    void chooseInitial();

private:
    Swatches swatches_;
    painting::Painting& painting_;
};

} // namespace app
