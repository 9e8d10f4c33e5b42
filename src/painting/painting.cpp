#include "painting/painting.h"

namespace painting {

using graphics::Point;
using graphics::Rect;

const graphics::Bitmap& Painting::current() {
    ensurePicture();
    return picture_;
}

void Painting::ensurePicture() {
    if (hasPicture_)
        return;
    picture_ = graphics::Bitmap::filled(areaWidth, areaHeight, graphics::colours::white.resolve());
    hasPicture_ = true;
    if (onReplaced)
        onReplaced();
}

void Painting::changed(const Rect& area) {
    if (!area.empty() && onChanged)
        onChanged(area);
}

graphics::Colour Painting::colour() {
    ensurePicture();
    return canvas_.pen.colour;
}

void Painting::setColour(graphics::Colour colour) {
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

void Painting::openStep() {
    if (stepOpen_)
        return;
    history_.beginStep();
    stepOpen_ = true;
}

void Painting::lineTo(Point p) {
    openStep();
    // The history saves what the line will cover, or hands out room where the
    // thinnest pen notes the pixels it writes as it draws them.
    graphics::PixelWrite* notes =
        history_.aboutToDrawLine(picture_, canvas_.penPos(), p, canvas_.pen.width);
    const Rect drawn = notes != nullptr ? canvas_.thinLineTo(p, notes) : canvas_.lineTo(p);
    history_.lineDrawn(notes, drawn);
    changed(drawn);
}

void Painting::endStep() {
    if (!stepOpen_)
        return;
    stepOpen_ = false;
    history_.endStep(picture_);
}

void Painting::endStepUnlessDrawing() {
    if (!penStroke_ && fingers_.empty())
        endStep();
}

void Painting::beginStroke(Point p) {
    ensurePicture();
    penStroke_ = true;
    canvas_.moveTo(p);
    lineTo(p);
}

void Painting::strokeTo(Point p) {
    ensurePicture();
    penStroke_ = true;
    lineTo(p);
}

void Painting::endStroke() {
    penStroke_ = false;
    endStepUnlessDrawing();
}

void Painting::fingerLine(int finger, Point from, Point to) {
    ensurePicture();
    // A stroke from the pen position drawn at the same time (the mouse's) goes
    // on from where it was.
    const Point pen = canvas_.penPos();
    canvas_.moveTo(from);
    lineTo(to);
    fingers_[finger] = to;
    if (penStroke_)
        canvas_.moveTo(pen);
}

void Painting::beginFingerStroke(int finger, Point p) {
    fingerLine(finger, p, p);
}

void Painting::fingerStrokeTo(int finger, Point p) {
    const auto last = fingers_.find(finger);
    fingerLine(finger, last != fingers_.end() ? last->second : p, p);
}

void Painting::endFingerStroke(int finger) {
    fingers_.erase(finger);
    endStepUnlessDrawing();
}

void Painting::clear() {
    ensurePicture();
    endStep();
    openStep();
    history_.aboutToChange(picture_, {0, 0, areaWidth, areaHeight});
    // The brush alone: a wide pen on the outline would spill past the area on
    // a larger picture.
    const graphics::Pen pen = canvas_.pen;
    canvas_.pen.style = graphics::PenStyle::Clear;
    canvas_.brush = {};
    changed(canvas_.rectangle(0, 0, areaWidth, areaHeight));
    canvas_.pen = pen;
    endStep();
}

void Painting::replace(graphics::Bitmap picture) {
    stepOpen_ = false;
    history_.clear();
    picture_ = std::move(picture);
    hasPicture_ = true;
    canvas_.moveTo({0, 0});
    if (onReplaced)
        onReplaced();
}

void Painting::replaceWhole(graphics::Bitmap picture) {
    ensurePicture();
    endStep();
    const Shape before = shape();
    history_.replaceWhole(picture_, std::move(picture));
    stepSwapped({0, 0, picture_.width(), picture_.height()}, before);
}

void Painting::stepSwapped(const Rect& area, Shape before) {
    if (shape() == before)
        changed(area);
    else if (onReplaced)
        onReplaced();
}

void Painting::clearAfresh() {
    clear();
    history_.clear();
}

void Painting::swapStep(Rect (History::*swap)(graphics::Bitmap&)) {
    endStep();
    if (!hasPicture_)
        return;
    const Shape before = shape();
    stepSwapped((history_.*swap)(picture_), before);
}

void Painting::undo() {
    swapStep(&History::undo);
}

void Painting::redo() {
    swapStep(&History::redo);
}

} // namespace painting
