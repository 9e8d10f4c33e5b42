// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "storage/picture_files.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace storage {

// The files of the five picture slots, in the program folder.
inline constexpr std::array<const char*, 5> slotFiles{
    "BMP1.bmp", "BMP2.bmp", "BMP3.bmp", "BMP4.bmp", "BMP5.bmp",
};

std::string slotPath(const FolderSource& folder, std::size_t slot);

// The slot's picture shrunk to size x size, or nothing for an empty slot.
std::optional<graphics::Bitmap> readSlotThumbnail(const FolderSource& folder, std::size_t slot,
                                                  int size);

// Parks `painting` (read from `original`, see savePicture) in the slot and gives
// back what the slot held, or nothing when it was empty. Afterwards LastBMP.bmp
// holds the slot's former picture (or is gone when the slot was empty), as a close
// would leave it. Every picture is in a file at every moment: the slot's picture
// is read before anything is written, and each step replaces one file whole or
// exchanges two names at once. A slot file that cannot be read is moved to the
// rescue folder (see moveToRescueFolder) and the slot counts as empty. A failure
// leaves both pictures in existence. `beforeWriting`, when given, is told the
// slot's picture (nullptr for an empty slot) once it is read and before any
// file is written.
using BeforeWriting = std::function<void(const graphics::Bitmap* slotPicture)>;
std::optional<LoadedPicture> swapSlot(const FolderSource& folder, std::size_t slot,
                                      const graphics::Bitmap& painting,
                                      const OriginalFile& original,
                                      const BeforeWriting& beforeWriting = {});

} // namespace storage
