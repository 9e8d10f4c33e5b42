#pragma once

#include "painting/drawing_board.h"

#include <array>
#include <cstddef>

namespace painting {

enum class Column { Left, Right };

struct SwatchSpec {
    const char* name;
    const char* handler;
    Column column;
    int top;
    toolkit::Colour fill;
    toolkit::Colour highlight; // the fill of the same row in the other column
};

// In the order in which outlines are set: the left column top to bottom, then
// the right column.
inline constexpr std::array<SwatchSpec, 16> swatchTable{{
    {"White", "SelectWhite", Column::Left, 0, toolkit::clWhite, toolkit::clBlack},
    {"Silver", "SelectSilver", Column::Left, 64, toolkit::clSilver, toolkit::clGray},
    {"Red", "SelectRed", Column::Left, 128, toolkit::clRed, toolkit::clMaroon},
    {"Yellow", "SelectYellow", Column::Left, 192, toolkit::clYellow, toolkit::clOlive},
    {"Lime", "SelectLime", Column::Left, 256, toolkit::clLime, toolkit::clGreen},
    {"Aqua", "SelectAqua", Column::Left, 320, toolkit::clAqua, toolkit::clTeal},
    {"Blue", "SelectBlue", Column::Left, 384, toolkit::clBlue, toolkit::clNavy},
    {"Fuchsia", "SelectFuchsia", Column::Left, 448, toolkit::clFuchsia, toolkit::clPurple},
    {"Black", "SelectBlack", Column::Right, 0, toolkit::clBlack, toolkit::clWhite},
    {"Gray", "SelectGray", Column::Right, 64, toolkit::clGray, toolkit::clSilver},
    {"Maroon", "SelectMaroon", Column::Right, 128, toolkit::clMaroon, toolkit::clRed},
    {"Olive", "SelectOlive", Column::Right, 192, toolkit::clOlive, toolkit::clYellow},
    {"Green", "SelectGreen", Column::Right, 256, toolkit::clGreen, toolkit::clLime},
    {"Teal", "SelectTeal", Column::Right, 320, toolkit::clTeal, toolkit::clAqua},
    {"Navy", "SelectNavy", Column::Right, 384, toolkit::clNavy, toolkit::clBlue},
    {"Purple", "SelectPurple", Column::Right, 448, toolkit::clPurple, toolkit::clFuchsia},
}};

inline constexpr int swatchSize = 64;
inline constexpr int swatchOutlineWidth = 2;
inline constexpr std::size_t blackSwatch = 8;

// The sixteen swatches: hovering one makes its fill the drawing colour, and the
// chosen swatch shows its highlight outline.
class ColourPalette {
public:
    ColourPalette(std::array<toolkit::Shape*, 16> swatches, DrawingBoard& board)
        : swatches_(swatches), board_(board) {}

    // Chooses the swatch when its colour is new and neither the left nor the
    // right button is held; returns whether it did.
    bool choose(std::size_t swatch, toolkit::ShiftState shift);
    // The edge point across from a pointer at height y over the swatch.
    toolkit::Point edgePoint(std::size_t swatch, int y) const;
    // Marks the black swatch as chosen, as the window starts.
    void markBlack();

private:
    std::array<toolkit::Shape*, 16> swatches_;
    DrawingBoard& board_;
};

} // namespace painting
