// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The headers at the start of a BMP file: the 14-byte file header, the info header
// (12-byte core form or 40 bytes and more) and the channel masks. This is the one place
// that knows where each field sits in the file, in both directions.

#include "graphics/bitmap.h"

#include <cstdint>
#include <optional>
#include <span>

namespace graphics::bmp {

inline constexpr std::uint32_t fileHeaderSize = 14;
inline constexpr std::uint32_t coreHeaderSize = 12;
inline constexpr std::uint32_t infoHeaderSize = 40;
// The three channel masks: 12 bytes behind a 40-byte header, or inside a longer one.
inline constexpr std::uint32_t masksSize = 12;

namespace compression {
inline constexpr std::uint32_t none = 0;
inline constexpr std::uint32_t rle8 = 1;
inline constexpr std::uint32_t rle4 = 2;
inline constexpr std::uint32_t bitfields = 3;
} // namespace compression

// 1, 4, 8, 16, 24 or 32: the depths BMP holds.
bool supportedDepth(int bitsPerPixel);

struct Header {
    std::uint32_t fileSize = 0; // as written; the reader does not rely on it
    std::uint32_t pixelOffset = 0;
    std::uint32_t headerSize = infoHeaderSize;
    std::int64_t width = 0;
    std::int64_t height = 0; // the number of rows, also for a top-down file
    bool topDown = false;    // stored as a negative height
    unsigned planes = 1;
    unsigned bitsPerPixel = 0;
    std::uint32_t compression = compression::none;
    std::uint32_t imageSize = 0;       // as written; the reader does not rely on it
    std::uint32_t coloursUsed = 0;     // 0 in a core header, which has no such field
    std::optional<ChannelMasks> masks; // with compression bitfields only

    bool core() const { return headerSize == coreHeaderSize; }
    bool rle() const {
        return compression == compression::rle8 || compression == compression::rle4;
    }
    // Where the colour table starts: after the headers and the masks behind them.
    std::uint64_t colourTableStart() const;
    std::uint64_t colourEntrySize() const { return core() ? 3 : 4; }
};

// Reads and checks the headers at the start of a BMP file, with the messages and in the
// order that read() documents in bmp.h: streamReadError where the data ends inside
// them, bitmapNotValid for a form the reader does not accept. The picture
// size is not checked against Bitmap::pixelCap() here.
Header readHeader(std::span<const std::uint8_t> bytes);

// Writes the file header and the 40-byte info header (the only form the writer makes,
// whatever headerSize says), then the masks behind it when there are masks; the fields
// Header does not name are zero. `out` must hold 66 bytes; returns how many bytes were
// written (54 or 66).
std::size_t writeHeader(const Header& header, std::span<std::uint8_t> out);

} // namespace graphics::bmp
