#include "storage/stale_temporaries.h"

#include "storage/files.h"
#include "storage/picture_files.h"
#include "storage/slot_files.h"

#include <vector>

namespace storage {

void removeStaleTemporaries(const std::string& programFolder) {
    std::vector<std::string> names{lastPictureFile, swapFile};
    names.insert(names.end(), slotFiles.begin(), slotFiles.end());
    files::removeStaleTemporaries(programFolder, names);
}

} // namespace storage
