// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The BMP headers. See bmp_header.h.
//
// Safety: every read is checked against the input's size first, and every sum is taken
// in 64 bits from fields of at most 32 bits.

#include "graphics/bmp_header.h"

#include "graphics/error.h"

#include <algorithm>

namespace graphics::bmp {

namespace {

// Byte positions of the fields, counted from the start of the file.
namespace at {
// Offsets 2 and 10 lie inside the 14-byte file header, so readHeader can read both after its first
// size check; offset 14 needs 18 bytes, which it checks separately.
constexpr std::size_t fileSize = 2;
constexpr std::size_t pixelOffset = 10;
constexpr std::size_t headerSize = 14;
// The core header: 16-bit fields.
constexpr std::size_t coreWidth = 18;
// The core fields end at byte 26, which is 14 + 12, and the info fields end at byte 50, inside 14
// + 40, so the headerSize check in readHeader covers every field read.
constexpr std::size_t coreHeight = 20;
constexpr std::size_t corePlanes = 22;
constexpr std::size_t coreBitsPerPixel = 24;
// The info header.
constexpr std::size_t width = 18;
constexpr std::size_t height = 22;
constexpr std::size_t planes = 26;
constexpr std::size_t bitsPerPixel = 28;
constexpr std::size_t compression = 30;
constexpr std::size_t imageSize = 34;
constexpr std::size_t coloursUsed = 46;
// Red, green and blue masks inside a header of 52 bytes or more; with a shorter one
// they follow the header.
constexpr std::size_t masksInside = fileHeaderSize + infoHeaderSize;
} // namespace at

// Little-endian: the bytes 0x34 0x12 give 0x1234.
std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

// The bits are reinterpreted in two's complement, so a stored height of 0xFFFFFF9C reads as -100,
// a top-down picture of 100 rows.
std::int32_t i32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(u32(p));
}

void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

[[noreturn]] void fail(Message message) {
    throw Error(message);
}

// True only for bitfields with a header of 40 to 51 bytes; there the masks come after the header
// and push the colour table 12 bytes further, while a header of 52 bytes or more holds them
// itself.
bool masksFollowHeader(const Header& h) {
    return h.compression == compression::bitfields && h.headerSize < infoHeaderSize + masksSize;
}

// The depth, compression and size rules: bitmapNotValid otherwise.
void checkForm(const Header& h, std::int64_t storedHeight) {
    // Planes must be exactly 1 and the depth one that supportedDepth accepts; each compression
    // then narrows the depth, so RLE8 needs 8 bits and bitfields needs 16 or 32.
    if (h.planes != 1 || !supportedDepth(static_cast<int>(h.bitsPerPixel)))
        fail(Message::bitmapNotValid);
    switch (h.compression) {
    case compression::none:
        break;
    case compression::rle8:
        if (h.bitsPerPixel != 8)
            fail(Message::bitmapNotValid);
        break;
    case compression::rle4:
        if (h.bitsPerPixel != 4)
            fail(Message::bitmapNotValid);
        break;
    case compression::bitfields:
        if (h.bitsPerPixel != 16 && h.bitsPerPixel != 32)
            fail(Message::bitmapNotValid);
        break;
    default:
        fail(Message::bitmapNotValid);
    }
    // A zero or negative width is rejected, and a zero height is too; a negative (top-down) height
    // is allowed only without RLE. A core header's fields are unsigned 16-bit, so for it only zero
    // can fail here.
    if (h.width <= 0 || storedHeight == 0 || (storedHeight < 0 && h.rle()))
        fail(Message::bitmapNotValid);
}

} // namespace

bool supportedDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

std::uint64_t Header::colourTableStart() const {
    // Example: a 40-byte header with bitfields gives 14 + 40 + 12 = 66, a 12-byte core header
    // gives 26, and a 108-byte header gives 122 even with bitfields.
    return fileHeaderSize + std::uint64_t{headerSize} + (masksFollowHeader(*this) ? masksSize : 0);
}

