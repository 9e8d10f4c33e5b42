// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "ui/window.h"

namespace host {

// The whole client area rendered into a picture of its own and made opaque,
// as the client widget shows it. It needs no Qt, so the program can make it
// on another thread while Qt starts.
graphics::Bitmap renderClientArea(ui::Window& window);

} // namespace host
