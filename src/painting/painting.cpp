#include "painting/painting.h"

namespace painting {

using toolkit::Point;
using toolkit::Rect;

const toolkit::Bitmap& Painting::current() {
    ensurePicture();
    return picture_;
}

void Painting::ensurePicture() {
    if (hasPicture_)
        return;
    picture_ = toolkit::Bitmap::filled(areaWidth, areaHeight, toolkit::colours::white.resolve());
    hasPicture_ = true;
    if (onReplaced)
        onReplaced();
}

void Painting::changed(const Rect& area) {
    if (!area.empty() && onChanged)
        onChanged(area);
}

toolkit::Colour Painting::colour() {
    ensurePicture();
    return canvas_.pen.colour;
}

void Painting::setColour(toolkit::Colour colour) {
    ensurePicture();
    canvas_.pen.colour = colour;
}

int Painting::lineWidth() {
    ensurePicture();
    return canvas_.pen.width;
}

void Painting::setLineWidth(int width) {
    ensurePicture();
    canvas_.pen.width = width;
}

Point Painting::penPosition() {
    ensurePicture();
    return canvas_.penPos();
}

void Painting::moveTo(Point p) {
    ensurePicture();
    canvas_.moveTo(p);
}

void Painting::historyChanged() {
    if (onHistoryChanged)
        onHistoryChanged();
}

void Painting::lineTo(Point p) {
    if (!inStroke_) {
        // A drawn picture can no longer be written back as the bytes it was
        // read from; it changes form before the first step is recorded.
        picture_.prepareForDrawing();
        history_.beginStep();
        inStroke_ = true;
    }
    history_.aboutToChange(picture_, lineArea(canvas_.penPos(), p, canvas_.pen.width));
    changed(canvas_.lineTo(p));
}

void Painting::beginStroke(Point p) {
    ensurePicture();
    canvas_.moveTo(p);
    lineTo(p);
}

void Painting::strokeTo(Point p) {
    ensurePicture();
    lineTo(p);
}

void Painting::endStroke() {
    if (!inStroke_)
        return;
    inStroke_ = false;
    history_.endStep(picture_);
    historyChanged();
}

void Painting::clear() {
    ensurePicture();
    endStroke();
    picture_.prepareForDrawing();
    history_.beginStep();
    history_.aboutToChange(picture_, {0, 0, areaWidth, areaHeight});
    // The brush alone: a wide pen on the outline would spill past the area on
    // a larger picture.
    const toolkit::Pen pen = canvas_.pen;
    canvas_.pen.style = toolkit::PenStyle::Clear;
    canvas_.brush = {};
    changed(canvas_.rectangle(0, 0, areaWidth, areaHeight));
    canvas_.pen = pen;
    history_.endStep(picture_);
    historyChanged();
}

void Painting::replace(toolkit::Bitmap picture) {
    inStroke_ = false;
    history_.clear();
    picture_ = std::move(picture);
    hasPicture_ = true;
    canvas_.moveTo({0, 0});
    if (onReplaced)
        onReplaced();
    historyChanged();
}

void Painting::clearAfresh() {
    clear();
    history_.clear();
    historyChanged();
}

void Painting::undo() {
    endStroke();
    if (!hasPicture_)
        return;
    changed(history_.undo(picture_));
    historyChanged();
}

void Painting::redo() {
    endStroke();
    if (!hasPicture_)
        return;
    changed(history_.redo(picture_));
    historyChanged();
}

} // namespace painting
