// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers shared by the BMP tests: deterministic pictures, a BMP file builder that can
// make any header form (also wrong ones), and an RLE encoder.

#include "graphics/bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bmptest {

using Bytes = std::vector<std::uint8_t>;
using graphics::Bitmap;
using graphics::ChannelMasks;
using graphics::Rgb;

// The 16-bit layout: 5 bits of red at the top, 6 of green, 5 of blue at the bottom.
inline constexpr ChannelMasks masks565{0xF800, 0x07E0, 0x001F};
// Red in bits 16 to 23, green in 8 to 15, blue in 0 to 7 of the 32-bit word.
inline constexpr ChannelMasks masks888{0x00FF0000, 0x0000FF00, 0x000000FF};
// masks888 with red and blue swapped: red in the lowest byte.
inline constexpr ChannelMasks masksBgr{0x000000FF, 0x0000FF00, 0x00FF0000};

// A colour table of n distinct colours.
inline std::vector<Rgb> makePalette(int n) {
    // Red steps by 37, which is odd, so its values mod 256 are distinct for up to 256 entries.
    // Entry 0 is (5, 255, 17) and entry 1 is (42, 244, 118).
    std::vector<Rgb> palette;
    for (int i = 0; i < n; ++i)
        palette.push_back(Rgb{static_cast<std::uint8_t>(i * 37 + 5),
                              static_cast<std::uint8_t>(255 - i * 11),
                              static_cast<std::uint8_t>(i * 101 + 17)});
    return palette;
}

// A picture with a deterministic pattern of raw values (all indices below paletteSize
// for indexed depths; every bit of the pixel word varies for 16/24/32).
inline Bitmap makePattern(int width, int height, int bpp, int paletteSize = 0,
                          std::optional<ChannelMasks> masks = std::nullopt) {
    // Indexed depths get the palette, and every depth gets the masks, which are nullopt unless the
    // caller passes them.
    Bitmap bitmap(width, height, bpp);
    if (bpp <= 8)
        bitmap.setPalette(makePalette(paletteSize));
    bitmap.setMasks(masks);
    // The seed depends on width, height and depth, so each size and form gets its own pixels but
    // the same ones on every call. For 13x5 at 8 bpp it is 12345 + 91 + 655 + 8 = 13099.
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(width * 7 + height * 131 + bpp);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A linear congruential step that wraps mod 2^32. The shift drops the low bit, which
            // alternates on every step.
            seed = seed * 1103515245u + 12345u;
            std::uint32_t raw = seed >> 1;
            // Indexed values are taken mod paletteSize, so each index has a colour entry. Without
            // a palette, every index is 0.
            if (bpp <= 8)
                raw = paletteSize > 0 ? raw % static_cast<std::uint32_t>(paletteSize) : 0;
            else if (bpp == 16)
                raw &= 0xFFFF;
            else if (bpp == 24)
                raw &= 0xFFFFFF;
            // Long runs of one value too, so RLE encoders get runs to encode.
            if ((y % 3) == 1 && x > 0 && x < width / 2)
                raw = bitmap.rawPixel(x - 1, y);
            bitmap.setRawPixel(x, y, raw);
        }
    return bitmap;
}

// Compares the colours the two pictures show, after palette or mask decoding. It reports at most
// five differing pixels, then the count.
inline void expectSamePixels(const Bitmap& expected, const Bitmap& actual,
                             const std::string& what = "") {
    ASSERT_EQ(expected.width(), actual.width()) << what;
    ASSERT_EQ(expected.height(), actual.height()) << what;
    int mismatches = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const Rgb e = expected.pixel(x, y);
            const Rgb a = actual.pixel(x, y);
            if (!(e == a) && ++mismatches <= 5)
                ADD_FAILURE() << what << " pixel (" << x << ", " << y << "): expected " << int(e.r)
                              << "," << int(e.g) << "," << int(e.b) << " got " << int(a.r) << ","
                              << int(a.g) << "," << int(a.b);
        }
    EXPECT_EQ(mismatches, 0) << what;
}

