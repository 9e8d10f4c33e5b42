#pragma once

#include "graphics/bitmap.h"
#include "storage/loaded_picture.h"

#include <ctime>
#include <string>

namespace storage {

// The last resort when the painting cannot be saved where it belongs: a copy in the
// user's data folder, "rescued/LastBMP-YYYYMMDD-HHMMSS.bmp" (local time), in folders
// private to the user. A copy of the same second already there is kept; the new one
// gets "-2", "-3", ... before ".bmp". The copy is what savePicture would write.
// Returns the full path of the copy; throws graphics::Error when it cannot be written.
std::string keepRescueCopy(const graphics::Bitmap& picture, const OriginalFile& original);

// The same with the data folder (ending with '/') and the moment given.
std::string keepRescueCopy(const graphics::Bitmap& picture, const OriginalFile& original,
                           const std::string& dataFolder, std::time_t when);

// Where the rescue copies are kept: "rescued/" in the data folder (ending with '/').
std::string rescueFolder(const std::string& dataFolder);
// The same in the user's data folder; throws graphics::Error when the system
// names none.
std::string rescueFolder();

} // namespace storage
