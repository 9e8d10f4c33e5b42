// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/colour.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace graphics {

namespace detail {
// The allocator of a picture's pixel bytes: calloc, so the zero bytes of a new picture
// cost nothing for large pictures (the system hands out zeroed pages, touched only when
// written) and are not written a second time. Value-initialising construction is
// therefore a no-op: Bitmap only ever grows its storage once, from empty, so every byte
// it does not write stays calloc's zero. Copies construct normally. A picture whose
// every byte is written at once (a whole file read, a fill) takes its bytes unzeroed.
template <class T> struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    explicit PixelAllocator(bool zeroed) : zeroed(zeroed) {}
    template <class U>
    PixelAllocator(const PixelAllocator<U>& other) noexcept : zeroed(other.zeroed) {}
    T* allocate(std::size_t n) {
        if (void* p = zeroed ? std::calloc(n, sizeof(T)) : std::malloc(n * sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    template <class U> void construct(U*) noexcept {}
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    // A copy is zeroed again: it is grown by copying, which writes every byte anyway.
    PixelAllocator select_on_container_copy_construction() const { return {}; }
    // Any one frees what another allocated.
    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }

    bool zeroed = true;
};
} // namespace detail

// Bit masks of the red, green and blue channels of a 16 or 32-bit pixel.
struct ChannelMasks {
    std::uint32_t red = 0, green = 0, blue = 0;
    friend bool operator==(const ChannelMasks&, const ChannelMasks&) = default;
};

// A picture in one of the BMP pixel formats: 1, 4 or 8 bits per pixel with a
// colour table, 16 or 32 bits with optional channel masks, or 24 bits.
// Rows are kept top-down in the BMP row layout (each padded to 4 bytes), so a
// picture is written back exactly in the form it was read in.
class Bitmap {
public:
    // Pixels beyond the cap are refused, so a file can never make us allocate
    // without bound. The cap is maxPixels (64 Mpixels, 256 MiB at 32 bits per
    // pixel) until the program sets it from the machine's memory at its start.
    static constexpr std::int64_t maxPixels = 64LL * 1024 * 1024;
    static std::int64_t pixelCap();
    static void setPixelCap(std::int64_t pixels);

    // What a new picture's pixel bytes hold: zeros, or whatever the memory
    // held, for a maker that writes every byte (row padding included) at once.
    enum class Bytes { zero, toBeWritten };

    Bitmap() = default;
    // A picture of the given size and depth with all pixel bytes zero, or
    // left to be written.
    // Throws Error(Message::outOfResources) when the size is beyond the cap.
    Bitmap(int width, int height, int bitsPerPixel, Bytes bytes = Bytes::zero);

    // A fresh 32-bit picture, as the program creates them, filled with one colour.
    static Bitmap filled(int width, int height, Rgb colour);

    bool isNull() const { return width_ == 0 || height_ == 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    int bitsPerPixel() const { return bitsPerPixel_; }
    std::size_t stride() const { return stride_; }
    static std::size_t strideFor(int width, int bitsPerPixel);

    // Colour table of an indexed picture (1, 4, 8 bits).
    const std::vector<Rgb>& palette() const { return palette_; }
    void setPalette(std::vector<Rgb> palette);

    // Channel masks of a 16 or 32-bit picture read with them (compression 3);
    // empty means the standard layout (5-5-5 or 8-8-8).
    const std::optional<ChannelMasks>& masks() const { return masks_; }
    void setMasks(std::optional<ChannelMasks> masks);
    ChannelMasks effectiveMasks() const;

    // Which state of its pixels the picture is in. A new picture and each change
    // marked by markChanged() take a number no picture had before; a copy keeps
    // its original's. So the number noted at one moment tells later whether the
    // picture is still as it was then.
    std::uint64_t revision() const { return revision_; }
    // Called once by each operation that changes the picture (a line, a fill, an
    // undo). The pixel writes below (fillSpan, setPixel, row()) leave it to them.
    void markChanged();

    std::uint8_t* row(int y) { return data_.data() + static_cast<std::size_t>(y) * stride_; }
    const std::uint8_t* row(int y) const {
        return data_.data() + static_cast<std::size_t>(y) * stride_;
    }

    // The raw value of a pixel: a colour-table index, or the packed pixel word.
    std::uint32_t rawPixel(int x, int y) const;
    void setRawPixel(int x, int y, std::uint32_t value);

    Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb colour) { fillSpan(y, x, x + 1, encode(colour)); }

    // The raw value that stands for a colour in this picture: the nearest
    // colour-table entry, or the colour packed by the channel masks. Inline
    // for the standard layouts: asked at every line drawn.
    std::uint32_t encode(Rgb colour) const {
        if (bitsPerPixel_ == 24 || (bitsPerPixel_ == 32 && !masks_))
            return (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
        return encodeInTableOrMasks(colour);
    }
    Rgb decode(std::uint32_t raw) const;

    // Sets the pixels [x0, x1) of row y to a raw value. Callers clip.
    void fillSpan(int y, int x0, int x1, std::uint32_t raw);

private:
    std::uint32_t encodeInTableOrMasks(Rgb colour) const;
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 32;
    std::size_t stride_ = 0;
    std::vector<std::uint8_t, detail::PixelAllocator<std::uint8_t>> data_;
    std::vector<Rgb> palette_;
    std::optional<ChannelMasks> masks_;
    std::uint64_t revision_ = newRevision();

    static std::uint64_t newRevision();
};

// Whether two pictures show the same colours at the same size, whatever their
// pixel formats.
bool samePixels(const Bitmap& a, const Bitmap& b);

// The picture as a 32-bit one (the form the program creates), with the same colours.
Bitmap trueColour(const Bitmap& picture);

} // namespace graphics
