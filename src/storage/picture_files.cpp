#include "storage/picture_files.h"

#include "graphics/error.h"
#include "graphics/picture_scaling.h"
#include "storage/files.h"
#include "storage/large_picture.h"

#include <filesystem>
#include <optional>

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

namespace {

// Runs a read of the file at `path`; a failure that names no file names it.
template <class Read> auto naming(const std::string& path, const Read& read) {
    try {
        return read();
    } catch (const graphics::Error& e) {
        if (!e.path().empty())
            throw;
        throw graphics::Error(e.message(), path);
    }
}

} // namespace

LoadedPicture readPicture(const std::string& path) {
    return naming(path, [&] {
        const files::ReadingFile file(path);
        if (std::optional<graphics::Bitmap> picture = readLargePicture(file))
            return LoadedPicture{std::move(*picture), {}};
        return decodePicture(files::readAll(path));
    });
}

graphics::Bitmap readThumbnail(const std::string& path, int size) {
    return naming(path, [&] {
        const files::ReadingFile file(path);
        if (std::optional<graphics::Bitmap> thumbnail = readLargeThumbnail(file, size))
            return std::move(*thumbnail);
        return graphics::scaledTo(decodePicture(files::readAll(path)).picture, size, size);
    });
}

void savePicture(const graphics::Bitmap& picture, const OriginalFile& original,
                 const std::string& path) {
    storage::files::writeAtomically(path, encodePicture(picture, original));
}

} // namespace storage
