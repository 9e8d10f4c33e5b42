// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/line_width_picker.h"

#include "graphics/canvas.h"

namespace app {

using graphics::Canvas;
using graphics::Colour;

namespace {

constexpr int frameWidth = 4;

// A clear brush draws only the outline, leaving the sample line inside intact; the returned
// rectangle is the area to repaint.
graphics::Rect drawFrame(Canvas& c, Colour colour) {
    c.pen.width = frameWidth;
    c.pen.colour = colour;
    c.brush.style = graphics::BrushStyle::Clear;
    return c.rectangle(0, 0, previewSize, previewSize);
}

} // namespace

LineWidthPicker::LineWidthPicker(Previews previews, SampleLine sample, painting::Painting& painting)
    : previews_(previews), sample_(sample), painting_(painting) {}

graphics::Bitmap& LineWidthPicker::pictureOf(std::size_t preview) {
    graphics::Bitmap& picture = pictures_[preview];
    // The bitmap is created and handed to its control only once. It is a member of pictures_, so
    // it lives as long as the picker.
    if (picture.isNull()) {
        picture =
            graphics::Bitmap::filled(previewSize, previewSize, graphics::colours::white.resolve());
        previews_[preview]->show(&picture);
    }
    return picture;
}

void LineWidthPicker::update() {
    const Colour drawing = painting_.colour();
    // A white line would not show on the white preview, so it is drawn in black.
    const Colour previewColour =
        drawing == graphics::colours::white ? graphics::colours::black : drawing;
    for (std::size_t i = 0; i < previews_.size(); ++i) {
        // The new line is drawn over the old picture without clearing it first.
        Canvas c(pictureOf(i));
        c.pen.width = previewTable[i].width;
        c.pen.colour = previewColour;
        c.moveTo(sample_.from);
        previews_[i]->pictureChanged(c.lineTo(sample_.to));
    }
    const int lineWidth = painting_.lineWidth();
    // The frames are redrawn only when the width matches a row. Each unchosen preview is framed in
    // the button face colour, which hides its earlier frame.
    for (std::size_t chosen = 0; chosen < previewTable.size(); ++chosen) {
        if (previewTable[chosen].width != lineWidth)
            continue;
        for (std::size_t i = 0; i < previews_.size(); ++i) {
            Canvas c(pictureOf(i));
            previews_[i]->pictureChanged(
                drawFrame(c, i == chosen ? previewColour : graphics::colours::buttonFace));
        }
    }
}

bool LineWidthPicker::choose(std::size_t preview, ui::Held held) {
    const int width = previewTable[preview].width;
    if (painting_.lineWidth() == width || held.drawing())
        return false;
    painting_.setLineWidth(width);
    return true;
}

} // namespace app