// Compares stored values. Two indices or mask words that give the same colour still differ here.
inline void expectSameRaw(const Bitmap& expected, const Bitmap& actual,
                          const std::string& what = "") {
    ASSERT_EQ(expected.width(), actual.width()) << what;
    ASSERT_EQ(expected.height(), actual.height()) << what;
    int mismatches = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (expected.rawPixel(x, y) != actual.rawPixel(x, y) && ++mismatches <= 5)
                ADD_FAILURE() << what << " raw pixel (" << x << ", " << y << "): expected "
                              << expected.rawPixel(x, y) << " got " << actual.rawPixel(x, y);
    EXPECT_EQ(mismatches, 0) << what;
}

// Little endian: low byte first.
inline void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// The bytes are promoted to int, so shifting the second byte by 8 cannot overflow.
inline std::uint32_t get16(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
inline std::uint32_t get32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) |
           (std::uint32_t{b[at + 2]} << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// Everything of a BMP file, each field settable, so tests can build any form.
struct FileLayout {
    std::uint32_t headerSize = 40; // 12 for the core header
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: top-down
    std::uint16_t planes = 1;
    std::uint16_t bpp = 24;
    std::uint32_t compression = 0;
    // When unset, buildFile writes the palette's size, or 0 if there is no palette.
    std::optional<std::uint32_t> coloursUsed; // default: palette size (0 for none)
    std::optional<ChannelMasks> masks;        // written for compression 3
    // True puts the masks at file offset 54, inside a header of 52 bytes or more. False puts them
    // as 12 bytes after the header.
    bool masksInHeader = false;               // (headerSize >= 52)
    std::vector<Rgb> palette;
    // Only the stored field changes; the pixels still go at the computed offset, so a file can
    // claim a wrong one.
    std::optional<std::uint32_t> pixelOffset; // default: the real one
    Bytes pixels;                             // the pixel data as stored
};

// The pixels start after the file header, the header, any masks behind it and the colour table. A
// core 8-bit file with 256 entries has 14 + 12 + 768 = 794. The core header holds only 16-bit
// width, height, planes and depth, and no compression or colours-used field.
inline Bytes buildFile(const FileLayout& s) {
    const bool core = s.headerSize == 12;
    const std::size_t masksBehind = (s.masks && !s.masksInHeader) ? 12 : 0;
    const std::size_t entry = core ? 3 : 4;
    const std::size_t offset = 14 + s.headerSize + masksBehind + s.palette.size() * entry;
    // Zero-filled, so reserved fields, the resolutions and the fourth byte of each colour entry
    // stay 0.
    Bytes b(offset + s.pixels.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, s.pixelOffset.value_or(static_cast<std::uint32_t>(offset)));
    put32(b, 14, s.headerSize);
    if (core) {
        put16(b, 18, static_cast<std::uint32_t>(s.width));
        put16(b, 20, static_cast<std::uint32_t>(s.height));
        put16(b, 22, s.planes);
        put16(b, 24, s.bpp);
    } else {
        put32(b, 18, static_cast<std::uint32_t>(s.width));
        put32(b, 22, static_cast<std::uint32_t>(s.height));
        put16(b, 26, s.planes);
        put16(b, 28, s.bpp);
        put32(b, 30, s.compression);
        put32(b, 34, static_cast<std::uint32_t>(s.pixels.size()));
        put32(b, 46, s.coloursUsed.value_or(static_cast<std::uint32_t>(s.palette.size())));
    }
    if (s.masks) {
        // 14 + 40 = 54 when the masks are inside the header; otherwise they start right after it.
        const std::size_t at = 14 + (s.masksInHeader ? 40 : s.headerSize);
        put32(b, at, s.masks->red);
        put32(b, at + 4, s.masks->green);
        put32(b, at + 8, s.masks->blue);
    }
    std::size_t at = 14 + s.headerSize + masksBehind;
    // Entries go blue, green, red. Core entries are 3 bytes, info-header entries 4.
    for (const Rgb& c : s.palette) {
        b[at] = c.b;
        b[at + 1] = c.g;
        b[at + 2] = c.r;
        at += entry;
    }
    std::copy(s.pixels.begin(), s.pixels.end(), b.begin() + static_cast<std::ptrdiff_t>(offset));
    return b;
}

// The rows of a picture as an uncompressed BMP stores them.
inline Bytes storedRows(const Bitmap& bitmap, bool topDown = false) {
    // Copies stride() bytes of each row as the bitmap holds them, padding included, bottom row
    // first unless topDown.
    Bytes out;
    for (int r = 0; r < bitmap.height(); ++r) {
        const int y = topDown ? r : bitmap.height() - 1 - r;
        out.insert(out.end(), bitmap.row(y), bitmap.row(y) + bitmap.stride());
    }
    return out;
}

// A FileLayout holding a picture uncompressed.
inline FileLayout layoutFor(const Bitmap& bitmap, std::uint32_t headerSize = 40,
                            bool topDown = false) {
    FileLayout s;
    s.headerSize = headerSize;
    s.width = bitmap.width();
    // A negative height marks rows stored top row first.
    s.height = topDown ? -bitmap.height() : bitmap.height();
    s.bpp = static_cast<std::uint16_t>(bitmap.bitsPerPixel());
    s.palette = bitmap.palette();
    if (bitmap.masks()) {
        // Masks need compression 3 (bit fields).
        s.compression = 3;
        s.masks = bitmap.masks();
        // Headers of 52 bytes or more hold the masks themselves.
        s.masksInHeader = headerSize >= 52;
    }
    s.pixels = storedRows(bitmap, topDown);
    return s;
}

// Encodes an 8-bit (rle4 false) or 4-bit (rle4 true) picture as RLE8 / RLE4 data:
// encoded runs where values repeat, absolute runs elsewhere, end of line after each row,
// end of bitmap at the end.
inline Bytes encodeRle(const Bitmap& bitmap, bool rle4) {
    // Rows go bottom-up, matching a positive height.
    Bytes out;
    const int w = bitmap.width();
    for (int r = 0; r < bitmap.height(); ++r) {
        const int y = bitmap.height() - 1 - r;
        int x = 0;
        while (x < w) {
            const std::uint32_t v = bitmap.rawPixel(x, y);
            int run = 1;
            // A run never exceeds 255, the most one count byte holds.
            while (x + run < w && run < 255 && bitmap.rawPixel(x + run, y) == v)
                ++run;
            // Three or more equal pixels become an encoded run of (count, value). So do the last
            // one or two pixels of a row, since an absolute run must cover at least 3. For RLE4
            // the value byte repeats the index in both nibbles.
            if (run >= 3 || w - x < 3) {
                out.push_back(static_cast<std::uint8_t>(run));
                out.push_back(static_cast<std::uint8_t>(rle4 ? (v << 4) | v : v));
                x += run;
                continue;
            }
            // Absolute: up to the next run of 3 (at least 3 pixels).
            int n = 0;
            while (x + n < w && n < 255) {
                if (n >= 3 && x + n + 2 < w &&
                    bitmap.rawPixel(x + n, y) == bitmap.rawPixel(x + n + 1, y) &&
                    bitmap.rawPixel(x + n, y) == bitmap.rawPixel(x + n + 2, y))
                    break;
                ++n;
            }
            // 0 followed by a count of 3 or more marks an absolute run of that many pixels.
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(n));
            Bytes literal;
            // RLE4 packs two indices per byte, the first in the high nibble. An odd count leaves
            // the last low nibble 0.
            for (int k = 0; k < n; ++k) {
                const std::uint32_t p = bitmap.rawPixel(x + k, y);
                if (!rle4)
                    literal.push_back(static_cast<std::uint8_t>(p));
                else if (k % 2 == 0)
                    literal.push_back(static_cast<std::uint8_t>(p << 4));
                else
                    literal.back() = static_cast<std::uint8_t>(literal.back() | p);
            }
            // Pads the literal bytes to an even count.
            if (literal.size() % 2)
                literal.push_back(0);
            out.insert(out.end(), literal.begin(), literal.end());
            x += n;
        }
        // 0, 0 ends a row.
        out.push_back(0);
        out.push_back(0);
    }
    // 0, 1 ends the bitmap.
    out.push_back(0);
    out.push_back(1);
    return out;
}

inline Bytes rleFile(const Bitmap& bitmap, bool rle4) {
    // A 40-byte info header with the picture's palette. The image size field becomes the length of
    // the encoded data.
    FileLayout s = layoutFor(bitmap);
    // Compression 1 is RLE8 and 2 is RLE4.
    s.compression = rle4 ? 2 : 1;
    s.pixels = encodeRle(bitmap, rle4);
    return buildFile(s);
}

} // namespace bmptest
