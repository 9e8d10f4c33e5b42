#include "storage/stale_temporaries.h"

#include "storage/picture_files.h"
#include "storage/picture_slots.h"
#include "toolkit/files.h"

#include <vector>

namespace storage {

void removeStaleTemporaries(const std::string& programFolder) {
    std::vector<std::string> names{lastPictureFile, swapFile};
    for (const SlotRow& slot : slotTable)
        names.emplace_back(slot.file);
    toolkit::files::removeStaleTemporaries(programFolder, names);
}

} // namespace storage
