// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "graphics/geometry.h"

#include <cstdint>
#include <span>

namespace graphics {

// A 64-bit fingerprint of bytes: equal bytes give equal values, and a change
// anywhere (a torn or damaged record, another picture) changes it but by
// chance. Not for secrets: it guards against accidents, not against attackers.
std::uint64_t hashBytes(std::span<const std::uint8_t> bytes, std::uint64_t seed = 0);

// The fingerprint of what a picture shows and how it is stored: its size and
// depth, colour table, channel masks and pixels. Row padding and the unused
// bits at a row's end do not count, so two pictures that would be saved with
// the same pixels have the same value.
std::uint64_t pictureHash(const Bitmap& picture);

// The fingerprint of the pixels in `area` (clipped to the picture): of the
// whole bytes holding them, row by row.
std::uint64_t areaHash(const Bitmap& picture, const Rect& area);

} // namespace graphics
