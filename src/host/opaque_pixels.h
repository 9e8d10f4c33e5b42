// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "graphics/geometry.h"

namespace host {

// Sets the unused fourth byte of the 32-bit pixels in `area` (clipped to the
// picture) to 0xff. Qt takes such pixels as 0xffRRGGBB and copies that byte
// into the window's buffer; a window system that blends by it (Wayland) would
// show pixels left at 0 as see-through.
void makeOpaque(graphics::Bitmap& picture, const graphics::Rect& area);

} // namespace host
