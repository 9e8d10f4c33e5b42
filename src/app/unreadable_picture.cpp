// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/unreadable_picture.h"

#include "graphics/error.h"
#include "storage/rescue.h"

namespace app {

std::string unreadablePictureMessage(const std::exception& failure, const std::string& path) {
    std::string folder;
    // rescueFolder may throw; the message then names the folder in general words, so the report is
    // still given.
    try {
        folder = storage::rescueFolder();
    } catch (const std::exception&) {
        folder = "the rescue folder";
    }
    // The reader's failure comes first, then the path and where the file will go.
    return graphics::reportText(graphics::failureText(failure)) + " " + path +
           " is kept as it is; before anything is saved in its place, it will be moved to " +
           folder;
}

} // namespace app
