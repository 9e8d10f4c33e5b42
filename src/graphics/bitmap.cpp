// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "graphics/bitmap.h"

#include "graphics/error.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>

namespace graphics {

namespace {

// The layouts used when a 16-bit or 32-bit picture has no masks of its own; effectiveMasks picks
// 5-5-5 for 16 bits, 8-8-8 for any other depth.
constexpr ChannelMasks masks555{0x7C00, 0x03E0, 0x001F};
constexpr ChannelMasks masks888{0x00FF0000, 0x0000FF00, 0x000000FF};

// Takes the masked field down to bit 0 and stretches it to 0..255 with rounding; a zero mask gives
// 0. A 5-bit field (bits 31) with value 16 gives (16*255+15)/31 = 132, and value 31 gives 255.
std::uint8_t channelFrom(std::uint32_t raw, std::uint32_t mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t bits = mask >> shift;
    const std::uint32_t value = (raw & mask) >> shift;
    // Fields of 8 bits or more keep their top 8 bits: a 10-bit field (1023) is shifted right by 2.
    if (bits >= 255)
        return static_cast<std::uint8_t>(value >> (std::bit_width(bits) - 8));
    return static_cast<std::uint8_t>((value * 255 + bits / 2) / bits);
}

// The inverse of channelFrom, rounding to nearest: 132 into 5 bits gives (132*31+127)/255 = 16,
// and 255 gives 31. The product is 64-bit so wide masks cannot overflow; the final & keeps the
// value inside its field.
std::uint32_t channelTo(std::uint8_t value, std::uint32_t mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t bits = mask >> shift;
    const std::uint64_t scaled = (value * bits + 127) / 255;
    return static_cast<std::uint32_t>(scaled << shift) & mask;
}

} // namespace

// Rounds each row up to whole 32-bit words: width 3 at 24 bits is 72 bits, so 3 words, 12 bytes;
// width 5 at 1 bit still takes 4 bytes.
std::size_t Bitmap::strideFor(int width, int bitsPerPixel) {
    const std::uint64_t bitsPerRow = static_cast<std::uint64_t>(width) * bitsPerPixel;
    return static_cast<std::size_t>((bitsPerRow + 31) / 32 * 4);
}

namespace {
// Relaxed order suffices: the cap is one value read alone, with no other memory published
// alongside it.
std::atomic<std::int64_t> currentPixelCap{Bitmap::maxPixels};
} // namespace

std::int64_t Bitmap::pixelCap() {
    return currentPixelCap.load(std::memory_order_relaxed);
}

void Bitmap::setPixelCap(std::int64_t pixels) {
    currentPixelCap.store(pixels, std::memory_order_relaxed);
}

Bitmap::Bitmap(int width, int height, int bitsPerPixel, Bytes bytes)
    : width_(width), height_(height), bitsPerPixel_(bitsPerPixel),
      data_(detail::PixelAllocator<std::uint8_t>(bytes == Bytes::zero)) {
    // The product is taken in 64 bits so a huge width times height cannot wrap below the cap; the
    // check runs before anything is allocated.
    if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > pixelCap())
        throw Error(Message::outOfResources);
    stride_ = strideFor(width, bitsPerPixel);
    try {
        data_.resize(stride_ * static_cast<std::size_t>(height)); // see PixelAllocator
    } catch (const std::bad_alloc&) {
        // An allocation failure is reported as the same message as a size beyond the cap.
        throw Error(Message::outOfResources);
    }
}

Bitmap Bitmap::filled(int width, int height, Rgb colour) {
    Bitmap bitmap(width, height, 32, Bytes::toBeWritten); // 32-bit rows have no padding
    // The colour is encoded once and every row is filled with the same raw word.
    const std::uint32_t raw = bitmap.encode(colour);
    for (int y = 0; y < height; ++y)
        bitmap.fillSpan(y, 0, width, raw);
    return bitmap;
}

std::uint64_t Bitmap::newRevision() {
    // Unique among all pictures, whichever thread makes or changes them: each
    // thread hands out numbers from a block of its own, so that the change
    // marked at every line drawn costs no atomic operation.
    constexpr std::uint64_t blockSize = std::uint64_t{1} << 20;
    static std::atomic<std::uint64_t> nextBlock{1};
    thread_local std::uint64_t next = 0, blockEnd = 0;
    // A thread's first call finds both at 0 and takes a block; the first block handed out runs
    // from 1 to 1048576.
    if (next == blockEnd) {
        next = nextBlock.fetch_add(blockSize, std::memory_order_relaxed);
        blockEnd = next + blockSize;
    }
    return next++;
}

void Bitmap::markChanged() {
    revision_ = newRevision();
}

void Bitmap::setPalette(std::vector<Rgb> palette) {
    palette_ = std::move(palette);
    // A new table changes what every indexed pixel shows, so the revision moves on.
    markChanged();
}

void Bitmap::setMasks(std::optional<ChannelMasks> masks) {
    masks_ = masks;
    markChanged();
}

ChannelMasks Bitmap::effectiveMasks() const {
    if (masks_)
        return *masks_;
    return bitsPerPixel_ == 16 ? masks555 : masks888;
}

