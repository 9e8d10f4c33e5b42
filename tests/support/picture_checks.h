// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"

#include <cstring>

namespace testsupport {

// Whether two pictures are the same to the byte: size, depth, colour table and
// every row's pixels.
inline bool samePicture(const graphics::Bitmap& a, const graphics::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height() ||
        a.bitsPerPixel() != b.bitsPerPixel() || a.palette() != b.palette())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), a.stride()) != 0)
            return false;
    return true;
}

// Colours the tests paint with.
namespace colours {
inline constexpr graphics::Rgb white{255, 255, 255};
inline constexpr graphics::Rgb black{0, 0, 0};
inline constexpr graphics::Rgb red{250, 10, 10};
inline constexpr graphics::Rgb green{0, 160, 0};
inline constexpr graphics::Rgb blue{0, 0, 200};
} // namespace colours

} // namespace testsupport
