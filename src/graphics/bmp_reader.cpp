// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The BMP reader. See bmp.h for what it accepts and the decisions it makes.
//
// Safety: every offset is computed in 64 bits from fields of at most 32 bits, so no
// sum or product below can overflow; every read from the input is checked against its
// size first; the only allocations are the colour table (at most 256 entries), the
// picture (whose size is checked against Bitmap::pixelCap() before it is allocated) and,
// for RLE, one copy of the input.

#include "graphics/bmp.h"

#include "graphics/bmp_header.h"
#include "graphics/error.h"

#include <algorithm>
#include <cstring>

namespace graphics::bmp {

namespace {

// Sets pixel x of a 4-bit row.
void putNibble(std::uint8_t* row, int x, unsigned value) {
    std::uint8_t& byte = row[x >> 1];
    byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | (value & 0x0F))
                   : static_cast<std::uint8_t>((byte & 0x0F) | ((value & 0x0F) << 4));
}

// Decodes RLE8 (rle4 false) or RLE4 (rle4 true) data into an 8 or 4-bit picture.
// Rows are counted from the bottom of the picture, as the file stores them.
// Each step consumes at least two input bytes and writes at most one row's worth of
// pixels (runs are clipped at the right edge), so the loop is bounded by the input.
void decodeRle(std::span<const std::uint8_t> data, Bitmap& bitmap, bool rle4) {
    const int width = bitmap.width();
    const int height = bitmap.height();
    const std::size_t n = data.size();
    std::size_t i = 0;
    int x = 0;   // 0 .. width: a position at width means "past the right edge"
    int row = 0; // from the bottom; decoding ends when it reaches height

    while (row < height && n - i >= 2) {
        const unsigned first = data[i];
        const unsigned second = data[i + 1];
        i += 2;
        std::uint8_t* line = bitmap.row(height - 1 - row);
        if (first > 0) {
            // Encoded run: `first` pixels of one value (RLE4: two alternating values).
            const int end = std::min(x + static_cast<int>(first), width);
            if (!rle4) {
                std::memset(line + x, static_cast<int>(second), static_cast<std::size_t>(end - x));
            } else {
                for (int k = 0; x + k < end; ++k)
                    putNibble(line, x + k, (k & 1) ? (second & 0x0F) : (second >> 4));
            }
            x = end;
        } else if (second == 0) { // end of line
            x = 0;
            ++row;
        } else if (second == 1) { // end of bitmap
            return;
        } else if (second == 2) { // delta: move right and up
            if (n - i < 2)
                return;
            x = std::min(x + static_cast<int>(data[i]), width);
            row += data[i + 1];
            i += 2;
        } else {
            // Absolute mode: `second` literal pixels, padded to a 16-bit boundary.
            const std::size_t count = second;
            const std::size_t bytes = rle4 ? (count + 1) / 2 : count;
            const std::size_t padded = (bytes + 1) & ~std::size_t{1};
            const std::size_t available = std::min(bytes, n - i);
            const std::uint8_t* src = data.data() + i;
            const int end = std::min(x + static_cast<int>(count), width);
            if (!rle4) {
                const int copy = std::min(end - x, static_cast<int>(available));
                if (copy > 0)
                    std::memcpy(line + x, src, static_cast<std::size_t>(copy));
            } else {
                for (int k = 0; x + k < end && static_cast<std::size_t>(k / 2) < available; ++k)
                    putNibble(line, x + k, (k & 1) ? (src[k / 2] & 0x0F) : (src[k / 2] >> 4));
            }
            x = end;
            i += std::min(padded, n - i);
        }
    }
}

} // namespace

Layout readLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    Layout layout;
    const Header& header = layout.header = readHeader(head);
    const std::uint8_t* p = head.data();
    const unsigned bpp = header.bitsPerPixel;
    const std::uint32_t pixelOffset = header.pixelOffset;

    // Colour table.
    const std::uint64_t tableStart = header.colourTableStart();
    const std::uint64_t entrySize = header.colourEntrySize();
    std::uint64_t entries = header.coloursUsed;
    if (bpp <= 8) {
        const std::uint64_t full = std::uint64_t{1} << bpp;
        if (entries == 0 || entries > full)
            entries = full;
    }
    const bool offsetPlausible = pixelOffset >= tableStart && pixelOffset <= fileSize;
    if (offsetPlausible)
        entries = std::min(entries, (pixelOffset - tableStart) / entrySize);
    const std::uint64_t tableEnd = tableStart + entries * entrySize;
    if (tableEnd > head.size())
        throw Error(Message::streamReadError);
    if (bpp <= 8) {
        layout.palette.reserve(static_cast<std::size_t>(entries)); // at most 256
        for (std::uint64_t e = 0; e < entries; ++e) {
            const std::uint8_t* c = p + tableStart + e * entrySize;
            layout.palette.push_back(Rgb{c[2], c[1], c[0]});
        }
    }
    layout.pixelStart = offsetPlausible ? pixelOffset : tableEnd;
    return layout;
}

void Layout::checkSize(std::int64_t rows) const {
    if (header.width * rows > Bitmap::pixelCap())
        throw Error(Message::outOfResources);
}

Bitmap Layout::picture(int rows, Bitmap::Bytes bytes) const {
    checkSize(rows);
    Bitmap bitmap(static_cast<int>(header.width), rows, static_cast<int>(header.bitsPerPixel),
                  bytes);
    if (header.bitsPerPixel <= 8)
        bitmap.setPalette(palette);
    bitmap.setMasks(header.masks);
    return bitmap;
}

Bitmap read(std::span<const std::uint8_t> bytes) {
    const Layout layout = readLayout(bytes, bytes.size());
    const Header& header = layout.header;
    const std::span<const std::uint8_t> data =
        bytes.subspan(static_cast<std::size_t>(layout.pixelStart));
    // A file that holds every row writes every byte of the picture; the rows
    // a short one lacks stay zero.
    layout.checkSize(header.height); // before sizes are multiplied
    const std::size_t pixelBytes =
        Bitmap::strideFor(static_cast<int>(header.width), static_cast<int>(header.bitsPerPixel)) *
        static_cast<std::size_t>(header.height);
    Bitmap bitmap =
        layout.picture(static_cast<int>(header.height), !header.rle() && data.size() >= pixelBytes
                                                            ? Bitmap::Bytes::toBeWritten
                                                            : Bitmap::Bytes::zero);

    if (header.rle()) {
        decodeRle(data, bitmap, header.compression == compression::rle4);
        return bitmap;
    }

    // Uncompressed rows have the same padded layout in the file and in memory.
    const std::size_t stride = bitmap.stride();
    const int rows = bitmap.height();
    std::size_t at = 0;
    for (int r = 0; r < rows && at < data.size(); ++r, at += stride) {
        const std::size_t count = std::min(stride, data.size() - at);
        std::memcpy(bitmap.row(layout.fileRow(r)), data.data() + at, count);
    }
    return bitmap;
}

bool isRunLengthEncoded(std::span<const std::uint8_t> bytes) {
    return readHeader(bytes).rle();
}

} // namespace graphics::bmp
