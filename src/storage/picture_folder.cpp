// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/picture_folder.h"

#include "storage/files.h"

namespace storage {

std::string userPictureFolder() {
    std::string folder = storage::files::userDataFolder();
    storage::files::makeFolders(folder, graphics::Message::cannotCreateDataFolder);
    return folder;
}

} // namespace storage
