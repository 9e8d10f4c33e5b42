// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "graphics/geometry.h"

#include <vector>

namespace bench {

inline constexpr int paintingWidth = 600;
inline constexpr int paintingHeight = 512;

// The dozen freehand strokes of the drawing below, each of 150 pointer moves:
// what a child draws in one go between press and release.
const std::vector<std::vector<graphics::Point>>& childStrokes();

// A child's drawing on the painting's 600 by 512 pixels: a white sheet with a
// dozen freehand strokes of a few colours and widths, so its rows are long runs
// of a few colours. Always the same pixels for the same depth.
// bitsPerPixel is 8 (with a 16-colour table) or 32.
graphics::Bitmap childDrawing(int bitsPerPixel);

} // namespace bench
