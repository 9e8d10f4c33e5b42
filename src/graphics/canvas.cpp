// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "graphics/canvas.h"

#include "graphics/line_raster.h"
#include "graphics/thin_line.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace graphics {

namespace {

Rect boundsOf(const Bitmap& b) {
    return {0, 0, b.width(), b.height()};
}

// Calls pixel(at, index) for each pixel of the thin line over a 32-bit picture,
// with its place in memory and its number y * width + x. A 32-bit row has no
// padding, so where the line lies inside, as a stroke's lines do, the number
// counted along the walk finds the pixel too; else the line is walked by its
// coordinates, clipped.
template <class PixelFn>
Rect forEachThinLinePixel32(Bitmap& bitmap, Point from, Point to, PixelFn&& pixel) {
    std::uint8_t* const rows = bitmap.row(0);
    const auto width = static_cast<std::uint32_t>(bitmap.width());
    const Rect bounds = boundsOf(bitmap);
    if (bounds.contains(from) && bounds.contains(to))
        return forEachThinLinePixelIndex(from, to, width, [&](std::int64_t index) {
            pixel(rows + 4 * index, static_cast<std::uint32_t>(index));
        });
    return forEachThinLinePixel(from, to, bounds, [&](int x, int y) {
        const std::uint32_t index =
            static_cast<std::uint32_t>(y) * width + static_cast<std::uint32_t>(x);
        pixel(rows + 4 * std::size_t{index}, index);
    });
}

// How far in memory the thin line from a to b gets in eight steps of its walk
// (along its longer side, in increasing order) in a 32-bit picture.
std::ptrdiff_t bytesAhead(Point a, Point b, std::ptrdiff_t stride) {
    constexpr std::int64_t steps = 8;
    std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
    if (std::abs(dy) > std::abs(dx)) {
        if (dy < 0) {
            dx = -dx;
            dy = -dy;
        }
        return static_cast<std::ptrdiff_t>(steps) * stride +
               static_cast<std::ptrdiff_t>(4 * (steps * dx / dy));
    }
    if (dx == 0)
        return 0;
    if (dx < 0) {
        dx = -dx;
        dy = -dy;
    }
    return static_cast<std::ptrdiff_t>(4 * steps) +
           static_cast<std::ptrdiff_t>(steps * dy / dx) * stride;
}

// Four pixels per store, then the rest: most runs of a stroke are short, too
// short for a vectorised loop's set-up to pay.
inline void fillRow32(std::uint8_t* row, int x0, int x1, std::uint32_t raw) {
    const std::uint32_t four[4] = {raw, raw, raw, raw};
    std::uint8_t* p = row + 4 * x0;
    int n = x1 - x0;
    for (; n >= 4; n -= 4, p += 16)
        std::memcpy(p, four, 16);
    if (n & 2) {
        std::memcpy(p, four, 8);
        p += 8;
    }
    if (n & 1)
        std::memcpy(p, four, 4);
}

// The same for a 24-bit row (a photo's): four pixels per store of twelve bytes.
inline void fillRow24(std::uint8_t* row, int x0, int x1, std::uint32_t raw) {
    std::uint8_t four[12];
    for (int i = 0; i < 12; i += 3) {
        four[i] = static_cast<std::uint8_t>(raw);
        four[i + 1] = static_cast<std::uint8_t>(raw >> 8);
        four[i + 2] = static_cast<std::uint8_t>(raw >> 16);
    }
    std::uint8_t* p = row + 3 * x0;
    int n = x1 - x0;
    for (; n >= 4; n -= 4, p += 12)
        std::memcpy(p, four, 12);
    for (; n > 0; --n, p += 3)
        std::memcpy(p, four, 3);
}

using RowFill = void (*)(std::uint8_t* row, int x0, int x1, std::uint32_t raw);

// A wide line written straight into the rows of a picture whose pixels `fill`
// knows how to write.
template <RowFill fill>
Rect roundLineInRows(Bitmap& bitmap, Point from, Point to, int width, std::uint32_t raw) {
    std::uint8_t* const rows = bitmap.row(0);
    const std::size_t stride = bitmap.stride();
    return forEachRoundLineRun(from, to, width, boundsOf(bitmap), [=](int y, int x0, int x1) {
        fill(rows + static_cast<std::size_t>(y) * stride, x0, x1, raw);
    });
}

} // namespace

std::optional<std::uint32_t> Canvas::startLine(Point p, Point& from) {
    from = penPos_;
    penPos_ = p;
    if (pen.style == PenStyle::Clear || bitmap_->isNull())
        return std::nullopt;
    bitmap_->markChanged();
    return bitmap_->encode(pen.colour.resolve());
}

