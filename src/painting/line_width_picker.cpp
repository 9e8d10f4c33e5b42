#include "painting/line_width_picker.h"

namespace painting {

using toolkit::Canvas;
using toolkit::Colour;
using toolkit::ShiftState;

namespace {

constexpr int frameWidth = 4;

void drawFrame(Canvas& c, Colour colour) {
    c.pen.width = frameWidth;
    c.pen.colour = colour;
    c.brush.style = toolkit::BrushStyle::Clear;
    c.rectangle(0, 0, previewSize, previewSize);
}

} // namespace

void LineWidthPicker::update() {
    const Colour drawing = board_.colour();
    const Colour previewColour = drawing == toolkit::clWhite ? toolkit::clBlack : drawing;
    for (std::size_t i = 0; i < previews_.size(); ++i) {
        Canvas& c = previews_[i]->canvas();
        c.pen.width = previewTable[i].width;
        c.pen.colour = previewColour;
        c.moveTo({16, 32});
        c.lineTo({48, 32});
    }
    const int lineWidth = board_.lineWidth();
    for (std::size_t chosen = 0; chosen < previewTable.size(); ++chosen) {
        if (previewTable[chosen].width != lineWidth)
            continue;
        drawFrame(previews_[chosen]->canvas(), previewColour);
        for (std::size_t other = 0; other < previews_.size(); ++other)
            if (other != chosen)
                drawFrame(previews_[other]->canvas(), toolkit::clBtnFace);
    }
}

bool LineWidthPicker::choose(std::size_t preview, ShiftState shift) {
    const int width = previewTable[preview].width;
    if (board_.lineWidth() == width || shift.has(ShiftState::Left) || shift.has(ShiftState::Right))
        return false;
    board_.setLineWidth(width);
    return true;
}

} // namespace painting
