#pragma once

#include "graphics/bitmap.h"
#include "storage/picture_files.h"

#include <array>
#include <cstddef>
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
// back what the slot held, or nothing when it was empty. A failure leaves both
// pictures where they were: the slot's picture is read before anything is
// replaced, and one atomic rename parks the painting, so the slot file is never
// missing.
std::optional<LoadedPicture> swapSlot(const FolderSource& folder, std::size_t slot,
                                      const graphics::Bitmap& painting,
                                      const OriginalFile& original);

} // namespace storage
