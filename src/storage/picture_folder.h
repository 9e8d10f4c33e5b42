// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "storage/picture_files.h"

namespace storage {

// Where the child's pictures live. Beside the program, so a copy of the
// program folder takes them along; but the packaged program is installed under
// /usr, which is not the child's to write, and keeps them in the user's data
// folder ($XDG_DATA_HOME/quarvel/), created when first asked for. Each
// executable links one answer: pictures_beside_program.cpp or
// pictures_in_data_folder.cpp.
FolderSource pictureFolder();

// The user's data folder for the pictures, created (private to the user) on
// every ask, so that it comes back if it is removed while the program runs.
std::string userPictureFolder();

} // namespace storage
