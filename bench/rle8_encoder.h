// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"

#include <cstdint>
#include <vector>

namespace bench {

// The whole BMP file of an 8-bit picture compressed with RLE8: runs of two or
// more equal pixels as encoded runs, anything else in absolute mode, an
// end-of-line code after each row and an end-of-bitmap code at the end.
std::vector<std::uint8_t> encodeRle8File(const graphics::Bitmap& picture);

} // namespace bench
