// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "child_drawing.h"

#include "freehand_path.h"
#include "graphics/canvas.h"

#include <array>

namespace bench {

namespace {

// At 8 bits per pixel these sixteen, in this order, become the sheet's colour table; white and
// every entry of strokeColours are among them.
constexpr std::array<graphics::Colour, 16> sixteenColours{
    graphics::colours::black, graphics::colours::maroon,  graphics::colours::green,
    graphics::colours::olive, graphics::colours::navy,    graphics::colours::purple,
    graphics::colours::teal,  graphics::colours::gray,    graphics::colours::silver,
    graphics::colours::red,   graphics::colours::lime,    graphics::colours::yellow,
    graphics::colours::blue,  graphics::colours::fuchsia, graphics::colours::aqua,
    graphics::colours::white};

// The colours a child reaches for.
constexpr std::array<graphics::Colour, 6> strokeColours{
    graphics::colours::black, graphics::colours::red,    graphics::colours::blue,
    graphics::colours::lime,  graphics::colours::yellow, graphics::colours::fuchsia};

// Makes the blank sheet: a depth of 8 or less gets the sixteen-colour table before any pixel is
// encoded, then every row is filled with white.
graphics::Bitmap whiteSheet(int bitsPerPixel) {
    graphics::Bitmap sheet(paintingWidth, paintingHeight, bitsPerPixel);
    if (bitsPerPixel <= 8) {
        std::vector<graphics::Rgb> table;
        for (const graphics::Colour& c : sixteenColours)
            table.push_back(c.resolve());
        sheet.setPalette(std::move(table));
    }
    // White is encoded only after the table is set, because at 8 bits the stored value depends on
    // the table; that one value then fills all 600 pixels of each of the 512 rows.
    const std::uint32_t white = sheet.encode(graphics::colours::white.resolve());
    for (int y = 0; y < paintingHeight; ++y)
        sheet.fillSpan(y, 0, paintingWidth, white);
    return sheet;
}

} // namespace

const std::vector<std::vector<graphics::Point>>& childStrokes() {
    // Built once, on the first call, and kept for the life of the process; seeds 1000 to 1011 give
    // the same twelve strokes every run, and the margin of 20 lets them run past the edges.
    static const std::vector<std::vector<graphics::Point>> strokes = [] {
        std::vector<std::vector<graphics::Point>> made;
        for (unsigned stroke = 0; stroke < 12; ++stroke)
            made.push_back(
                freehandPath(150, {0, 0, paintingWidth, paintingHeight}, 20, 1000 + stroke));
        return made;
    }();
    return strokes;
}

// Strokes are drawn in order, and stroke i takes colour i mod 6 and width i mod 4, so stroke 5 is
// fuchsia at width 4 and stroke 7 is red at width 16.
graphics::Bitmap childDrawing(int bitsPerPixel) {
    graphics::Bitmap drawing = whiteSheet(bitsPerPixel);
    graphics::Canvas canvas(drawing);
    constexpr std::array<int, 4> widths{2, 4, 8, 16};
    for (unsigned stroke = 0; stroke < childStrokes().size(); ++stroke) {
        const auto& path = childStrokes()[stroke];
        canvas.pen.colour = strokeColours[stroke % strokeColours.size()];
        canvas.pen.width = widths[stroke % widths.size()];
        // moveTo places the pen without drawing, and the loop's first lineTo goes to that same
        // first point.
        canvas.moveTo(path.front());
        for (const graphics::Point& p : path)
            canvas.lineTo(p);
    }
    return drawing;
}

} // namespace bench
