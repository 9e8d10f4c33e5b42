// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/pointer.h"

#include <Qt>

namespace host {

// The window system's pointer shape for one of ours.
Qt::CursorShape cursorShape(ui::Cursor cursor);

} // namespace host
