#include "child_drawing.h"

#include "freehand_path.h"
#include "toolkit/canvas.h"

#include <array>

namespace bench {

namespace {

constexpr std::array<toolkit::Colour, 16> sixteenColours{
    toolkit::colours::black, toolkit::colours::maroon,  toolkit::colours::green,
    toolkit::colours::olive, toolkit::colours::navy,    toolkit::colours::purple,
    toolkit::colours::teal,  toolkit::colours::gray,    toolkit::colours::silver,
    toolkit::colours::red,   toolkit::colours::lime,    toolkit::colours::yellow,
    toolkit::colours::blue,  toolkit::colours::fuchsia, toolkit::colours::aqua,
    toolkit::colours::white};

// The colours a child reaches for.
constexpr std::array<toolkit::Colour, 6> strokeColours{
    toolkit::colours::black, toolkit::colours::red,    toolkit::colours::blue,
    toolkit::colours::lime,  toolkit::colours::yellow, toolkit::colours::fuchsia};

toolkit::Bitmap whiteSheet(int bitsPerPixel) {
    toolkit::Bitmap sheet(paintingWidth, paintingHeight, bitsPerPixel);
    if (bitsPerPixel <= 8) {
        std::vector<toolkit::Rgb> table;
        for (const toolkit::Colour& c : sixteenColours)
            table.push_back(c.resolve());
        sheet.setPalette(std::move(table));
    }
    const std::uint32_t white = sheet.encode(toolkit::colours::white.resolve());
    for (int y = 0; y < paintingHeight; ++y)
        sheet.fillSpan(y, 0, paintingWidth, white);
    return sheet;
}

} // namespace

const std::vector<std::vector<toolkit::Point>>& childStrokes() {
    static const std::vector<std::vector<toolkit::Point>> strokes = [] {
        std::vector<std::vector<toolkit::Point>> made;
        for (unsigned stroke = 0; stroke < 12; ++stroke)
            made.push_back(
                freehandPath(150, {0, 0, paintingWidth, paintingHeight}, 20, 1000 + stroke));
        return made;
    }();
    return strokes;
}

toolkit::Bitmap childDrawing(int bitsPerPixel) {
    toolkit::Bitmap drawing = whiteSheet(bitsPerPixel);
    toolkit::Canvas canvas(drawing);
    constexpr std::array<int, 4> widths{2, 4, 8, 16};
    for (unsigned stroke = 0; stroke < childStrokes().size(); ++stroke) {
        const auto& path = childStrokes()[stroke];
        canvas.pen.colour = strokeColours[stroke % strokeColours.size()];
        canvas.pen.width = widths[stroke % widths.size()];
        canvas.moveTo(path.front());
        for (const toolkit::Point& p : path)
            canvas.lineTo(p);
    }
    return drawing;
}

} // namespace bench
