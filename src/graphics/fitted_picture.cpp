// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "graphics/fitted_picture.h"

#include "graphics/picture_scaling.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace graphics {

Rect fittedPlace(int width, int height, int areaWidth, int areaHeight) {
    // Whichever side reaches the area's edge first sets the scale; sizes in
    // 64 bits, so no product of two sides overflows.
    const std::int64_t w = width, h = height, aw = areaWidth, ah = areaHeight;
    std::int64_t placedWidth = aw, placedHeight = ah;
    if (w * ah > aw * h)
        placedHeight = std::max<std::int64_t>(1, (h * aw + w / 2) / w);
    else
        placedWidth = std::max<std::int64_t>(1, (w * ah + h / 2) / h);
    const auto left = static_cast<int>((aw - placedWidth) / 2);
    const auto top = static_cast<int>((ah - placedHeight) / 2);
    return {left, top, left + static_cast<int>(placedWidth), top + static_cast<int>(placedHeight)};
}

namespace {

// The picture in the form of `form`, colour by colour; each colour is mapped
// once, as an indexed form looks for its nearest table entry.
Bitmap inFormOf(const Bitmap& plain, const Bitmap& form) {
    Bitmap result(plain.width(), plain.height(), form.bitsPerPixel());
    result.setPalette(form.palette());
    result.setMasks(form.masks());
    std::unordered_map<std::uint32_t, std::uint32_t> mapped;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const std::uint32_t raw = plain.rawPixel(x, y);
            auto found = mapped.find(raw);
            if (found == mapped.end())
                found = mapped.emplace(raw, result.encode(plain.decode(raw))).first;
            result.setRawPixel(x, y, found->second);
        }
    return result;
}

} // namespace

Bitmap fitIntoForm(const Bitmap& source, int areaWidth, int areaHeight, const Bitmap& form) {
    Bitmap plain = Bitmap::filled(areaWidth, areaHeight, colours::white.resolve());
    const Rect area{0, 0, areaWidth, areaHeight};
    drawPicture(plain, area, source,
                {{0, 0, source.width(), source.height()},
                 fittedPlace(source.width(), source.height(), areaWidth, areaHeight)});
    const bool plainForm = form.bitsPerPixel() == 32 && !form.masks();
    return plainForm ? plain : inFormOf(plain, form);
}

} // namespace graphics
