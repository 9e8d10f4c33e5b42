#pragma once

#include "toolkit/pointer.h"

#include <Qt>

namespace host {

// The window system's pointer shape for one of ours.
Qt::CursorShape cursorShape(toolkit::Cursor cursor);

} // namespace host
