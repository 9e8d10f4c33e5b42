#include "host/cursor_shape.h"

namespace host {

Qt::CursorShape cursorShape(toolkit::Cursor cursor) {
    switch (cursor) {
    case toolkit::Cursor::Hand:
        return Qt::PointingHandCursor;
    case toolkit::Cursor::Busy:
        return Qt::WaitCursor;
    case toolkit::Cursor::Default:
    case toolkit::Cursor::Arrow:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace host
