#pragma once

#include "app/picture_slots.h"

#include <array>
#include <cstddef>

namespace app {

// What a picture button does when it is pressed and released.
enum class ButtonAction : std::uint8_t { ClearPainting, SwapSlot, Exit, Undo, Redo };

struct PictureButtonRow {
    const char* name;
    ButtonAction action;
    std::size_t slot = 0; // for SwapSlot
};

namespace detail {
constexpr auto makePictureButtonTable() {
    std::array<PictureButtonRow, slotTable.size() + 4> table{};
    std::size_t row = 0;
    table[row++] = {"Clear", ButtonAction::ClearPainting};
    for (std::size_t slot = 0; slot < slotTable.size(); ++slot)
        table[row++] = {slotTable[slot].thumbnail, ButtonAction::SwapSlot, slot};
    table[row++] = {"Stop", ButtonAction::Exit};
    table[row++] = {"Undo", ButtonAction::Undo};
    table[row++] = {"Redo", ButtonAction::Redo};
    return table;
}
} // namespace detail

// The pictures that act when pressed and released: the clear picture, the
// slot thumbnails, the stop picture and the undo and redo pictures. Each has a
// click flag that remembers its press, in the same order.
inline constexpr auto pictureButtonTable = detail::makePictureButtonTable();

inline constexpr std::size_t clearRow = 0;
inline constexpr std::size_t firstSlotRow = 1;
inline constexpr std::size_t stopRow = firstSlotRow + slotTable.size();
inline constexpr std::size_t undoRow = stopRow + 1;
inline constexpr std::size_t redoRow = stopRow + 2;

// The click flags. All start clear.
using ClickFlags = std::array<bool, pictureButtonTable.size()>;

} // namespace app
