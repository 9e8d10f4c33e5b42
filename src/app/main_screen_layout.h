#pragma once

#include "painting/colour_palette.h"
#include "painting/line_width_picker.h"
#include "storage/picture_slots.h"
#include "toolkit/bitmap.h"
#include "toolkit/window.h"

#include <array>

// The main window's layout: every control at its place, created in order.
// Positions of the families are computed here from their table rows.
namespace app::layout {

inline constexpr int clientWidth = 731;
inline constexpr int clientHeight = 642;
inline constexpr const char* caption = "Quarvel 1.0";

// The built-in pictures of the picture buttons, decoded once; undo and redo
// also in the greyed look they have while they can do nothing.
struct ButtonPictures {
    toolkit::Bitmap clear;
    toolkit::Bitmap stop;
    toolkit::Bitmap undo;
    toolkit::Bitmap redo;
    toolkit::Bitmap undoGreyed;
    toolkit::Bitmap redoGreyed;
};
ButtonPictures decodeButtonPictures();

// Every control of the main window, created in the window's order.
struct Controls {
    Controls(toolkit::Window& window, const ButtonPictures& pictures);

    std::array<toolkit::Bevel*, 4> bevels;
    toolkit::Image& painting;
    toolkit::Image& stopButton;
    toolkit::Image& clearButton;
    toolkit::Panel& slotStrip;
    storage::Thumbnails thumbnails;
    toolkit::Image& undoButton;
    toolkit::Image& redoButton;
    toolkit::Panel& leftColours;
    toolkit::Panel& rightColours;
    painting::Swatches swatches;
    toolkit::Panel& widthStrip;
    painting::Previews previews;
};

} // namespace app::layout
