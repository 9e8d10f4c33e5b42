// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdexcept>

namespace bench::input {

// The whole window area is read once, from its origin; a null image from XGetImage throws, and the
// image is freed only by the destructor, copying being deleted.
WindowPixels::WindowPixels(Display* display, unsigned long window, int width, int height)
    : image_(XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                       static_cast<unsigned>(height), AllPlanes, ZPixmap)) {
    if (!image_)
        throw std::runtime_error("cannot read the window's pixels back");
}

WindowPixels::~WindowPixels() {
    XDestroyImage(image_);
}

bool WindowPixels::white(Point p) const {
    if (p.x < 0 || p.y < 0 || p.x >= image_->width || p.y >= image_->height)
        return false;
    // Only the low 24 bits of the pixel value are compared, so any bits above them do not matter.
    return (XGetPixel(image_, p.x, p.y) & 0xffffff) == 0xffffff;
}

} // namespace bench::input