Header readHeader(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    const std::uint64_t size = bytes.size();

    // Fewer than 14 bytes is a read error before the signature is looked at, so a short input
    // never yields bitmapNotValid.
    if (size < fileHeaderSize)
        fail(Message::streamReadError);
    if (p[0] != 'B' || p[1] != 'M')
        fail(Message::bitmapNotValid);
    Header h;
    h.fileSize = u32(p + at::fileSize);
    h.pixelOffset = u32(p + at::pixelOffset);

    if (size < at::headerSize + 4)
        fail(Message::streamReadError);
    h.headerSize = u32(p + at::headerSize);
    // Any size other than 12 must be at least 40; larger sizes are accepted, and their extra
    // fields are skipped because every field is read at a fixed offset.
    if (!h.core() && h.headerSize < infoHeaderSize)
        fail(Message::bitmapNotValid);
    if (fileHeaderSize + std::uint64_t{h.headerSize} > size)
        fail(Message::streamReadError);

    std::int64_t storedHeight = 0; // negative: top-down
    if (h.core()) {
        h.width = u16(p + at::coreWidth);
        storedHeight = u16(p + at::coreHeight);
        h.planes = u16(p + at::corePlanes);
        h.bitsPerPixel = u16(p + at::coreBitsPerPixel);
    } else {
        h.width = i32(p + at::width);
        storedHeight = i32(p + at::height);
        h.planes = u16(p + at::planes);
        h.bitsPerPixel = u16(p + at::bitsPerPixel);
        h.compression = u32(p + at::compression);
        h.imageSize = u32(p + at::imageSize);
        h.coloursUsed = u32(p + at::coloursUsed);
    }
    // Checked on the signed stored height, before topDown and height are derived from it, so a
    // negative RLE height is still seen.
    checkForm(h, storedHeight);
    h.topDown = storedHeight < 0;
    h.height = h.topDown ? -storedHeight : storedHeight; // 64 bits: fine also for INT32_MIN

    if (h.compression == compression::bitfields) {
        const std::uint64_t masksAt =
            masksFollowHeader(h) ? fileHeaderSize + std::uint64_t{h.headerSize} : at::masksInside;
        if (masksAt + masksSize > size)
            fail(Message::streamReadError);
        const std::uint8_t* m = p + masksAt;
        h.masks = ChannelMasks{u32(m), u32(m + 4), u32(m + 8)};
    }
    return h;
}

std::size_t writeHeader(const Header& header, std::span<std::uint8_t> out) {
    // 54 bytes without masks and 66 with them; zeroing first leaves every field Header does not
    // name at 0.
    const std::size_t length = fileHeaderSize + infoHeaderSize + (header.masks ? masksSize : 0);
    std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length), std::uint8_t{0});
    std::uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + at::fileSize, header.fileSize);
    put32(p + at::pixelOffset, header.pixelOffset);
    put32(p + at::headerSize, infoHeaderSize);
    // A top-down picture of 100 rows is stored as -100, which put32 writes as 0xFFFFFF9C.
    const std::int64_t storedHeight = header.topDown ? -header.height : header.height;
    put32(p + at::width, static_cast<std::uint32_t>(header.width));
    put32(p + at::height, static_cast<std::uint32_t>(storedHeight));
    put16(p + at::planes, header.planes);
    put16(p + at::bitsPerPixel, header.bitsPerPixel);
    put32(p + at::compression, header.compression);
    put32(p + at::imageSize, header.imageSize);
    put32(p + at::coloursUsed, header.coloursUsed);
    if (header.masks) {
        std::uint8_t* m = p + fileHeaderSize + infoHeaderSize;
        put32(m, header.masks->red);
        put32(m + 4, header.masks->green);
        put32(m + 8, header.masks->blue);
    }
    return length;
}

} // namespace graphics::bmp
