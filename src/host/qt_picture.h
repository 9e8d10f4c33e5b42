// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"

#include <QImage>

namespace host {

// The picture as Qt's true-colour image, with the same colours.
QImage toQImage(const graphics::Bitmap& picture);

// Qt's image as a 32-bit picture, see-through parts laid on white (as a
// colouring page with a see-through background is meant).
graphics::Bitmap fromQImage(const QImage& image);

} // namespace host
