// libFuzzer target for the BMP reader and writer.
//
// Reads the input; when that succeeds, writes the picture and reads it back, and checks
// that the round trip gives the same picture (size, depth, colour table, masks, every
// pixel). An untouched RLE picture must be written back as the input's bytes. Then the
// picture is drawn on (prepareForDrawing + setPixel) and must round-trip again.
// Build and run (from the repository root):
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
//     src/toolkit/bitmap.cpp src/toolkit/colour.cpp src/toolkit/error.cpp \
//     src/toolkit/bmp_*.cpp fuzz/bmp_read_fuzzer.cpp -o /tmp/bmpfuzz
//   mkdir -p /tmp/bmpcorpus && /tmp/bmpfuzz -max_total_time=120 /tmp/bmpcorpus fuzz/seeds
// (libFuzzer adds new inputs to the first folder it is given: a scratch folder keeps
// fuzz/seeds as it is.)

#include "toolkit/bitmap.h"
#include "toolkit/bmp.h"
#include "toolkit/error.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace {

using toolkit::Bitmap;

[[noreturn]] void mismatch(const char* what) {
    std::fprintf(stderr, "round trip mismatch: %s\n", what);
    std::abort();
}

// Pictures up to this size are also compared colour by colour and drawn on.
constexpr std::int64_t maxComparedPixels = 1 << 16;

std::int64_t pixelsOf(const Bitmap& b) {
    return std::int64_t{b.width()} * b.height();
}

void expectSame(const Bitmap& a, const Bitmap& b, bool compareForm) {
    if (a.width() != b.width() || a.height() != b.height())
        mismatch("size");
    if (compareForm) {
        if (a.bitsPerPixel() != b.bitsPerPixel())
            mismatch("bits per pixel");
        if (a.masks() != b.masks())
            mismatch("masks");
        // An empty colour table is written as 2^bpp black entries; any other is kept.
        if (a.bitsPerPixel() <= 8 && !a.palette().empty() && a.palette() != b.palette())
            mismatch("colour table");
        // Same form: the stored rows are the same bytes, padding included.
        for (int y = 0; y < a.height(); ++y)
            if (std::memcmp(a.row(y), b.row(y), a.stride()) != 0)
                mismatch("row bytes");
    }
    if (pixelsOf(a) > maxComparedPixels)
        return;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y)))
                mismatch("pixel colour");
}

// Keeps each run fast. A few hundred bytes can claim a picture of up to
// Bitmap::maxPixels (64 Mpixels), and allocating and poisoning that much under
// AddressSanitizer takes a tenth of a second, which would slow the fuzzer down to a
// crawl. Inputs that claim more pixels than this are therefore skipped; sizes up to the
// cap, the "Out of system resources" refusal and long RLE codes on huge pictures are
// covered by the unit tests (tests/unit/bmp_reader_test.cpp).
constexpr std::int64_t maxFuzzedPixels = 1 << 20;

std::int64_t claimedPixels(std::span<const std::uint8_t> in) {
    if (in.size() < 26)
        return 0;
    const auto u16 = [&](std::size_t at) { return std::int64_t{in[at] | (in[at + 1] << 8)}; };
    const auto i32 = [&](std::size_t at) {
        const std::uint32_t v = static_cast<std::uint32_t>(u16(at) | (u16(at + 2) << 16));
        const std::int64_t s = static_cast<std::int32_t>(v);
        return s < 0 ? -s : s;
    };
    if (u16(14) == 12 && u16(16) == 0)
        return u16(18) * u16(20);
    return i32(18) * i32(22);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    if (claimedPixels(input) > maxFuzzedPixels)
        return 0;
    Bitmap first;
    try {
        first = toolkit::bmp::read(input);
    } catch (const toolkit::Error&) {
        return 0; // a refused file; any other exception escapes and is a finding
    }
    if (first.width() <= 0 || first.height() <= 0 ||
        static_cast<std::int64_t>(first.width()) * first.height() > Bitmap::maxPixels)
        mismatch("impossible size");
    if (first.bitsPerPixel() <= 8 &&
        first.palette().size() > (std::size_t{1} << first.bitsPerPixel()))
        mismatch("colour table larger than the depth");

    const std::vector<std::uint8_t> written = toolkit::bmp::write(first);
    if (first.hasEncodedSource() &&
        !std::equal(written.begin(), written.end(), input.begin(), input.end()))
        mismatch("RLE bytes not kept");
    const Bitmap second = toolkit::bmp::read(written); // must not throw
    expectSame(first, second, true);
    if (toolkit::bmp::write(second) != written)
        mismatch("writer output is not a fixed point");

    // Drawn on: an RLE picture becomes 32 bits, every other keeps its form.
    if (pixelsOf(first) > maxComparedPixels)
        return 0;
    Bitmap drawn = first;
    drawn.prepareForDrawing();
    if (drawn.hasEncodedSource())
        mismatch("encoded source kept after prepareForDrawing");
    expectSame(first, drawn, false);
    drawn.setPixel(0, 0, toolkit::Rgb{1, 2, 3});
    drawn.setPixel(drawn.width() - 1, drawn.height() - 1, toolkit::Rgb{250, 128, 7});
    const Bitmap third = toolkit::bmp::read(toolkit::bmp::write(drawn));
    expectSame(drawn, third, true);
    return 0;
}
