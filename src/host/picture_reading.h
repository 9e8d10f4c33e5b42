// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"

#include <QIODevice>
#include <QImage>
#include <QString>
#include <cstdint>

namespace host {

// Pictures brought in are refused beyond this many pixels: reading one takes
// four bytes a pixel, however small the file.
inline constexpr std::int64_t maxPicturePixels = 100'000'000;

// Reads a picture in any form Qt's image readers know (PNG, JPEG, BMP, GIF, ...)
// as a 32-bit picture. Its size is read from the file's header first: a picture
// over maxPicturePixels throws graphics::Error(pictureTooLarge, name) before any
// pixel is decoded, a damaged one or one of no known kind
// graphics::Error(pictureNotReadable, name). `name` tells the user which one.
graphics::Bitmap readPicture(QIODevice& device, const QString& name);

// An image already decoded (one this program put on the clipboard), with the
// same limit.
graphics::Bitmap takePicture(const QImage& image, const QString& name);

} // namespace host