Rect Canvas::lineTo(Point p) {
    Point from;
    const std::optional<std::uint32_t> penValue = startLine(p, from);
    if (!penValue)
        return {};
    const std::uint32_t raw = *penValue;
    const int width = pen.width < 1 ? 1 : pen.width;
    Bitmap& bitmap = *bitmap_;
    Rect r;
    if (width == 1) {
        // The thinnest pen steps pixel by pixel, as a child's fine lines want.
        if (bitmap.bitsPerPixel() == 32) {
            r = forEachThinLinePixel32(bitmap, from, p, [raw](std::uint8_t* at, std::uint32_t) {
                std::memcpy(at, &raw, 4);
            });
        } else {
            r = forEachThinLinePixel(from, p, boundsOf(bitmap),
                                     [&](int x, int y) { bitmap.fillSpan(y, x, x + 1, raw); });
        }
    } else if (bitmap.bitsPerPixel() == 32) {
        // The kind of picture the program creates: its rows are written directly.
        r = roundLineInRows<fillRow32>(bitmap, from, p, width, raw);
    } else if (bitmap.bitsPerPixel() == 24) {
        // A photo's, likewise.
        r = roundLineInRows<fillRow24>(bitmap, from, p, width, raw);
    } else {
        r = forEachRoundLineRun(from, p, width, boundsOf(bitmap),
                                [&](int y, int x0, int x1) { bitmap.fillSpan(y, x0, x1, raw); });
    }
    return r;
}

Rect Canvas::thinLineTo(Point p, PixelWrite*& notes) {
    Point from;
    const std::optional<std::uint32_t> penValue = startLine(p, from);
    if (!penValue)
        return {};
    const std::uint32_t raw = *penValue;
    Bitmap& bitmap = *bitmap_;
    const auto width = static_cast<std::uint32_t>(bitmap.width());
    PixelWrite* out = notes;
    Rect r;
    if (bitmap.bitsPerPixel() == 32) {
        const std::size_t stride = bitmap.stride();
        // Unless it is nearly level, the line steps onto another row at most
        // of its pixels, a row that a whole picture's stroke may have left
        // out of the nearest caches: reading its old value would wait for
        // memory. So the pixel some steps on is fetched ahead.
        const std::ptrdiff_t ahead = bytesAhead(from, p, static_cast<std::ptrdiff_t>(stride));
        r = forEachThinLinePixel32(
            bitmap, from, p, [&out, raw, ahead](std::uint8_t* at, std::uint32_t index) {
                // As a number: the place ahead may lie past the picture.
                __builtin_prefetch(
                    reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(at) + ahead));
                std::uint32_t old;
                std::memcpy(&old, at, 4);
                *out++ = {index, old};
                std::memcpy(at, &raw, 4);
            });
    } else {
        r = forEachThinLinePixel(from, p, boundsOf(bitmap), [&](int x, int y) {
            *out++ = {static_cast<std::uint32_t>(y) * width + static_cast<std::uint32_t>(x),
                      bitmap.rawPixel(x, y)};
            bitmap.fillSpan(y, x, x + 1, raw);
        });
    }
    notes = out;
    return r;
}

Rect Canvas::fill(const Rect& area, Colour colour) {
    const Rect r = area.intersected(boundsOf(*bitmap_));
    if (r.empty())
        return {};
    bitmap_->markChanged();
    const std::uint32_t raw = bitmap_->encode(colour.resolve());
    for (int y = r.top; y < r.bottom; ++y)
        bitmap_->fillSpan(y, r.left, r.right, raw);
    return r;
}

Rect Canvas::rectangle(int left, int top, int right, int bottom) {
    if (bitmap_->isNull())
        return {};
    Rect r;
    if (brush.style == BrushStyle::Solid)
        r = fill({left, top, right, bottom}, brush.colour);
    if (pen.style == PenStyle::Solid) {
        // The pen is centred on the outline: `outside` pixels fall beyond it and
        // `inside` pixels within it, so a 1-pixel pen lies just inside.
        const int width = pen.width < 1 ? 1 : pen.width;
        const int outside = width / 2;
        const int inside = width - outside;
        const Rect outer{left - outside, top - outside, right + outside, bottom + outside};
        const Rect bands[4] = {
            {outer.left, outer.top, outer.right, top + inside},
            {outer.left, bottom - inside, outer.right, outer.bottom},
            {outer.left, outer.top, left + inside, outer.bottom},
            {right - inside, outer.top, outer.right, outer.bottom},
        };
        for (const Rect& band : bands)
            r = r.united(fill(band, pen.colour));
    }
    return r;
}

} // namespace graphics