std::uint32_t Bitmap::rawPixel(int x, int y) const {
    const std::uint8_t* p = row(y);
    switch (bitsPerPixel_) {
    case 1:
        // 1-bit pixels sit most significant bit first; 4-bit ones high nibble first; 16-bit words
        // low byte first.
        return (p[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4:
        return (p[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0Fu;
    case 8:
        return p[x];
    case 16:
        return p[2 * x] | (p[2 * x + 1] << 8);
    case 24:
        p += 3 * x;
        // The three stored bytes become one word with the last byte highest, the 0xRRGGBB form
        // that decode and encode use.
        return p[0] | (p[1] << 8) | (p[2] << 16);
    default: {
        std::uint32_t v;
        // Copied rather than cast, so an unaligned row position is read without a misaligned load.
        std::memcpy(&v, p + 4 * x, 4);
        return v;
    }
    }
}

void Bitmap::setRawPixel(int x, int y, std::uint32_t value) {
    fillSpan(y, x, x + 1, value);
}

Rgb Bitmap::decode(std::uint32_t raw) const {
    if (bitsPerPixel_ <= 8)
        return raw < palette_.size() ? palette_[raw] : Rgb{0, 0, 0};
    if (bitsPerPixel_ == 24 || (bitsPerPixel_ == 32 && !masks_))
        return {static_cast<std::uint8_t>(raw >> 16), static_cast<std::uint8_t>(raw >> 8),
                static_cast<std::uint8_t>(raw)};
    // 16-bit and masked 32-bit pixels are unpacked field by field.
    const ChannelMasks m = effectiveMasks();
    return {channelFrom(raw, m.red), channelFrom(raw, m.green), channelFrom(raw, m.blue)};
}

Rgb Bitmap::pixel(int x, int y) const {
    return decode(rawPixel(x, y));
}

std::uint32_t Bitmap::encodeInTableOrMasks(Rgb c) const {
    // Chooses the entry with the least squared RGB distance; on a tie the earlier entry wins
    // (strict <), and an empty table gives 0.
    if (bitsPerPixel_ <= 8) {
        std::uint32_t best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            const int dr = palette_[i].r - c.r, dg = palette_[i].g - c.g, db = palette_[i].b - c.b;
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<std::uint32_t>(i);
            }
        }
        return best;
    }
    const ChannelMasks m = effectiveMasks();
    return channelTo(c.r, m.red) | channelTo(c.g, m.green) | channelTo(c.b, m.blue);
}

void Bitmap::fillSpan(int y, int x0, int x1, std::uint32_t raw) {
    std::uint8_t* p = row(y);
    switch (bitsPerPixel_) {
    case 1:
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
            p[x >> 3] =
                static_cast<std::uint8_t>((raw & 1) ? (p[x >> 3] | bit) : (p[x >> 3] & ~bit));
        }
        break;
    case 4:
        for (int x = x0; x < x1; ++x) {
            std::uint8_t& byte = p[x >> 1];
            byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | (raw & 0x0F))
                           : static_cast<std::uint8_t>((byte & 0x0F) | ((raw & 0x0F) << 4));
        }
        break;
    case 8:
        // Whole bytes can be set at once; the other depths write pixel by pixel, keeping the
        // neighbouring bits of shared bytes.
        std::memset(p + x0, static_cast<int>(raw & 0xFF), static_cast<std::size_t>(x1 - x0));
        break;
    case 16:
        for (int x = x0; x < x1; ++x) {
            p[2 * x] = static_cast<std::uint8_t>(raw);
            p[2 * x + 1] = static_cast<std::uint8_t>(raw >> 8);
        }
        break;
    case 24:
        for (int x = x0; x < x1; ++x) {
            p[3 * x] = static_cast<std::uint8_t>(raw);
            p[3 * x + 1] = static_cast<std::uint8_t>(raw >> 8);
            p[3 * x + 2] = static_cast<std::uint8_t>(raw >> 16);
        }
        break;
    default:
        for (int x = x0; x < x1; ++x)
            std::memcpy(p + 4 * x, &raw, 4);
    }
}

// Compares decoded colours, so a 24-bit and a 32-bit copy of one picture count as the same.
bool samePixels(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

Bitmap trueColour(const Bitmap& picture) {
    Bitmap plain(picture.width(), picture.height(), 32);
    // An indexed picture's colours are packed once per colour-table index.
    const int bpp = picture.bitsPerPixel();
    std::vector<std::uint32_t> packed;
    // The table holds every index the depth can store (256 for 8 bits), so packed[raw] is always
    // in range; indices past the colour table pack as black.
    if (bpp == 1 || bpp == 4 || bpp == 8)
        for (std::uint32_t index = 0; index < (1u << bpp); ++index)
            packed.push_back(plain.encode(picture.decode(index)));
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* out = plain.row(y);
        for (int x = 0; x < picture.width(); ++x, out += 4) {
            const std::uint32_t raw = picture.rawPixel(x, y);
            // Deeper pictures are converted pixel by pixel, with no table.
            const std::uint32_t value =
                packed.empty() ? plain.encode(picture.decode(raw)) : packed[raw];
            std::memcpy(out, &value, 4);
        }
    }
    return plain;
}

} // namespace graphics
