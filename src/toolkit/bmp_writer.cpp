// The BMP writer. See bmp.h for the form it writes.

#include "toolkit/bmp.h"

#include "toolkit/error.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace toolkit::bmp {

namespace {

// Stores the low 16 bits of v, low byte first, as every BMP header field is laid out.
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

} // namespace

// Builds a whole BMP file in memory: a 14-byte file header, a 40-byte info header, optional bit
// masks and colour table, then the rows bottom first.
std::vector<std::uint8_t> write(const Bitmap& bitmap) {
    // A picture still holding the bytes it was read from is given back unchanged.
    if (bitmap.hasEncodedSource())
        return bitmap.encodedSource();
    // A null picture gives an empty vector rather than a file.
    if (bitmap.isNull())
        return {};

    const int bpp = bitmap.bitsPerPixel();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        throw Error(notValid);

    std::size_t entries = 0;
    if (bpp <= 8) {
        const std::size_t full = std::size_t{1} << bpp;
        // Example: an 8-bit picture with 300 palette entries writes 256 of them; one with 16
        // entries writes 16, and the colours-used field says 16.
        entries = std::min(bitmap.palette().size(), full);
        if (entries == 0)
            entries = full; // no colour table: write a black one, so it reads back
    }
    const bool withMasks = (bpp == 16 || bpp == 32) && bitmap.masks().has_value();

    // Example: 8 bits with 256 entries and no masks gives 54 + 1024 = 1078; 32 bits with masks
    // gives 54 + 12 = 66.
    const std::uint64_t pixelOffset = 54 + (withMasks ? 12 : 0) + 4 * std::uint64_t{entries};
    const std::size_t stride = bitmap.stride();
    const int height = bitmap.height();
    const std::uint64_t imageSize = std::uint64_t{stride} * static_cast<std::uint64_t>(height);
    const std::uint64_t fileSize = pixelOffset + imageSize;
    // The file-size field holds only 32 bits, so a larger picture is refused.
    if (fileSize > std::numeric_limits<std::uint32_t>::max())
        throw Error(outOfResources);

    // Headers, masks and colour table: at most 54 + 12 + 1024 bytes.
    std::array<std::uint8_t, 54 + 12 + 4 * 256> head{};
    std::uint8_t* h = head.data();
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, static_cast<std::uint32_t>(fileSize));
    put32(h + 10, static_cast<std::uint32_t>(pixelOffset));
    put32(h + 14, 40);
    put32(h + 18, static_cast<std::uint32_t>(bitmap.width()));
    // A positive height tells a reader the rows are stored bottom first, as the loop below writes
    // them.
    put32(h + 22, static_cast<std::uint32_t>(height));
    put16(h + 26, 1);
    put16(h + 28, static_cast<std::uint32_t>(bpp));
    // Compression 3 (bit fields) when masks follow the header, else 0 (uncompressed).
    put32(h + 30, withMasks ? 3 : 0);
    put32(h + 34, static_cast<std::uint32_t>(imageSize));
    put32(h + 46, static_cast<std::uint32_t>(bpp <= 8 ? entries : 0));
    std::uint8_t* q = h + 54;
    if (withMasks) {
        const ChannelMasks& m = *bitmap.masks();
        put32(q, m.red);
        put32(q + 4, m.green);
        put32(q + 8, m.blue);
        q += 12;
    }
    const std::vector<Rgb>& palette = bitmap.palette();
    // Entries past the palette's end are left as the zeros head was initialised with, giving
    // black.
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
    // pixelOffset is at most 54 + 12 + 1024, the size of head, so this never reads past it.
    out.insert(out.end(), head.data(), head.data() + pixelOffset);
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* row = bitmap.row(y);
        // Rows are padded to the same stride in the file as in memory, so each is copied whole.
        out.insert(out.end(), row, row + stride);
    }
    return out;
}

} // namespace toolkit::bmp
