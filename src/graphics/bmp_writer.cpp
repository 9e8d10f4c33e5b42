// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The BMP writer. See bmp.h for the form it writes.

#include "graphics/bmp.h"

#include "graphics/bmp_header.h"
#include "graphics/error.h"

#include <algorithm>
#include <array>
#include <limits>

namespace graphics::bmp {

std::vector<std::uint8_t> write(const Bitmap& bitmap) {
    if (bitmap.isNull())
        return {};

    const int bpp = bitmap.bitsPerPixel();
    if (!supportedDepth(bpp))
        throw Error(Message::bitmapNotValid);

    // At 8 bits a palette of 300 colours is cut to 256 entries; at 16 bits or more no table is
    // written.
    std::size_t entries = 0;
    if (bpp <= 8) {
        const std::size_t full = std::size_t{1} << bpp;
        entries = std::min(bitmap.palette().size(), full);
        if (entries == 0)
            entries = full; // no colour table: write a black one, so it reads back
    }
    Header header;
    header.width = bitmap.width();
    header.height = bitmap.height();
    header.bitsPerPixel = static_cast<unsigned>(bpp);
    header.coloursUsed = static_cast<std::uint32_t>(entries);
    // Masks are kept only at 16 or 32 bits, the depths checkForm accepts bitfields for; other
    // depths are written with compression none.
    if ((bpp == 16 || bpp == 32) && bitmap.masks()) {
        header.compression = compression::bitfields;
        header.masks = bitmap.masks();
    }

    // Example: 8 bits with 256 entries gives 14 + 40 + 1024 = 1078, and 32 bits with masks gives
    // 66.
    const std::uint64_t pixelOffset =
        header.colourTableStart() + header.colourEntrySize() * entries;
    const std::size_t stride = bitmap.stride();
    const int height = bitmap.height();
    const std::uint64_t imageSize = std::uint64_t{stride} * static_cast<std::uint64_t>(height);
    const std::uint64_t fileSize = pixelOffset + imageSize;
    // The file, pixel offset and image sizes each go into a 32-bit header field, so a larger file
    // cannot be described.
    if (fileSize > std::numeric_limits<std::uint32_t>::max())
        throw Error(Message::outOfResources);
    header.fileSize = static_cast<std::uint32_t>(fileSize);
    header.pixelOffset = static_cast<std::uint32_t>(pixelOffset);
    header.imageSize = static_cast<std::uint32_t>(imageSize);

    // Headers, masks and colour table: at most 54 + 12 + 1024 bytes.
    std::array<std::uint8_t, fileHeaderSize + infoHeaderSize + masksSize + 4 * 256> head{};
    // head was value-initialised, so table entries past the palette stay zero, that is black; q
    // starts at byte 54 or 66.
    std::uint8_t* q = head.data() + writeHeader(header, head);
    const std::vector<Rgb>& palette = bitmap.palette();
    for (std::size_t e = 0; e < entries; ++e, q += 4) {
        if (e < palette.size()) {
            q[0] = palette[e].b;
            q[1] = palette[e].g;
            q[2] = palette[e].r;
        }
    }

    // One allocation; rows are appended bottom row first, without zero-filling first.
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(fileSize));
    // pixelOffset is at most 1078 here, within head's 1090 bytes, because masks and a colour table
    // never occur together.
    out.insert(out.end(), head.data(), head.data() + pixelOffset);
    // The header leaves topDown false, so the height is stored positive and the file's first row
    // is the picture's last.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* row = bitmap.row(y);
        out.insert(out.end(), row, row + stride);
    }
    return out;
}

} // namespace graphics::bmp
