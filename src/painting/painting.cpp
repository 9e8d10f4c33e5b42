// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "painting/painting.h"

namespace painting {

using graphics::Point;
using graphics::Rect;

const graphics::Bitmap& Painting::current() {
    ensurePicture();
    return picture_;
}

graphics::Bitmap Painting::whitePage() {
    return graphics::Bitmap::filled(areaWidth, areaHeight, graphics::colours::white.resolve());
}

// The white page comes with fitPen, so the mapping and pen width follow its size, and onReplaced
// tells the view a picture now exists.
void Painting::ensurePicture() {
    if (hasPicture_)
        return;
    picture_ = whitePage();
    hasPicture_ = true;
    fitPen();
    if (onReplaced)
        onReplaced();
}

void Painting::fitPen() {
    mapping_ = AreaMapping(picture_.width(), picture_.height());
    // The chosen width is kept in area pixels and turned into picture pixels here, so after a
    // replace with another size the pen stays as wide on screen.
    canvas_.pen.width = mapping_.penWidth(chosenWidth_);
}

void Painting::changed(const Rect& area) {
    // Empty areas, such as a line that drew nothing, are not reported.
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
    return chosenWidth_;
}

void Painting::setLineWidth(int width) {
    ensurePicture();
    chosenWidth_ = width;
    canvas_.pen.width = mapping_.penWidth(width);
}

Point Painting::penPosition() {
    ensurePicture();
    return canvas_.penPos();
}

void Painting::moveTo(Point p) {
    ensurePicture();
    canvas_.moveTo(mapping_.pixelAt(p));
}

void Painting::openStep() {
    // Called before every line, so all the lines of a stroke fall into the one step opened by its
    // first.
    if (stepOpen_)
        return;
    history_.beginStep();
    stepOpen_ = true;
}

void Painting::lineTo(Point p) {
    // p is in picture pixels.
    aboutToChange();
    openStep();
    // The history saves what the line will cover, or hands out room where the
    // thinnest pen notes the pixels it writes as it draws them.
    graphics::PixelWrite* notes =
        history_.aboutToDrawLine(picture_, canvas_.penPos(), p, canvas_.pen.width);
    const Point from = canvas_.penPos();
    const Rect drawn = notes != nullptr ? canvas_.thinLineTo(p, notes) : canvas_.lineTo(p);
    history_.lineDrawn(notes, drawn);
    if (recorder_)
        recorder_->line(picture_, from, p, canvas_.pen, drawn);
    changed(drawn);
}

void Painting::redrawLine(Point from, Point to, const graphics::Pen& pen) {
    ensurePicture();
    // The pen and its position are saved and put back, so a replayed line leaves the user's pen as
    // it was.
    const graphics::Pen chosen = canvas_.pen;
    const Point position = canvas_.penPos();
    canvas_.pen = pen;
    canvas_.moveTo(from);
    lineTo(to);
    canvas_.pen = chosen;
    canvas_.moveTo(position);
}

void Painting::closeStep() {
    stepOpen_ = false;
    history_.endStep(picture_);
}

void Painting::endStep() {
    // Without an open step nothing happened since the last end, so the recorder is not told of an
    // empty step.
    if (!stepOpen_)
        return;
    closeStep();
    if (recorder_)
        recorder_->stepEnded(picture_);
}

void Painting::endStepUnlessDrawing() {
    if (!penStroke_ && fingers_.empty())
        endStep();
}

void Painting::beginStroke(Point p) {
    ensurePicture();
    penStroke_ = true;
    const Point pixel = mapping_.pixelAt(p);
    canvas_.moveTo(pixel);
    // A line from the pixel to itself leaves a dot at the press.
    lineTo(pixel);
}

void Painting::strokeTo(Point p) {
    ensurePicture();
    penStroke_ = true;
    lineTo(mapping_.pixelAt(p));
}

void Painting::endStroke() {
    penStroke_ = false;
    endStepUnlessDrawing();
}

void Painting::fingerLine(int finger, Point from, Point to) {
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
    ensurePicture();
    const Point pixel = mapping_.pixelAt(p);
    fingerLine(finger, pixel, pixel);
}

void Painting::fingerStrokeTo(int finger, Point p) {
    ensurePicture();
    const Point pixel = mapping_.pixelAt(p);
    const auto last = fingers_.find(finger);
    // A finger with no last point drawn starts at its own pixel, leaving a dot.
    fingerLine(finger, last != fingers_.end() ? last->second : pixel, pixel);
}

void Painting::endFingerStroke(int finger) {
    fingers_.erase(finger);
    endStepUnlessDrawing();
}

void Painting::clear() {
    ensurePicture();
    // Any open stroke ends first, so the clear is a step of its own; closeStep, not endStep,
    // follows so the recorder hears cleared rather than stepEnded.
    endStep();
    aboutToChange();
    openStep();
    const int width = picture_.width(), height = picture_.height();
    history_.aboutToChange(picture_, {0, 0, width, height});
    // The brush alone: the pen would draw an outline.
    const graphics::Pen pen = canvas_.pen;
    canvas_.pen.style = graphics::PenStyle::Clear;
    canvas_.brush = {};
    changed(canvas_.rectangle(0, 0, width, height));
    canvas_.pen = pen;
    closeStep();
    if (recorder_)
        recorder_->cleared(picture_);
}

void Painting::replace(graphics::Bitmap picture) {
    // The open step is dropped with the history, and the recorder is not told.
    stepOpen_ = false;
    history_.clear();
    picture_ = std::move(picture);
    hasPicture_ = true;
    fitPen();
    canvas_.moveTo({0, 0});
    if (onReplaced)
        onReplaced();
}

void Painting::replaceWhole(graphics::Bitmap picture) {
    ensurePicture();
    endStep();
    aboutToChange();
    const Shape before = shape();
    history_.replaceWhole(picture_, std::move(picture));
    stepSwapped({0, 0, picture_.width(), picture_.height()}, before);
    if (recorder_)
        recorder_->replacedWhole(picture_);
}

void Painting::stepSwapped(const Rect& area, Shape before) {
    // A changed size or depth reports a new picture rather than an area, since the view must show
    // it anew.
    if (shape() == before)
        changed(area);
    else if (onReplaced)
        onReplaced();
}

void Painting::clearAfresh() {
    // The history is cleared after the clear, so the clear itself cannot be undone.
    clear();
    history_.clear();
}

void Painting::swapStep(Rect (History::*swap)(graphics::Bitmap&),
                        void (ChangeRecorder::*tell)(const graphics::Bitmap&, const Rect&)) {
    // An open stroke becomes a finished step before it is undone; an empty area means nothing was
    // swapped and the recorder is not told.
    endStep();
    if (!hasPicture_)
        return;
    aboutToChange();
    const Shape before = shape();
    const Rect area = (history_.*swap)(picture_);
    stepSwapped(area, before);
    if (recorder_ && !area.empty())
        (recorder_->*tell)(
            picture_, shape() == before ? area : Rect{0, 0, picture_.width(), picture_.height()});
}

void Painting::undo() {
    swapStep(&History::undo, &ChangeRecorder::undone);
}

void Painting::redo() {
    swapStep(&History::redo, &ChangeRecorder::redone);
}

} // namespace painting
