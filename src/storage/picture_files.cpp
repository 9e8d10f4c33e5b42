#include "storage/picture_files.h"

#include "graphics/error.h"
#include "storage/files.h"
#include "storage/rescue.h"

#include <filesystem>

namespace storage {

std::string pathOf(const FolderSource& folder, std::string_view fileName) {
    return folder() + std::string(fileName);
}

bool holdsPicture(const std::string& path) {
    if (!storage::files::exists(path))
        return false;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error || size > 0;
}

LoadedPicture readPicture(const std::string& path) {
    std::vector<std::uint8_t> bytes = storage::files::readAll(path);
    try {
        return decodePicture(std::move(bytes));
    } catch (const graphics::Error& e) {
        throw graphics::Error(e.message(), path);
    }
}

void savePicture(const graphics::Bitmap& picture, const OriginalFile& original,
                 const std::string& path) {
    storage::files::writeAtomically(
        path, encodePicture(picture, original),
        [&](std::span<const std::uint8_t> bytes) { return keepWholeCopy(bytes, path); });
}

} // namespace storage
