/*
 * Draws the line width previews and picks a width from them. Each preview's picture is made white
 * and shown on first use, then kept. update draws a sample line across each picture in the drawing
 * colour and, when the painting's width is one of the table's, frames every preview: the matching
 * one in the sample colour, the others in the button face colour. choose sets the painting's width
 * from the preview's table entry.
 */
#include "painting/line_width_picker.h"

#include "toolkit/canvas.h"

namespace painting {

using toolkit::Canvas;
using toolkit::Colour;

namespace {

constexpr int frameWidth = 4;

// The brush is cleared so only the outline is drawn; the rectangle returned is the area that
// changed, which update passes on to the preview.
toolkit::Rect drawFrame(Canvas& c, Colour colour) {
    c.pen.width = frameWidth;
    c.pen.colour = colour;
    c.brush.style = toolkit::BrushStyle::Clear;
    return c.rectangle(0, 0, previewSize, previewSize);
}

} // namespace

LineWidthPicker::LineWidthPicker(Previews previews, Painting& painting)
    : previews_(previews), painting_(painting) {}

toolkit::Bitmap& LineWidthPicker::pictureOf(std::size_t preview) {
    toolkit::Bitmap& picture = pictures_[preview];
    if (picture.isNull()) {
        picture =
            toolkit::Bitmap::filled(previewSize, previewSize, toolkit::colours::white.resolve());
        previews_[preview]->show(&picture);
    }
    return picture;
}

void LineWidthPicker::update() {
    const Colour drawing = painting_.colour();
    // A white drawing colour would not show on the white preview, so the sample is drawn in black
    // then.
    const Colour previewColour =
        drawing == toolkit::colours::white ? toolkit::colours::black : drawing;
    for (std::size_t i = 0; i < previews_.size(); ++i) {
        Canvas c(pictureOf(i));
        c.pen.width = previewTable[i].width;
        c.pen.colour = previewColour;
        c.moveTo({16, 32});
        previews_[i]->pictureChanged(c.lineTo({48, 32}));
    }
    const int lineWidth = painting_.lineWidth();
    // When no table width equals the painting's width, no frame is drawn and the frames from
    // before stay as they were.
    for (std::size_t chosen = 0; chosen < previewTable.size(); ++chosen) {
        if (previewTable[chosen].width != lineWidth)
            continue;
        for (std::size_t i = 0; i < previews_.size(); ++i) {
            Canvas c(pictureOf(i));
            previews_[i]->pictureChanged(
                drawFrame(c, i == chosen ? previewColour : toolkit::colours::buttonFace));
        }
    }
}

bool LineWidthPicker::choose(std::size_t preview, toolkit::Held held) {
    const int width = previewTable[preview].width;
    // A width already chosen, or a press while drawing, leaves the painting untouched and returns
    // false.
    if (painting_.lineWidth() == width || held.drawing())
        return false;
    painting_.setLineWidth(width);
    return true;
}

} // namespace painting
