// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/slot_files.h"

#include "graphics/error.h"
#include "storage/files.h"
#include "storage/rescue.h"

#include <cerrno>
#include <filesystem>

namespace storage {

std::string slotPath(const FolderSource& folder, std::size_t slot) {
    return pathOf(folder, slotFiles[slot]);
}

std::optional<graphics::Bitmap> readSlotThumbnail(const FolderSource& folder, std::size_t slot,
                                                  int size) {
    const std::string path = slotPath(folder, slot);
    if (!holdsPicture(path))
        return std::nullopt;
    return readThumbnail(path, size);
}

namespace {

// The swap where the folder can exchange two names at once: the painting is saved as
// LastBMP.bmp (the state of a close), then one atomic exchange gives each picture the
// other's file, or, into an empty slot, one rename parks it and leaves no LastBMP.bmp
// (a white painting). A kill at any moment leaves the state before the swap or after.
bool swapByRenaming(const std::string& last, const std::string& path, bool slotFilled,
                    const graphics::Bitmap& painting, const OriginalFile& original) {
    // Only plain files change names: a link is written through, never moved.
    const auto plainOrAbsent = [](const std::string& file) {
        const auto type = std::filesystem::symlink_status(file).type();
        return type == std::filesystem::file_type::not_found ||
               type == std::filesystem::file_type::regular;
    };
    if (!plainOrAbsent(last) || !plainOrAbsent(path))
        return false;
    savePicture(painting, original, last);
    return slotFilled ? files::exchange(last, path) : files::replace(last, path);
}

} // namespace

std::optional<LoadedPicture> swapSlot(const FolderSource& folder, std::size_t slot,
                                      const graphics::Bitmap& painting,
                                      const OriginalFile& original,
                                      const BeforeWriting& beforeWriting) {
    const std::string path = slotPath(folder, slot);
    const std::string last = pathOf(folder, lastPictureFile);
    // Read before anything is written. A slot file that cannot be read stops the
    // swap: the file stays as it is, and so does the painting.
    std::optional<LoadedPicture> fromSlot;
    if (holdsPicture(path))
        fromSlot = readPicture(path);
    const bool slotFilled = fromSlot.has_value();
    if (beforeWriting)
        beforeWriting(slotFilled ? &fromSlot->picture : nullptr);
    if (swapByRenaming(last, path, slotFilled, painting, original))
        return fromSlot;
    // Elsewhere, each step replaces one file whole and every picture stays in a
    // file: the painting parked beside the slot, the slot's picture saved as the
    // painting, then the parked painting renamed into the slot.
    if (!fromSlot) {
        savePicture(painting, original, path);
        return std::nullopt;
    }
    const std::string parked = pathOf(folder, swapFile);
    savePicture(painting, original, parked);
    savePicture(fromSlot->picture, fromSlot->original, last);
    if (!files::replace(parked, path))
        throw graphics::Error(graphics::Message::cannotCreateFile, path, errno);
    return fromSlot;
}

} // namespace storage
