// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/initial_row.h"
#include "graphics/bitmap.h"
#include "painting/painting.h"
#include "ui/control.h"
#include "ui/pointer.h"

#include <array>
#include <cstddef>

namespace app {

struct PreviewRow {
    const char* name;
    int width;
    bool initial = false; // the line width at start-up
};

inline constexpr std::array<PreviewRow, 5> previewTable{{
    {"widthPreview1", 1},
    {"widthPreview2", 2},
    {.name = "widthPreview3", .width = 4, .initial = true},
    {"widthPreview4", 8},
    {"widthPreview5", 16},
}};

inline constexpr std::size_t initialPreview = initialRow(previewTable);
inline constexpr int previewSize = 64;

// The line each preview shows in its width, in the preview's coordinates.
struct SampleLine {
    graphics::Point from;
    graphics::Point to;
};

using Previews = std::array<ui::Image*, previewTable.size()>;

// The width previews below the painting: each shows a sample line in the
// current colour, and the one of the current width carries a frame. The
// previews stay empty until they are first drawn.
class LineWidthPicker {
public:
    LineWidthPicker(Previews previews, SampleLine sample, painting::Painting& painting);
    LineWidthPicker(const LineWidthPicker&) = delete;
    LineWidthPicker& operator=(const LineWidthPicker&) = delete;

    // Redraws the sample lines and the frames from the drawing colour and the
    // line width.
    void update();
    // Chooses the preview's width when it is new and no drawing button is held;
    // returns whether it did.
    bool choose(std::size_t preview, ui::Held held);
    // Chooses the initial preview's width, as the window starts.
    void chooseInitial() { painting_.setLineWidth(previewTable[initialPreview].width); }
    // The edge point below a pointer at x over the preview.
    graphics::Point edgePoint(std::size_t preview, int x) const {
        return painting::Painting::bottomEdge(x + previews_[preview]->bounds().left);
    }

private:
    // The preview's picture, white at its first use.
    graphics::Bitmap& pictureOf(std::size_t preview);

    Previews previews_;
    SampleLine sample_;
    painting::Painting& painting_;
    std::array<graphics::Bitmap, previewTable.size()> pictures_;
};

} // namespace app
