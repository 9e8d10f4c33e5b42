// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/picture_files.h"

#include "graphics/error.h"
#include "graphics/picture_scaling.h"
#include "storage/files.h"
#include "storage/large_picture.h"
#include "storage/rescue.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace storage {

namespace {

// A file as it is on disk: a rename, a rewrite or a copy over it shows as another.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    off_t size;
    std::int64_t modified; // ns
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size,
                        st.st_mtim.tv_sec * std::int64_t{1000000000} + st.st_mtim.tv_nsec};
}

// The files, as they are, that this program has read as pictures or written: one of
// them is a picture to save over, and never needs reading again to tell.
class KnownPictures {
public:
    void note(const std::string& path) {
        if (const std::optional<FileIdentity> identity = identityOf(path)) {
            const std::lock_guard lock(mutex_);
            if (std::find(known_.begin(), known_.end(), *identity) == known_.end())
                known_.push_back(*identity);
        }
    }
    bool holds(const std::string& path) {
        const std::optional<FileIdentity> identity = identityOf(path);
        const std::lock_guard lock(mutex_);
        return identity && std::find(known_.begin(), known_.end(), *identity) != known_.end();
    }

private:
    std::mutex mutex_;
    std::vector<FileIdentity> known_;
};

KnownPictures& knownPictures() {
    static KnownPictures known;
    return known;
}

// A file in the way of a save that we cannot read is the child's picture all the
// same, or someone's: it goes to the rescue folder, never under our save.
void moveAsideIfUnreadable(const std::string& path) {
    if (!holdsPicture(path) || knownPictures().holds(path))
        return;
    try {
        readPicture(path);
    } catch (const std::exception&) {
        moveToRescueFolder(path);
    }
}

} // namespace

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
    LoadedPicture loaded = naming(path, [&] {
        const files::ReadingFile file(path);
        if (std::optional<graphics::Bitmap> picture = readLargePicture(file))
            return LoadedPicture{std::move(*picture), {}};
        return decodePicture(files::readAll(path));
    });
    knownPictures().note(path);
    return loaded;
}

graphics::Bitmap readThumbnail(const std::string& path, int size) {
    graphics::Bitmap thumbnail = naming(path, [&] {
        const files::ReadingFile file(path);
        if (std::optional<graphics::Bitmap> shrunk = readLargeThumbnail(file, size))
            return std::move(*shrunk);
        return graphics::scaledTo(decodePicture(files::readAll(path)).picture, size, size);
    });
    knownPictures().note(path);
    return thumbnail;
}

void savePicture(const graphics::Bitmap& picture, const OriginalFile& original,
                 const std::string& path) {
    moveAsideIfUnreadable(path);
    storage::files::writeAtomically(
        path, encodePicture(picture, original),
        [&](std::span<const std::uint8_t> bytes) { return keepWholeCopy(bytes, path); });
    knownPictures().note(path);
}

} // namespace storage
