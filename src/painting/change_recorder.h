// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "graphics/geometry.h"

namespace painting {

// Told of every change the painting makes, in picture pixels, in the order it
// makes them: enough to make each change again on the same picture. A line
// comes as it is drawn; the other calls mark a finished change, with the
// picture as it is afterwards.
class ChangeRecorder {
public:
    virtual ~ChangeRecorder() = default;

    // The picture as it is before a change (a line, a clear, an undo, ...).
    virtual void aboutToChange(const graphics::Bitmap& picture) = 0;
    // A line from `from` to `to` with this pen; `drawn` is what it changed.
    virtual void line(const graphics::Bitmap& picture, graphics::Point from, graphics::Point to,
                      const graphics::Pen& pen, const graphics::Rect& drawn) = 0;
    // The step the lines drew ended (a stroke's release).
    virtual void stepEnded(const graphics::Bitmap& picture) = 0;
    virtual void cleared(const graphics::Bitmap& picture) = 0;
    // Another whole picture came in as one step (paste, drop).
    virtual void replacedWhole(const graphics::Bitmap& picture) = 0;
    // An undo or redo changed `area` (the whole picture when its size changed).
    virtual void undone(const graphics::Bitmap& picture, const graphics::Rect& area) = 0;
    virtual void redone(const graphics::Bitmap& picture, const graphics::Rect& area) = 0;
};

} // namespace painting
