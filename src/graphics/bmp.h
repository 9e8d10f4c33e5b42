// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The Windows BMP reader and writer: pure functions over bytes.
//
// What the reader accepts:
//   - a file that starts with "BM";
//   - a 12-byte core header (16-bit width and height, 3-byte colour entries) or an
//     info header of 40 bytes or more (40, 52, 56, 64, 108 = V4, 124 = V5, ...);
//   - 1 plane; 1, 4, 8, 16, 24 or 32 bits per pixel;
//   - compression 0 (uncompressed, any depth), 1 (RLE8, 8 bits), 2 (RLE4, 4 bits),
//     3 (BI_BITFIELDS, 16 and 32 bits; with a 40-byte header the three masks follow
//     the header, with 52 bytes and more they are inside it; an alpha mask is ignored);
//   - rows bottom-up (positive height) or top-down (negative height, not with RLE).
//
// Messages (graphics::Error):
//   bitmapNotValid   no "BM"; planes other than 1; an unsupported header size, bit
//                    depth or compression; a picture that cannot be built (width or
//                    height 0, negative width, top-down RLE)
//   streamReadError  the data ends inside the 14-byte file header, the info header, the
//                    colour masks or the colour table
//   outOfResources   more than Bitmap::pixelCap() pixels (checked before any allocation)
//
// Decisions:
//   - Pixel data cut short (uncompressed or RLE): the picture is accepted; the pixels
//     the file does not hold keep raw value 0 (colour-table entry 0, or black).
//   - RLE codes that run past the end of a row are clipped (the pixels beyond the right
//     edge are dropped; the position still advances); a delta or end-of-line that moves
//     past the top row ends the decoding; nothing is ever written outside the picture.
//     Decoding stops at the end-of-bitmap code or at the end of the data, so it takes at
//     most O(input length + picture size) steps.
//   - Colour table: "colours used" entries (0 means 2^bpp for 8 bits or fewer), at most
//     2^bpp kept, and no more than fit between the headers and a plausible pixel offset.
//     For 16, 24 and 32 bits a colour table is skipped, not kept.
//   - The pixel offset (bfOffBits) locates the pixels when it is plausible: not inside
//     the headers, masks or the colour table's start, and not beyond the end of the
//     file. Otherwise the pixels are taken to follow the colour table directly.
//   - RLE files are decoded into an 8-bit (RLE8) or 4-bit (RLE4) indexed picture.
//
// The writer writes no RLE: whoever must give back an RLE file untouched keeps its bytes
// (storage::LoadedPicture does). It writes
//   - a null picture (no pixels): no bytes at all (the platform writes an empty
//     picture as an empty file);
//   - otherwise a 14-byte file header and a 40-byte info header, the colour table for
//     8 bits or fewer (4-byte entries, "colours used" = its number of entries; a picture
//     without a colour table gets 2^bpp black entries), the three masks for a 16 or
//     32-bit picture with masks (compression 3, pixel offset 66), then the rows bottom
//     row first, each padded to 4 bytes.

#include "graphics/bitmap.h"
#include "graphics/bmp_header.h"

#include <cstdint>
#include <span>
#include <vector>

namespace graphics::bmp {

// Reads a whole BMP file. Throws graphics::Error with one of the messages above.
Bitmap read(std::span<const std::uint8_t> bytes);

// A BMP file's picture without its pixels: its form and colours, and where its
// rows lie in the file. For reading a large file's rows straight from the file.
struct Layout {
    Header header;
    std::vector<Rgb> palette;
    // Where the pixel data starts in the file.
    std::uint64_t pixelStart = 0;

    // Throws Error(outOfResources) when `rows` rows of the file's width are
    // more than Bitmap::maxPixels.
    void checkSize(std::int64_t rows) const;
    // A picture of the file's width and form, `rows` rows high, its pixels zero
    // or to be written; its size is checked before anything is allocated.
    Bitmap picture(int rows, Bitmap::Bytes bytes = Bitmap::Bytes::zero) const;
    // The picture row that the file's r-th stored row (uncompressed) is.
    int fileRow(int r) const {
        return header.topDown ? r : static_cast<int>(header.height) - 1 - r;
    }
};

// Reads the headers and colour table from `head`, the first bytes of a file of
// `fileSize` bytes, with read()'s messages and decisions; streamReadError also
// when they go on past `head`.
Layout readLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize);

// Whether the pixels of a BMP file are run-length encoded (RLE4 or RLE8), a form
// write() does not give back. Reads the headers only, with read()'s messages.
bool isRunLengthEncoded(std::span<const std::uint8_t> bytes);

// Writes a picture as a whole BMP file. Throws graphics::Error(Message::bitmapNotValid)
// for a bit depth that BMP cannot hold (anything but 1, 4, 8, 16, 24, 32).
std::vector<std::uint8_t> write(const Bitmap& bitmap);

} // namespace graphics::bmp
