#include "storage/picture_files.h"

#include "toolkit/bmp.h"
#include "toolkit/files.h"

#include <filesystem>

namespace storage {

std::string pathOf(const FolderSource& folder, std::string_view fileName) {
    return folder() + std::string(fileName);
}

bool holdsPicture(const std::string& path) {
    if (!toolkit::files::exists(path))
        return false;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error || size > 0;
}

toolkit::Bitmap readPicture(const std::string& path) {
    const std::vector<std::uint8_t> bytes = toolkit::files::readAll(path);
    return toolkit::bmp::read(bytes);
}

void savePicture(const toolkit::Bitmap& picture, const std::string& path) {
    toolkit::files::writeAtomically(path, toolkit::bmp::write(picture));
}

} // namespace storage
