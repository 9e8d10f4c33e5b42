// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rle8_encoder.h"

#include <stdexcept>

namespace bench {

namespace {

// Little-endian, low byte first, as BMP fields are stored.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v);
    put16(out, v >> 16);
}

// Overwrites four bytes already written at byte offset `at`, for fields only known once the whole
// file is built.
void patch32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Length of the run of equal pixels starting at x, at most 255.
int runAt(const std::uint8_t* row, int x, int width) {
    int n = 1;
    while (x + n < width && n < 255 && row[x + n] == row[x])
        ++n;
    return n;
}

// Greedy left to right. Worked example: for {5,5,5,7,8,9,4,4} it gives 3,5 for the run. The
// literal scan stops at x = 6, where runAt finds 4,4, so it emits 0,3,7,8,9 plus a pad 0. It then
// gives 2,4 and finally 0,0.
void encodeRow(std::vector<std::uint8_t>& out, const std::uint8_t* row, int width) {
    int x = 0;
    while (x < width) {
        const int run = runAt(row, x, width);
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        // Single pixels up to the next run of two: absolute mode needs three or more.
        int literal = 1;
        while (x + literal < width && literal < 255 && runAt(row, x + literal, width) < 2)
            ++literal;
        // One or two lone pixels are written as encoded runs of length 1 each instead.
        if (literal < 3) {
            for (int i = 0; i < literal; ++i) {
                out.push_back(1);
                out.push_back(row[x + i]);
            }
        } else {
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(literal));
            out.insert(out.end(), row + x, row + x + literal);
            if (literal % 2 == 1)
                out.push_back(0); // absolute runs end on a 16-bit boundary
        }
        x += literal;
    }
    out.push_back(0); // end of line
    out.push_back(0);
}

} // namespace

std::vector<std::uint8_t> encodeRle8File(const graphics::Bitmap& picture) {
    if (picture.bitsPerPixel() != 8)
        throw std::invalid_argument("RLE8 needs an 8-bit picture");
    const std::vector<graphics::Rgb>& table = picture.palette();
    // 54 bytes are the 14-byte file header and the 40-byte info header written below; each palette
    // entry takes 4 bytes (b, g, r, 0).
    const std::uint32_t pixelOffset = 54 + 4 * static_cast<std::uint32_t>(table.size());

    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, 0); // file size, patched below
    put32(out, 0);
    put32(out, pixelOffset);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(picture.width()));
    put32(out, static_cast<std::uint32_t>(picture.height()));
    put16(out, 1);
    put16(out, 8);
    put32(out, 1); // RLE8
    put32(out, 0); // image size, patched below
    put32(out, 2835);
    put32(out, 2835);
    put32(out, static_cast<std::uint32_t>(table.size()));
    put32(out, 0);
    for (const graphics::Rgb& c : table) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    // Rows go bottom row first, as a BMP with positive height is stored.
    for (int y = picture.height() - 1; y >= 0; --y)
        encodeRow(out, picture.row(y), picture.width());
    out.push_back(0); // end of bitmap
    out.push_back(1);
    // Only correct after the end-of-bitmap code is appended, since the patch reads out.size().
    patch32(out, 2, static_cast<std::uint32_t>(out.size()));
    // Byte 34 is the image-size field (14 + 20 bytes in); it gets everything after the palette.
    patch32(out, 34, static_cast<std::uint32_t>(out.size() - pixelOffset));
    return out;
}

} // namespace bench
