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

void Painting::beginStroke(Point p) {
    ensurePicture();
    inStroke_ = true;
    canvas_.moveTo(p);
    changed(canvas_.lineTo(p));
}

void Painting::strokeTo(Point p) {
    ensurePicture();
    changed(canvas_.lineTo(p));
}

void Painting::endStroke() {
    inStroke_ = false;
}

void Painting::clear() {
    ensurePicture();
    endStroke();
    // The brush alone: a wide pen on the outline would spill past the area on
    // a larger picture.
    const toolkit::Pen pen = canvas_.pen;
    canvas_.pen.style = toolkit::PenStyle::Clear;
    canvas_.brush = {};
    changed(canvas_.rectangle(0, 0, areaWidth, areaHeight));
    canvas_.pen = pen;
}

void Painting::replace(toolkit::Bitmap picture) {
    endStroke();
    picture_ = std::move(picture);
    hasPicture_ = true;
    canvas_.moveTo({0, 0});
    if (onReplaced)
        onReplaced();
}

} // namespace painting
