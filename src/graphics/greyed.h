// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"

namespace graphics {

// How a picture button looks when it can do nothing: a 32-bit copy of the
// picture in light greys. The see-through colour (the colour of the
// bottom-left pixel) stays exactly as it was wherever the picture has it, and
// no other pixel turns into it, so the picture stays see-through in the same
// places.
Bitmap greyed(const Bitmap& picture);

} // namespace graphics
