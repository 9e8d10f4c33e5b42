// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "painting/area_mapping.h"

#include <algorithm>
#include <cstdint>

namespace painting {

namespace {

// value * numerator / denominator, rounded down also for negative values.
int scaledDown(int value, int numerator, int denominator) {
    const std::int64_t product = std::int64_t{value} * numerator;
    const std::int64_t quotient = product / denominator;
    return static_cast<int>(product % denominator < 0 ? quotient - 1 : quotient);
}

} // namespace

graphics::Point AreaMapping::pixelAt(graphics::Point areaPoint) const {
    return {scaledDown(areaPoint.x, pictureWidth_, areaWidth),
            scaledDown(areaPoint.y, pictureHeight_, areaHeight)};
}

int AreaMapping::penWidth(int chosenWidth) const {
    // The smaller stretch: width / areaWidth against height / areaHeight.
    const bool acrossIsSmaller =
        std::int64_t{pictureWidth_} * areaHeight <= std::int64_t{pictureHeight_} * areaWidth;
    const std::int64_t picture = acrossIsSmaller ? pictureWidth_ : pictureHeight_;
    const std::int64_t area = acrossIsSmaller ? areaWidth : areaHeight;
    const std::int64_t rounded = (2 * chosenWidth * picture + area) / (2 * area);
    return static_cast<int>(std::max<std::int64_t>(rounded, 1));
}

} // namespace painting
