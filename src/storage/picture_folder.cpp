// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/picture_folder.h"

#include "storage/files.h"

namespace storage {

namespace {
// Set by the build: 1 for the Debian package.
constexpr bool packagedBuild = QUARVEL_PACKAGED;
} // namespace

std::string userPictureFolder() {
    std::string folder = storage::files::userDataFolder();
    storage::files::makeFolders(folder, graphics::Message::cannotCreateDataFolder);
    return folder;
}

FolderSource pictureFolder() {
    if (packagedBuild)
        return &userPictureFolder;
    return &storage::files::programFolder;
}

} // namespace storage
