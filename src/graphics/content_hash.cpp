// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "graphics/content_hash.h"

#include <cstring>

namespace graphics {

namespace {

constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15ULL;

// Spreads every bit of a word over the whole value (the finaliser of
// SplitMix64).
constexpr std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Hashes bytes in four independent lanes of eight bytes, so that a large
// picture is hashed at about the speed memory delivers it.
class Hasher {
public:
    explicit Hasher(std::uint64_t seed) : lanes_{seed, seed + 1, seed + 2, seed + 3} {}

    void add(std::span<const std::uint8_t> bytes) {
        const std::uint8_t* p = bytes.data();
        std::size_t left = bytes.size();
        length_ += left;
        while (left >= 32) {
            for (std::uint64_t& lane : lanes_) {
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                lane = (lane ^ mix(word)) * multiplier;
                p += 8;
            }
            left -= 32;
        }
        for (; left > 0; --left, ++p)
            lanes_[0] = (lanes_[0] ^ *p) * multiplier + 1;
    }

    void addWord(std::uint64_t word) {
        std::uint8_t bytes[8];
        std::memcpy(bytes, &word, 8);
        add(bytes);
    }

    std::uint64_t value() const {
        std::uint64_t h = mix(length_);
        for (const std::uint64_t lane : lanes_)
            h = mix(h ^ lane) * multiplier;
        return mix(h);
    }

private:
    std::uint64_t lanes_[4];
    std::uint64_t length_ = 0;
};

// Adds the bytes of rows [top, bottom) from byte `first` up to byte `end`,
// the bits of the last byte past the picture's width cleared.
void addRows(Hasher& hasher, const Bitmap& picture, int top, int bottom, std::size_t first,
             std::size_t end) {
    const std::size_t usedBits = static_cast<std::size_t>(picture.width()) *
                                 static_cast<std::size_t>(picture.bitsPerPixel());
    const std::size_t usedBytes = (usedBits + 7) / 8;
    const unsigned spareBits = static_cast<unsigned>(usedBytes * 8 - usedBits);
    const bool cutsLastByte = end == usedBytes && spareBits != 0;
    const std::size_t whole = cutsLastByte ? end - 1 : end;
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* row = picture.row(y);
        hasher.add({row + first, whole - first});
        if (cutsLastByte) {
            // Rows are kept with the leftmost pixel in the highest bits.
            const std::uint8_t last = row[whole] & static_cast<std::uint8_t>(0xFF << spareBits);
            hasher.add({&last, 1});
        }
    }
}

// The byte holding pixel x, and the number of bytes holding pixels [0, x).
std::size_t byteOf(int x, int bitsPerPixel) {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(bitsPerPixel) / 8;
}
std::size_t bytesBefore(int x, int bitsPerPixel) {
    return (static_cast<std::size_t>(x) * static_cast<std::size_t>(bitsPerPixel) + 7) / 8;
}

} // namespace

std::uint64_t hashBytes(std::span<const std::uint8_t> bytes, std::uint64_t seed) {
    Hasher hasher(seed);
    hasher.add(bytes);
    return hasher.value();
}

std::uint64_t pictureHash(const Bitmap& picture) {
    Hasher hasher(0);
    hasher.addWord(static_cast<std::uint64_t>(picture.width()) << 32 |
                   static_cast<std::uint32_t>(picture.height()));
    hasher.addWord(static_cast<std::uint64_t>(picture.bitsPerPixel()));
    for (const Rgb& colour : picture.palette())
        hasher.addWord(std::uint64_t{colour.r} << 16 | std::uint64_t{colour.g} << 8 | colour.b);
    if (const auto& masks = picture.masks())
        for (const std::uint32_t mask : {masks->red, masks->green, masks->blue})
            hasher.addWord(std::uint64_t{1} << 32 | mask);
    if (!picture.isNull())
        addRows(hasher, picture, 0, picture.height(), 0,
                bytesBefore(picture.width(), picture.bitsPerPixel()));
    return hasher.value();
}

std::uint64_t areaHash(const Bitmap& picture, const Rect& area) {
    const Rect clipped = area.intersected({0, 0, picture.width(), picture.height()});
    Hasher hasher(1);
    hasher.addWord(static_cast<std::uint64_t>(clipped.left) << 32 |
                   static_cast<std::uint32_t>(clipped.top));
    hasher.addWord(static_cast<std::uint64_t>(clipped.right) << 32 |
                   static_cast<std::uint32_t>(clipped.bottom));
    if (!clipped.empty()) {
        const int bpp = picture.bitsPerPixel();
        addRows(hasher, picture, clipped.top, clipped.bottom, byteOf(clipped.left, bpp),
                bytesBefore(clipped.right, bpp));
    }
    return hasher.value();
}

} // namespace graphics
