/*
 * Draws with the pen of the picture control's current canvas: a press leaves a dot, a move draws
 * while a button is held, and clearing paints a white rectangle over the fixed clearing area.
 */
#include "painting/drawing_board.h"

namespace painting {

using toolkit::ShiftState;

void DrawingBoard::press(int x, int y) {
    toolkit::Canvas& c = canvas();
    c.moveTo({x, y});
    c.lineTo({x, y});
}

void DrawingBoard::move(ShiftState shift, int x, int y) {
    toolkit::Canvas& c = canvas();
    if (shift.has(ShiftState::Left) || shift.has(ShiftState::Right))
        c.lineTo({x, y});
    else
        c.moveTo({x, y});
}

void DrawingBoard::clear() {
    toolkit::Canvas& c = canvas();
    const toolkit::Pen saved = c.pen;
    c.pen.colour = toolkit::clWhite;
    c.brush.colour = toolkit::clWhite;
    c.rectangle(0, 0, clearWidth, clearHeight);
    // Only the pen is restored, so the brush stays white after a clear.
    c.pen = saved;
}

void DrawingBoard::whiten() {
    toolkit::Canvas& c = canvas();
    c.pen.colour = toolkit::clWhite;
    c.brush.colour = toolkit::clWhite;
    c.rectangle(0, 0, clearWidth, clearHeight);
}

} // namespace painting
