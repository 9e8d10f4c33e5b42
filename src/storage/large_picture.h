// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Large uncompressed BMP files, the form photos come in, read from the file a
// row at a time: the picture straight into place, a thumbnail a band of rows
// at a time, so neither holds the file's bytes beside the pixels.

#include "graphics/bitmap.h"
#include "storage/reading_file.h"

#include <optional>

namespace storage {

// The file's picture, or nothing when the file is not one to read this way
// (small, run-length encoded, or headers the first bytes do not hold): then it
// is read whole, with the reader's messages. Throws graphics::Error
// (outOfResources, streamReadError) without naming the file.
std::optional<graphics::Bitmap> readLargePicture(const files::ReadingFile& file);

// The file's picture shrunk to size x size as graphics::scaledTo shrinks it,
// holding a band of rows at a time; nothing and throws as readLargePicture.
std::optional<graphics::Bitmap> readLargeThumbnail(const files::ReadingFile& file, int size);

} // namespace storage
