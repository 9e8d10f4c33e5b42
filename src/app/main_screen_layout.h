// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/colour_palette.h"
#include "app/line_width_picker.h"
#include "app/picture_slots.h"
#include "app/program.h"
#include "graphics/bitmap.h"
#include "ui/window.h"

#include <array>

// The main window's layout: every control at its place, created in order.
// Positions of the families are computed here from their table rows.
namespace app::layout {

inline constexpr int clientWidth = 731;
inline constexpr int clientHeight = 642;
inline constexpr const char* caption = program::nameAndVersion;

// The sample line of each width preview: across the middle half of the preview.
inline constexpr SampleLine previewSample{{previewSize / 4, previewSize / 2},
                                          {previewSize * 3 / 4, previewSize / 2}};

// The built-in pictures of the picture buttons, decoded once; undo and redo
// also in the greyed look they have while they can do nothing.
struct ButtonPictures {
    graphics::Bitmap clear;
    graphics::Bitmap stop;
    graphics::Bitmap undo;
    graphics::Bitmap redo;
    graphics::Bitmap undoGreyed;
    graphics::Bitmap redoGreyed;
    graphics::Bitmap pause;
    graphics::Bitmap paused;
};
ButtonPictures decodeButtonPictures();

// Every control of the main window, created in the window's order.
struct Controls {
    Controls(ui::Window& window, const ButtonPictures& pictures);

    std::array<ui::Bevel*, 4> bevels;
    ui::Image& painting;
    ui::Image& stopButton;
    ui::Image& clearButton;
    ui::Panel& slotStrip;
    Thumbnails thumbnails;
    ui::Image& undoButton;
    ui::Image& redoButton;
    ui::Panel& leftColours;
    ui::Panel& rightColours;
    Swatches swatches;
    ui::Panel& widthStrip;
    Previews previews;
    // Shown only while dwelling clicks: in the window's bottom-right corner.
    ui::Image& pauseButton;
};

} // namespace app::layout
