// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/picture_folder.h"

#include "storage/files.h"

namespace storage {

FolderSource pictureFolder() {
    return &storage::files::programFolder;
}

} // namespace storage
