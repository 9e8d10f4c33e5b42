// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/stale_temporaries.h"

#include "storage/files.h"
#include "storage/picture_files.h"
#include "storage/rescue.h"
#include "storage/slot_files.h"

#include <vector>

namespace storage {

void removeStaleTemporaries(const std::string& programFolder) {
    std::vector<std::string> names{lastPictureFile, swapFile};
    names.insert(names.end(), slotFiles.begin(), slotFiles.end());
    files::removeStaleTemporaries(programFolder, names);
    // A painting parked by a swap that was ended before it reached its slot is no
    // temporary: the next swap would write over it, so it is kept in the rescue folder.
    const std::string parked = programFolder + swapFile;
    if (holdsPicture(parked)) {
        try {
            moveToRescueFolder(parked);
        } catch (const std::exception&) {
            // It stays where it is; the next swap's failure will say why.
        }
    }
}

} // namespace storage
