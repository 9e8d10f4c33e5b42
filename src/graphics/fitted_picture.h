// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "graphics/geometry.h"

namespace graphics {

// Where a picture of `width` x `height` lies when fitted into an area of
// `areaWidth` x `areaHeight`: as large as fits keeping its proportions
// (enlarged or shrunk), centred, at least one pixel on each side.
Rect fittedPlace(int width, int height, int areaWidth, int areaHeight);

// A picture of `areaWidth` x `areaHeight` in the pixel form of `form` (depth,
// colour table, channel masks): white, with `source` fitted into it
// (fittedPlace) and its colours mapped to the form's (nearest colour-table entry
// on an indexed form).
Bitmap fitIntoForm(const Bitmap& source, int areaWidth, int areaHeight, const Bitmap& form);

} // namespace graphics
