#pragma once

#include "painting/painting.h"
#include "toolkit/control.h"
#include "toolkit/pointer.h"

#include <array>
#include <cstddef>

namespace painting {

enum class Column { Left, Right };

struct SwatchRow {
    const char* name;
    Column column;
    toolkit::Colour fill;
    toolkit::Colour highlight; // the outline that marks the chosen swatch
};

// Top to bottom in each column; the left column first. This is also the order
// in which the outlines are set.
inline constexpr std::array<SwatchRow, 16> swatchTable{{
    {"White", Column::Left, toolkit::colours::white, toolkit::colours::black},
    {"Silver", Column::Left, toolkit::colours::silver, toolkit::colours::gray},
    {"Red", Column::Left, toolkit::colours::red, toolkit::colours::maroon},
    {"Yellow", Column::Left, toolkit::colours::yellow, toolkit::colours::olive},
    {"Lime", Column::Left, toolkit::colours::lime, toolkit::colours::green},
    {"Aqua", Column::Left, toolkit::colours::aqua, toolkit::colours::teal},
    {"Blue", Column::Left, toolkit::colours::blue, toolkit::colours::navy},
    {"Fuchsia", Column::Left, toolkit::colours::fuchsia, toolkit::colours::purple},
    {"Black", Column::Right, toolkit::colours::black, toolkit::colours::white},
    {"Gray", Column::Right, toolkit::colours::gray, toolkit::colours::silver},
    {"Maroon", Column::Right, toolkit::colours::maroon, toolkit::colours::red},
    {"Olive", Column::Right, toolkit::colours::olive, toolkit::colours::yellow},
    {"Green", Column::Right, toolkit::colours::green, toolkit::colours::lime},
    {"Teal", Column::Right, toolkit::colours::teal, toolkit::colours::aqua},
    {"Navy", Column::Right, toolkit::colours::navy, toolkit::colours::blue},
    {"Purple", Column::Right, toolkit::colours::purple, toolkit::colours::fuchsia},
}};

inline constexpr int swatchSize = 64;
inline constexpr int swatchOutlineWidth = 2;
inline constexpr std::size_t blackSwatch = 8;

using Swatches = std::array<toolkit::Shape*, swatchTable.size()>;

// The swatches: hovering one makes its fill the drawing colour, and the chosen
// swatch shows its highlight outline.
class ColourPalette {
public:
    ColourPalette(Swatches swatches, Painting& painting)
        : swatches_(swatches), painting_(painting) {}

    // Chooses the swatch when its colour is new and no drawing button is held;
    // returns whether it did.
    bool choose(std::size_t swatch, toolkit::Held held);
    // The edge point across from a pointer at height y over the swatch.
    toolkit::Point edgePoint(std::size_t swatch, int y) const;
    // Marks the black swatch as chosen, as the window starts.
    void markBlack();

private:
    Swatches swatches_;
    Painting& painting_;
};

} // namespace painting
