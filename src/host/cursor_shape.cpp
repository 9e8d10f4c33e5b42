#include "host/cursor_shape.h"

namespace host {

Qt::CursorShape cursorShape(toolkit::Cursor cursor) {
    switch (cursor) {
    case toolkit::Cursor::HandPoint:
        return Qt::PointingHandCursor;
    case toolkit::Cursor::HourGlass:
        return Qt::WaitCursor;
    case toolkit::Cursor::Default:
    case toolkit::Cursor::Arrow:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace host
