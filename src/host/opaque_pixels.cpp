// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/opaque_pixels.h"

#include <algorithm>
#include <cstring>

namespace host {

void makeOpaque(graphics::Bitmap& picture, const graphics::Rect& area) {
    const int left = std::max(area.left, 0);
    const int right = std::min(area.right, picture.width());
    const int top = std::max(area.top, 0);
    const int bottom = std::min(area.bottom, picture.height());
    // Whole pixels at a time, which the compiler turns into wide stores.
    constexpr std::uint32_t opaque = 0xff000000u;
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* row = picture.row(y);
        for (int x = left; x < right; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, row + 4 * x, 4);
            pixel |= opaque;
            std::memcpy(row + 4 * x, &pixel, 4);
        }
    }
}

} // namespace host
