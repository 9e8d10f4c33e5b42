#pragma once

#include "toolkit/control.h"
#include "toolkit/pointer.h"

namespace painting {

// The painting shown by the picture control in the middle of the window, and
// its canvas pen: drawing colour, line width and pen position. Every access
// goes through the control's current canvas, which a load replaces.
class DrawingBoard {
public:
    // The area that clearing whitens, whatever the picture's own size.
    static constexpr int clearWidth = 600;
    static constexpr int clearHeight = 512;

    explicit DrawingBoard(toolkit::Image& image) : image_(image) {}

    toolkit::Image& image() { return image_; }
    toolkit::Canvas& canvas() { return image_.canvas(); }

    toolkit::Colour colour() { return canvas().pen.colour; }
    void setColour(toolkit::Colour c) { canvas().pen.colour = c; }
    int lineWidth() { return canvas().pen.width; }
    void setLineWidth(int w) { canvas().pen.width = w; }
    toolkit::Point penPos() { return canvas().penPos(); }
    void moveTo(toolkit::Point p) { canvas().moveTo(p); }

    // A press leaves a dot: a line of zero length at the pointer.
    void press(int x, int y);
    // With the left or the right button held a move draws; otherwise it only
    // moves the pen position.
    void move(toolkit::ShiftState shift, int x, int y);
    // Whitens the clearing area and keeps the pen as it was.
    void clear();
    // Whitens the clearing area with a white pen and brush, which stay white.
    void whiten();

    // The edge points: where a move over the strips and columns around the
    // painting puts the pen position.
    toolkit::Point leftEdge(int y) const { return {0, y}; }
    toolkit::Point rightEdge(int y) const { return {image_.width(), y}; }
    toolkit::Point topEdge(int x) const { return {x, 0}; }
    toolkit::Point bottomEdge(int x) const { return {x, image_.height()}; }

private:
    toolkit::Image& image_;
};

} // namespace painting
