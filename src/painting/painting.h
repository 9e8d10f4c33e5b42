// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "graphics/colour.h"
#include "graphics/geometry.h"
#include "painting/area_mapping.h"
#include "painting/change_recorder.h"
#include "painting/history.h"

#include <functional>
#include <map>
#include <utility>

namespace painting {

// The painting in the middle of the window: its picture, or none yet, and the
// pen that draws on it (drawing colour, line width, pen position). The points
// it is given are those of the 600 x 512 area it is shown in; a picture of
// another size fills the area stretched, and each point is drawn at the picture
// pixel under it (AreaMapping), with a pen as wide on screen as the chosen
// width. What it reports and remembers (changed areas, the pen position) is in
// picture pixels.
//
// There may be no picture: a start whose picture file could not be read leaves
// none. Its first use (reading or setting the pen, drawing, clearing) then
// gives it a white picture of the area's size.
class Painting {
public:
    static constexpr int areaWidth = AreaMapping::areaWidth;
    static constexpr int areaHeight = AreaMapping::areaHeight;

    Painting() : canvas_(picture_) {}
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;

    // Told of each change: pixels in an area (picture coordinates), or a new
    // picture altogether.
    std::function<void(const graphics::Rect&)> onChanged;
    std::function<void()> onReplaced;
    // Told whenever what undo or redo can do changes; the history tells it.
    void setOnUndoRedoChanged(std::function<void()> announce) {
        history_.onUndoRedoChanged = std::move(announce);
    }

    // Told of every change from now on (nullptr: none); it must outlive its
    // use here.
    void setRecorder(ChangeRecorder* recorder) { recorder_ = recorder; }
    // Draws a recorded line again (picture pixels, this pen), in the open step
    // or a new one. The pen and its position are as before afterwards.
    void redrawLine(graphics::Point from, graphics::Point to, const graphics::Pen& pen);
    // Ends the step recorded lines draw in.
    void endRedrawnStep() { endStep(); }

    // The white picture a painting without one takes at its first use.
    static graphics::Bitmap whitePage();

    bool hasPicture() const { return hasPicture_; }
    // The picture, or nullptr while there is none.
    const graphics::Bitmap* picture() const { return hasPicture_ ? &picture_ : nullptr; }
    // The picture, made white first if there is none.
    const graphics::Bitmap& current();

    graphics::Colour colour();
    void setColour(graphics::Colour colour);
    // The chosen width, in area pixels.
    int lineWidth();
    void setLineWidth(int width);
    // Where the next line starts, in picture pixels.
    graphics::Point penPosition();
    void moveTo(graphics::Point p);

    // A stroke: the press leaves a dot at the pointer, each move draws a line
    // from the pen position, the release ends it. One stroke is one step of
    // the history; a line drawn with no stroke open opens one.
    void beginStroke(graphics::Point p);
    void strokeTo(graphics::Point p);
    void endStroke();
    // Fingers draw strokes of their own at the same time, each from its own
    // last point, told apart by the finger's id. The strokes drawn together
    // (the fingers' and the one from the pen position) make one step, which
    // ends as the last of them does.
    void beginFingerStroke(int finger, graphics::Point p);
    void fingerStrokeTo(int finger, graphics::Point p);
    void endFingerStroke(int finger);
    bool inStroke() const { return stepOpen_; }

    // Whitens the whole picture, as one step of the history; the picture keeps
    // its size and form, the pen stays as it is.
    void clear();
    // Takes another picture (a slot's). Colour and width stay, the pen position
    // starts again at the top-left corner, and the history starts afresh.
    void replace(graphics::Bitmap picture);
    // Takes another picture in place of the whole painting (a pasted or
    // dropped one) as one step of the history: undo brings the former picture
    // back, whatever its size. Colour, width and pen position stay.
    void replaceWhole(graphics::Bitmap picture);
    // Clears, and starts the history afresh: a new white painting.
    void clearAfresh();

    // Puts back the pixels from before the last step, or brings it back. The
    // pen stays as it is.
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    void undo();
    void redo();

    // Where a move over the strips and columns around the painting puts the pen
    // position: on the area's edge, across from the pointer.
    static graphics::Point leftEdge(int y) { return {0, y}; }
    static graphics::Point rightEdge(int y) { return {areaWidth, y}; }
    static graphics::Point topEdge(int x) { return {x, 0}; }
    static graphics::Point bottomEdge(int x) { return {x, areaHeight}; }

private:
    void ensurePicture();
    // The picture came in: points and the pen width follow its size.
    void fitPen();
    void changed(const graphics::Rect& area);
    // Tells the recorder that a change is about to be made.
    void aboutToChange() {
        if (recorder_)
            recorder_->aboutToChange(picture_);
    }
    // Opens a step of the history unless one is open.
    void openStep();
    // Draws a line from the pen position to a picture pixel, recorded in the
    // open step.
    void lineTo(graphics::Point p);
    // Draws a finger's line from `from` to `to` (picture pixels).
    void fingerLine(int finger, graphics::Point from, graphics::Point to);
    // Ends the open step, whatever still draws; closeStep leaves the telling
    // to the caller.
    void endStep();
    void closeStep();
    void endStepUnlessDrawing();
    // A picture's size and depth: when they change, the picture is shown anew.
    struct Shape {
        int width, height, depth;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    Shape shape() const { return {picture_.width(), picture_.height(), picture_.bitsPerPixel()}; }
    // Tells what a step of the history changed: the area, or the whole picture
    // when its shape is no longer `before`.
    void stepSwapped(const graphics::Rect& area, Shape before);
    // Runs an undo or redo of the history.
    // Runs an undo or redo of the history, then tells the recorder.
    void swapStep(graphics::Rect (History::*swap)(graphics::Bitmap&),
                  void (ChangeRecorder::*tell)(const graphics::Bitmap&, const graphics::Rect&));

    graphics::Bitmap picture_;
    bool hasPicture_ = false;
    // Holds the pen; it draws on picture_, which a replace refills in place.
    graphics::Canvas canvas_;
    AreaMapping mapping_;
    // The width chosen for the area; the canvas's pen has it in picture pixels.
    int chosenWidth_ = 1;
    bool stepOpen_ = false;
    // A stroke from the pen position goes on.
    bool penStroke_ = false;
    // The last point of each finger that draws.
    std::map<int, graphics::Point> fingers_;
    History history_;
    ChangeRecorder* recorder_ = nullptr;
};

} // namespace painting
