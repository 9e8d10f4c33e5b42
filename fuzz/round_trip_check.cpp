// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// See round_trip_check.h.

#include "round_trip_check.h"

#include "graphics/bitmap.h"
#include "graphics/bmp.h"
#include "graphics/bmp_header.h"
#include "graphics/error.h"
#include "storage/loaded_picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace fuzzcheck {

namespace {

using graphics::Bitmap;

// Thrown inside the check, caught at its end.
struct Mismatch {
    std::string what;
};

[[noreturn]] void mismatch(const std::string& what) {
    throw Mismatch{"round trip mismatch: " + what};
}

// Pictures up to this size are also compared colour by colour, loaded as the program
// loads them, and drawn on.
constexpr std::int64_t maxComparedPixels = 1 << 16;

// Keeps each run fast. A few hundred bytes can claim a picture of up to
// Bitmap::maxPixels (64 Mpixels), and allocating and poisoning that much under
// AddressSanitizer takes a tenth of a second, which would slow the fuzzer down to a
// crawl. Inputs that claim more pixels than this are therefore skipped; sizes up to the
// cap, the "Out of system resources" refusal and long RLE codes on huge pictures are
// covered by the unit tests (tests/unit/bmp_reader_test.cpp).
constexpr std::int64_t maxFuzzedPixels = 1 << 20;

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

// Our own output must always be read back.
Bitmap readWritten(const std::vector<std::uint8_t>& written) {
    try {
        return graphics::bmp::read(written);
    } catch (const graphics::Error& e) {
        mismatch(std::string("the written file is refused: ") + e.what());
    }
}

void checkRoundTrip(std::span<const std::uint8_t> input, const Bitmap& first) {
    if (first.width() <= 0 || first.height() <= 0 || pixelsOf(first) > Bitmap::maxPixels)
        mismatch("impossible size");
    if (first.bitsPerPixel() <= 8 &&
        first.palette().size() > (std::size_t{1} << first.bitsPerPixel()))
        mismatch("colour table larger than the depth");

    const std::vector<std::uint8_t> written = graphics::bmp::write(first);
    const Bitmap second = readWritten(written);
    expectSame(first, second, true);
    if (graphics::bmp::write(second) != written)
        mismatch("writer output is not a fixed point");

    // As the program loads and saves it: an untouched RLE file as its very bytes (its
    // picture in 32 bits), every other file as the writer writes its picture.
    if (pixelsOf(first) > maxComparedPixels)
        return;
    const bool rle = graphics::bmp::isRunLengthEncoded(input);
    const storage::LoadedPicture loaded =
        storage::decodePicture(std::vector<std::uint8_t>(input.begin(), input.end()));
    const std::vector<std::uint8_t> saved = storage::encodePicture(loaded.picture, loaded.original);
    if (rle ? !std::equal(saved.begin(), saved.end(), input.begin(), input.end())
            : saved != written)
        mismatch("an untouched picture is not saved as it was read");
    if (rle && loaded.picture.bitsPerPixel() != 32)
        mismatch("an RLE picture is not loaded as 32 bits");
    expectSame(first, loaded.picture, !rle);

    // Drawn on: saved from its pixels, in its form (RLE: 32 bits).
    Bitmap drawn = loaded.picture;
    drawn.setPixel(0, 0, graphics::Rgb{1, 2, 3});
    drawn.setPixel(drawn.width() - 1, drawn.height() - 1, graphics::Rgb{250, 128, 7});
    drawn.markChanged();
    expectSame(drawn, readWritten(storage::encodePicture(drawn, loaded.original)), true);
}

} // namespace

std::optional<std::string> roundTripFault(std::span<const std::uint8_t> input) {
    Bitmap first;
    try {
        const graphics::bmp::Header header = graphics::bmp::readHeader(input);
        if (header.width * header.height > maxFuzzedPixels)
            return std::nullopt;
        first = graphics::bmp::read(input);
    } catch (const graphics::Error&) {
        return std::nullopt; // a refused file
    }
    try {
        checkRoundTrip(input, first);
    } catch (const Mismatch& m) {
        return m.what;
    }
    return std::nullopt;
}

} // namespace fuzzcheck
