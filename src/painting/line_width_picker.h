#pragma once

#include "painting/drawing_board.h"

#include <array>
#include <cstddef>

namespace painting {

struct PreviewSpec {
    const char* name;
    const char* handler;
    int left; // inside the bottom strip
    int width;
};

inline constexpr std::array<PreviewSpec, 5> previewTable{{
    {"Line1", "SelectLine1", 124, 1},
    {"Line2", "SelectLine2", 196, 2},
    {"Line3", "SelectLine3", 268, 4},
    {"Line4", "SelectLine4", 340, 8},
    {"Line5", "SelectLine5", 412, 16},
}};

inline constexpr int previewSize = 64;

// The five width previews below the painting: each shows a sample line in the
// current colour, and the one of the current width carries a frame.
class LineWidthPicker {
public:
    LineWidthPicker(std::array<toolkit::Image*, 5> previews, DrawingBoard& board)
        : previews_(previews), board_(board) {}

    // Redraws the sample lines and the frames from the drawing colour and the
    // line width.
    void update();
    // Chooses the preview's width when it is new and neither the left nor the
    // right button is held; returns whether it did.
    bool choose(std::size_t preview, toolkit::ShiftState shift);
    // The edge point below a pointer at x over the preview.
    toolkit::Point edgePoint(std::size_t preview, int x) const {
        return board_.bottomEdge(x + previewTable[preview].left);
    }

private:
    std::array<toolkit::Image*, 5> previews_;
    DrawingBoard& board_;
};

} // namespace painting
