#include "storage/slot_files.h"

#include "graphics/error.h"
#include "storage/files.h"

#include <cerrno>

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

std::optional<LoadedPicture> swapSlot(const FolderSource& folder, std::size_t slot,
                                      const graphics::Bitmap& painting,
                                      const OriginalFile& original) {
    const std::string path = slotPath(folder, slot);
    if (!holdsPicture(path)) {
        savePicture(painting, original, path);
        return std::nullopt;
    }
    const std::string parked = pathOf(folder, swapFile);
    savePicture(painting, original, parked);
    LoadedPicture fromSlot = readPicture(path);
    if (!files::replace(parked, path))
        throw graphics::Error(graphics::Message::cannotCreateFile, path, errno);
    return fromSlot;
}

} // namespace storage
