// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "motion_path.h"

#include <memory>

struct _XDisplay;
struct _XImage;

namespace bench::input {

// What a window shows at one moment, read back from the X server.
class WindowPixels {
public:
    WindowPixels(_XDisplay* display, unsigned long window, int width, int height);
    ~WindowPixels();
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;

    // Whether the pixel (window coordinates) is white; outside is not.
    bool white(Point p) const;

private:
    _XImage* image_;
};

} // namespace bench::input
