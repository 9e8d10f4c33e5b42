// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "storage/loaded_picture.h"

#include <cstdint>
#include <ctime>
#include <span>
#include <string>

namespace storage {

// The rescue folder: "rescued/" in the user's data folder, private to the user. What
// it holds is named after the file it stands for and the moment, local time:
// "LastBMP-YYYYMMDD-HHMMSS.bmp". A file of the same second already there is kept;
// the new one gets "-2", "-3", ... before the extension.

// The last resort when the painting cannot be saved where it belongs: a copy named
// after LastBMP.bmp, what savePicture would write, in the rescue folder, else in the
// home folder, else in the system's temporary folder ($TMPDIR, else /tmp), private
// to the user. Returns the full path of the copy; throws the rescue folder's
// graphics::Error when it can be written nowhere.
std::string keepRescueCopy(const graphics::Bitmap& picture, const OriginalFile& original);

// The same with the data folder (ending with '/') and the moment given.
std::string keepRescueCopy(const graphics::Bitmap& picture, const OriginalFile& original,
                           const std::string& dataFolder, std::time_t when);

// Where the rescue copies are kept: "rescued/" in the data folder (ending with '/');
// only named, not made.
std::string rescueFolder(const std::string& dataFolder);
// The same in the user's data folder; throws graphics::Error when the system
// names none.
std::string rescueFolder();

// A whole copy of the bytes about to be written over the file `path` in place, named
// after it; the caller removes it once the file is on disk. Returns its full path;
// throws graphics::Error when it cannot be written.
std::string keepWholeCopy(std::span<const std::uint8_t> bytes, const std::string& path);

// Moves the file `path` into the rescue folder, named after it, and returns its new
// full path: by a rename, else (another file system) by a copy flushed to disk before
// the file is removed. Throws graphics::Error, leaving the file where it was, when
// it can be neither.
std::string moveToRescueFolder(const std::string& path);
std::string moveToRescueFolder(const std::string& path, const std::string& dataFolder,
                               std::time_t when);

} // namespace storage
