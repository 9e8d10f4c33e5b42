// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "storage/loaded_picture.h"

#include <functional>
#include <string>
#include <string_view>

namespace storage {

// Gives the program folder, ending with '/'. Asked afresh for every file
// operation; the program's own is the folder of its executable.
using FolderSource = std::function<std::string()>;

inline constexpr const char* lastPictureFile = "LastBMP.bmp";
inline constexpr const char* swapFile = "TempBMP.bmp";

std::string pathOf(const FolderSource& folder, std::string_view fileName);

// Whether a file of that name holds a picture to load. A folder of that name, or
// a file of zero length, holds none.
bool holdsPicture(const std::string& path);

// Reads a picture file; throws graphics::Error with the program's messages, naming
// the file.
LoadedPicture readPicture(const std::string& path);

// A picture file's picture shrunk (or enlarged) to size x size, read without
// holding the whole picture where the file's form allows; throws as readPicture.
graphics::Bitmap readThumbnail(const std::string& path, int size);

// Writes the picture to the file, replacing it whole or not at all: the bytes of
// `original` while the picture is the one read from them, else in its own form.
// A file in its place that cannot be read as a picture is first moved to the
// rescue folder (see moveToRescueFolder); when it cannot be moved, nothing is
// written and the failure is thrown. Where the file can only be rewritten in place, the new picture
// is first kept whole in the rescue folder, and that copy removed once the file is on disk.
void savePicture(const graphics::Bitmap& picture, const OriginalFile& original,
                 const std::string& path);

} // namespace storage
