// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "graphics/greyed.h"

namespace graphics {

Bitmap greyed(const Bitmap& picture) {
    if (picture.isNull())
        return {};
    Bitmap out(picture.width(), picture.height(), 32);
    // Pixels are matched to the see-through colour by raw value, so an indexed picture matches by
    // table index rather than by colour.
    const std::uint32_t seeThroughRaw = picture.rawPixel(0, picture.height() - 1);
    const std::uint32_t seeThrough = out.encode(picture.decode(seeThroughRaw));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t raw = picture.rawPixel(x, y);
            if (raw == seeThroughRaw) {
                out.setRawPixel(x, y, seeThrough);
                continue;
            }
            const Rgb c = picture.decode(raw);
            // Luma, then halfway towards white: dark strokes become mid grey.
            const int luma = (299 * c.r + 587 * c.g + 114 * c.b + 500) / 1000;
            // Black (luma 0) becomes 128 and white (luma 255) becomes 255, so every grey lies in
            // [128, 255].
            int grey = 128 + luma / 2;
            std::uint32_t value =
                out.encode({static_cast<std::uint8_t>(grey), static_cast<std::uint8_t>(grey),
                            static_cast<std::uint8_t>(grey)});
            // When a grey encodes to the see-through value, it moves one step away: down to 254
            // from 255, up by one otherwise. For example, with a white bottom-left pixel, a white
            // pixel of another raw value becomes 254 grey.
            if (value == seeThrough) {
                grey += grey < 255 ? 1 : -1;
                value =
                    out.encode({static_cast<std::uint8_t>(grey), static_cast<std::uint8_t>(grey),
                                static_cast<std::uint8_t>(grey)});
            }
            out.setRawPixel(x, y, value);
        }
    return out;
}

} // namespace graphics
