// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/cursor_shape.h"

namespace host {

// Hand becomes Qt's pointing hand and Busy its wait cursor. Default, Arrow and any value the
// switch does not name all fall through to the plain arrow.
Qt::CursorShape cursorShape(ui::Cursor cursor) {
    switch (cursor) {
    case ui::Cursor::Hand:
        return Qt::PointingHandCursor;
    case ui::Cursor::Busy:
        return Qt::WaitCursor;
    case ui::Cursor::Default:
    case ui::Cursor::Arrow:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace host
