// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The BMP header fields as readHeader() names them, in every header form, and
// writeHeader() read back. The messages for malformed headers are tested through
// bmp::read() in bmp_reader_test.cpp.

#include "bmp_test_support.h"

#include "graphics/bmp_header.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace bmptest;
namespace bmp = graphics::bmp;

// One built file and what readHeader must report for it where that differs from the layout's own
// fields: the height as a row count, the row order, and where the colour table begins.
struct HeaderForm {
    const char* name;
    FileLayout layout;
    // Always positive: a negative layout height means top-down rows, and INT32_MIN gives
    // 2147483648, which needs 64 bits.
    std::int64_t height; // rows
    bool topDown;
    // The 14-byte file header plus the info header, plus 12 when the three masks follow a 40-byte
    // header: 14 + 40 + 12 = 66 for bitfieldsBehind40, and 14 + 124 = 138 for v5Bitfields.
    std::uint64_t colourTableStart;
};

void PrintTo(const HeaderForm& c, std::ostream* os) {
    *os << c.name;
}

FileLayout layout(std::uint32_t headerSize, std::int32_t width, std::int32_t height,
                  std::uint16_t bpp, std::uint32_t compression = 0) {
    FileLayout s;
    s.headerSize = headerSize;
    s.width = width;
    s.height = height;
    s.bpp = bpp;
    s.compression = compression;
    return s;
}

FileLayout withPalette(FileLayout s, int entries) {
    s.palette = makePalette(entries);
    return s;
}

FileLayout withMasks(FileLayout s, ChannelMasks masks) {
    s.masks = masks;
    // A header of 52 bytes or more holds the masks itself; a smaller one has them written after
    // it, as the colour table start of 66 rather than 54 for bitfieldsBehind40 shows.
    s.masksInHeader = s.headerSize >= 52;
    return s;
}

std::vector<HeaderForm> headerForms() {
    return {
        {"core8", withPalette(layout(12, 3, 2, 8), 5), 2, false, 26},
        {"info24", layout(40, 7, 5, 24), 5, false, 54},
        {"info4TopDown", withPalette(layout(40, 7, -5, 4), 16), 5, true, 54},
        {"infoHeightMin", layout(40, 1, INT32_MIN, 24), 2147483648LL, true, 54},
        {"rle8", withPalette(layout(40, 4, 3, 8, 1), 3), 3, false, 54},
        {"bitfieldsBehind40", withMasks(layout(40, 2, 2, 16, 3), masks565), 2, false, 66},
        {"bitfieldsInside52", withMasks(layout(52, 2, 2, 32, 3), masksBgr), 2, false, 66},
        {"v4", layout(108, 2, 2, 24), 2, false, 122},
        {"v5Bitfields", withMasks(layout(124, 2, -2, 32, 3), masks888), 2, true, 138},
    };
}

class BmpHeaderForms : public ::testing::TestWithParam<HeaderForm> {};

TEST_P(BmpHeaderForms, FieldsAreNamedFromTheirPlace) {
    const HeaderForm& c = GetParam();
    const Bytes file = buildFile(c.layout);
    const bmp::Header h = bmp::readHeader(file);
    // A 12-byte core header has no image size or colours used fields, so both read as 0, and its
    // colour entries are 3 bytes instead of 4.
    const bool core = c.layout.headerSize == 12;
    EXPECT_EQ(h.fileSize, file.size());
    EXPECT_EQ(h.pixelOffset, get32(file, 10));
    EXPECT_EQ(h.headerSize, c.layout.headerSize);
    EXPECT_EQ(h.core(), core);
    EXPECT_EQ(h.width, c.layout.width);
    EXPECT_EQ(h.height, c.height);
    EXPECT_EQ(h.topDown, c.topDown);
    EXPECT_EQ(h.planes, 1u);
    EXPECT_EQ(h.bitsPerPixel, c.layout.bpp);
    EXPECT_EQ(h.compression, c.layout.compression);
    EXPECT_EQ(h.rle(), c.layout.compression == 1 || c.layout.compression == 2);
    EXPECT_EQ(h.imageSize, core ? 0 : c.layout.pixels.size());
    EXPECT_EQ(h.coloursUsed, core ? 0 : c.layout.palette.size());
    EXPECT_EQ(h.masks, c.layout.masks);
    EXPECT_EQ(h.colourTableStart(), c.colourTableStart);
    EXPECT_EQ(h.colourEntrySize(), core ? 3u : 4u);
}

INSTANTIATE_TEST_SUITE_P(Forms, BmpHeaderForms, ::testing::ValuesIn(headerForms()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpHeader, WrittenHeaderReadsBackField) {
    for (const std::optional<ChannelMasks> masks : {std::optional<ChannelMasks>{}, {masks565}}) {
        SCOPED_TRACE(masks ? "with masks" : "without masks");
        bmp::Header written;
        written.fileSize = 1000;
        written.pixelOffset = masks ? 66 : 54;
        written.width = 17;
        written.height = 9;
        written.bitsPerPixel = 16;
        written.compression = masks ? 3 : 0;
        // 17 pixels of 16 bits are 34 bytes, padded to a multiple of 4 that gives 36 per row, for
        // 9 rows.
        written.imageSize = 36 * 9;
        written.coloursUsed = 7;
        written.masks = masks;
        // The buffer starts as 0xAB, so any byte writeHeader leaves unwritten would show in the
        // zero checks at the end.
        Bytes bytes(66, 0xAB);
        // The return is the number of bytes written: 14 + 40 for the two headers, and 12 more for
        // the masks.
        ASSERT_EQ(bmp::writeHeader(written, bytes), masks ? 66u : 54u);
        const bmp::Header read = bmp::readHeader(bytes);
        EXPECT_EQ(read.fileSize, 1000u);
        EXPECT_EQ(read.pixelOffset, written.pixelOffset);
        // The written header is the 40-byte form whether or not there are masks; the masks come
        // after it.
        EXPECT_EQ(read.headerSize, 40u);
        EXPECT_EQ(read.width, 17);
        EXPECT_EQ(read.height, 9);
        EXPECT_FALSE(read.topDown);
        EXPECT_EQ(read.bitsPerPixel, 16u);
        EXPECT_EQ(read.compression, written.compression);
        EXPECT_EQ(read.imageSize, 36u * 9);
        EXPECT_EQ(read.coloursUsed, 7u);
        EXPECT_EQ(read.masks, masks);
        EXPECT_EQ(read.colourTableStart(), written.pixelOffset);
        // The fields Header does not name (reserved, resolution, important colours) are 0.
        for (std::size_t at : {6u, 38u, 42u, 50u})
            EXPECT_EQ(get32(bytes, at), 0u) << at;
    }
}

} // namespace
