// The BMP reader. See bmp.h for what it accepts and the decisions it makes.
//
// Safety: every offset is computed in 64 bits from fields of at most 32 bits, so no
// sum or product below can overflow; every read from the input is checked against its
// size first; the only allocations are the colour table (at most 256 entries), the
// picture (whose size is checked against Bitmap::maxPixels before it is allocated) and,
// for RLE, one copy of the input.

#include "toolkit/bmp.h"

#include "toolkit/error.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace toolkit::bmp {

namespace {

std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

std::int32_t i32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(u32(p));
}

[[noreturn]] void fail(const char* message) {
    throw Error(message);
}

constexpr std::uint32_t biRgb = 0;
constexpr std::uint32_t biRle8 = 1;
constexpr std::uint32_t biRle4 = 2;
constexpr std::uint32_t biBitfields = 3;

bool supportedDepth(unsigned bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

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

Bitmap read(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    const std::uint64_t size = bytes.size();

    // File header (14 bytes).
    if (size < 14)
        fail(streamReadError);
    if (p[0] != 'B' || p[1] != 'M')
        fail(notValid);
    const std::uint32_t pixelOffset = u32(p + 10);

    // Info header.
    if (size < 18)
        fail(streamReadError);
    const std::uint32_t headerSize = u32(p + 14);
    if (headerSize != 12 && headerSize < 40)
        fail(notValid);
    if (14 + std::uint64_t{headerSize} > size)
        fail(streamReadError);

    const bool core = headerSize == 12;
    std::int64_t width = 0;
    std::int64_t height = 0;
    unsigned planes = 0;
    unsigned bpp = 0;
    std::uint32_t compression = biRgb;
    std::uint32_t coloursUsed = 0;
    if (core) {
        width = u16(p + 18);
        height = u16(p + 20);
        planes = u16(p + 22);
        bpp = u16(p + 24);
    } else {
        width = i32(p + 18);
        height = i32(p + 22);
        planes = u16(p + 26);
        bpp = u16(p + 28);
        compression = u32(p + 30);
        coloursUsed = u32(p + 46);
    }

    if (planes != 1 || !supportedDepth(bpp))
        fail(notValid);
    switch (compression) {
    case biRgb:
        break;
    case biRle8:
        if (bpp != 8)
            fail(notValid);
        break;
    case biRle4:
        if (bpp != 4)
            fail(notValid);
        break;
    case biBitfields:
        if (bpp != 16 && bpp != 32)
            fail(notValid);
        break;
    default:
        fail(notValid);
    }
    const bool rle = compression == biRle8 || compression == biRle4;
    const bool topDown = height < 0;
    if (width <= 0 || height == 0 || (topDown && rle))
        fail(notValid);
    if (topDown)
        height = -height; // 64 bits: fine also for INT32_MIN

    // Colour masks: inside a header of 52 bytes or more, else behind the header.
    std::uint64_t position = 14 + std::uint64_t{headerSize};
    std::optional<ChannelMasks> masks;
    if (compression == biBitfields) {
        std::uint64_t at = 14 + 40;
        if (headerSize < 52) {
            at = position;
            position += 12;
        }
        if (at + 12 > size)
            fail(streamReadError);
        masks = ChannelMasks{u32(p + at), u32(p + at + 4), u32(p + at + 8)};
    }

    // Colour table.
    const std::uint64_t tableStart = position;
    const std::uint64_t entrySize = core ? 3 : 4;
    std::uint64_t entries = core ? 0 : coloursUsed;
    if (bpp <= 8) {
        const std::uint64_t full = std::uint64_t{1} << bpp;
        if (entries == 0 || entries > full)
            entries = full;
    }
    const bool offsetPlausible = pixelOffset >= tableStart && pixelOffset <= size;
    if (offsetPlausible)
        entries = std::min(entries, (pixelOffset - tableStart) / entrySize);
    const std::uint64_t tableEnd = tableStart + entries * entrySize;
    if (tableEnd > size)
        fail(streamReadError);
    std::vector<Rgb> palette;
    if (bpp <= 8) {
        palette.reserve(static_cast<std::size_t>(entries)); // at most 256
        for (std::uint64_t e = 0; e < entries; ++e) {
            const std::uint8_t* c = p + tableStart + e * entrySize;
            palette.push_back(Rgb{c[2], c[1], c[0]});
        }
    }
    const std::uint64_t pixelStart = offsetPlausible ? pixelOffset : tableEnd;

    // The picture: its size is checked before anything of that size is allocated.
    if (width * height > Bitmap::maxPixels)
        throw Error(outOfResources);
    Bitmap bitmap(static_cast<int>(width), static_cast<int>(height), static_cast<int>(bpp));
    if (bpp <= 8)
        bitmap.setPalette(std::move(palette));
    bitmap.setMasks(masks);

    const std::span<const std::uint8_t> data = bytes.subspan(static_cast<std::size_t>(pixelStart));
    if (rle) {
        decodeRle(data, bitmap, compression == biRle4);
        bitmap.setEncodedSource(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        return bitmap;
    }

    // Uncompressed rows have the same padded layout in the file and in memory.
    const std::size_t stride = bitmap.stride();
    const int rows = bitmap.height();
    std::size_t at = 0;
    for (int r = 0; r < rows && at < data.size(); ++r, at += stride) {
        const std::size_t count = std::min(stride, data.size() - at);
        std::memcpy(bitmap.row(topDown ? r : rows - 1 - r), data.data() + at, count);
    }
    return bitmap;
}

} // namespace toolkit::bmp
