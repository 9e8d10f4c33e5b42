// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/client_picture.h"

#include "host/opaque_pixels.h"

namespace host {

// Renders the whole client area into a new 32-bit picture of the window's size, then makes that
// rectangle opaque: the size and depth that the client widget's constructor requires.
graphics::Bitmap renderClientArea(ui::Window& window) {
    graphics::Bitmap picture(window.width(), window.height(), 32);
    const graphics::Rect whole{0, 0, window.width(), window.height()};
    ui::renderWindow(window, picture, whole);
    makeOpaque(picture, whole);
    return picture;
}

} // namespace host
