// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "graphics/colour.h"
#include "graphics/geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace graphics {

enum class PenStyle : std::uint8_t { Solid, Clear };
enum class BrushStyle : std::uint8_t { Solid, Clear };

// Copying a pen copies exactly these; the pen position stays with the canvas.
struct Pen {
    Colour colour = colours::black;
    int width = 1;
    PenStyle style = PenStyle::Solid;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    Colour colour = colours::white;
    BrushStyle style = BrushStyle::Solid;
    friend bool operator==(const Brush&, const Brush&) = default;
};

// A pixel a line is about to write, and its value before: what undo keeps of
// the thinnest pen's lines, which cross many cells in few of their pixels.
struct PixelWrite {
    std::uint32_t index; // y * width + x
    std::uint32_t raw;
};

// Draws on one bitmap with a pen, a brush and a pen position, in the bitmap's own
// pixel format; everything is clipped at the bitmap's edges. Each drawing
// operation returns the rectangle of pixels it changed.
class Canvas {
public:
    explicit Canvas(Bitmap& bitmap) : bitmap_(&bitmap) {}

    Pen pen;
    Brush brush;

    Point penPos() const { return penPos_; }
    void moveTo(Point p) { penPos_ = p; }
    // A solid line with round ends from the pen position to p; then p becomes the
    // pen position.
    Rect lineTo(Point p);
    // lineTo() with the thinnest pen, whatever the pen's width, that notes each
    // pixel it writes and its value before, in order, from `notes` on, in the
    // same pass; `notes` ends past the last. There must be room for
    // thinLinePixelsAtMost(penPos(), p, the bitmap's bounds) of them
    // (graphics/thin_line.h).
    Rect thinLineTo(Point p, PixelWrite*& notes);
    // Fills [left, right) x [top, bottom) with the brush and draws its border with
    // the pen centred on the rectangle's outline. The pen position is untouched.
    Rect rectangle(int left, int top, int right, int bottom);

    const Bitmap& bitmap() const { return *bitmap_; }

private:
    // Moves the pen position to p, giving the old one in `from`, and marks
    // the bitmap changed by a line between them: the pen's raw value, or
    // nothing when the line draws nothing.
    std::optional<std::uint32_t> startLine(Point p, Point& from);
    Rect fill(const Rect& area, Colour colour);

    Bitmap* bitmap_;
    Point penPos_{0, 0};
};

} // namespace graphics
