#include "storage/picture_files.h"

#include "graphics/bmp.h"
#include "storage/files.h"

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

graphics::Bitmap readPicture(const std::string& path) {
    const std::vector<std::uint8_t> bytes = storage::files::readAll(path);
    return graphics::bmp::read(bytes);
}

void savePicture(const graphics::Bitmap& picture, const std::string& path) {
    storage::files::writeAtomically(path, graphics::bmp::write(picture));
}

} // namespace storage
