// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/picture_slots.h"
#include "ui/control.h"

#include <array>
#include <cstddef>
#include <functional>

namespace app {

// The pictures that act when pressed and released, in this order: the clear
// picture, the slot thumbnails, the stop picture, the undo and redo
// pictures and the pause picture. Each has a click flag that remembers its press, in the same
// order.
inline constexpr std::size_t clearRow = 0;
inline constexpr std::size_t firstSlotRow = 1;
inline constexpr std::size_t stopRow = firstSlotRow + slotTable.size();
inline constexpr std::size_t undoRow = stopRow + 1;
inline constexpr std::size_t redoRow = stopRow + 2;
inline constexpr std::size_t pauseRow = redoRow + 1;
inline constexpr std::size_t pictureButtonCount = pauseRow + 1;

struct PictureButton {
    ui::Image* control;
    // What a click does.
    std::function<void()> command;
    // Whether a click would do anything now; a button that cannot act shows
    // no pressed look.
    std::function<bool()> canAct;
};

using PictureButtons = std::array<PictureButton, pictureButtonCount>;

// The click flags. All start clear.
using ClickFlags = std::array<bool, pictureButtonCount>;

} // namespace app
