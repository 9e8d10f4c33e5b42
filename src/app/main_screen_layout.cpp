// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/main_screen_layout.h"

#include "app/pause_picture.h"
#include "graphics/bmp.h"
#include "graphics/greyed.h"
#include "resources/embedded.h"

namespace app::layout {

using graphics::Rect;
using ui::Cursor;

namespace {

using painting::Painting;

// Outside in, from the top-left corner: the strip above the painting and the
// column beside it, 64 pixels high or wide as are the picture buttons, then the
// one-pixel frame, then the painting.
constexpr int stripHeight = 64, columnWidth = 64;
constexpr int leftColumnLeft = 0;
constexpr int frameLeft = leftColumnLeft + columnWidth, frameTop = stripHeight;
constexpr int paintingLeft = frameLeft + 1, paintingTop = frameTop + 1;
// Past the painting the frame's bottom line touches it and its right line
// stands one pixel off; the width strip and the right column follow.
constexpr int frameRight = paintingLeft + Painting::areaWidth + 1;
constexpr int frameBottom = paintingTop + Painting::areaHeight;
constexpr int rightColumnLeft = frameRight + 1, widthStripTop = frameBottom + 1;
static_assert(rightColumnLeft + columnWidth == clientWidth);
static_assert(widthStripTop + stripHeight == clientHeight);

// Thumbnails and previews: the first one's left edge in its strip, and the
// distance from one to the next.
constexpr int firstCellLeft = 124, cellPitch = 72;

constexpr int cellLeft(std::size_t row) {
    return firstCellLeft + cellPitch * static_cast<int>(row);
}

// Clear and stop in the window's top corners; undo and redo centred in the
// slot strip's free parts left and right of the thumbnails.
constexpr int clearButtonLeft = 0, stopButtonLeft = 666;
constexpr int thumbnailsRight = cellLeft(slotTable.size() - 1) + thumbnailSize;
constexpr int undoButtonLeft = (firstCellLeft - stripHeight) / 2;
constexpr int redoButtonLeft =
    thumbnailsRight + (Painting::areaWidth - thumbnailsRight - stripHeight) / 2;

struct BevelRow {
    const char* name;
    Rect bounds;
};

// The four one-pixel lines that frame the painting.
constexpr std::array<BevelRow, 4> bevelTable{{
    {"leftBevel", {frameLeft, frameTop, frameLeft + 1, frameBottom + 1}},
    {"rightBevel", {frameRight, frameTop, frameRight + 1, frameBottom + 1}},
    {"topBevel", {frameLeft, frameTop, frameRight, frameTop + 1}},
    {"bottomBevel", {frameLeft, frameBottom, frameRight, frameBottom + 1}},
}};

ui::Panel& createStrip(ui::Window& window, const char* name, int top) {
    return window.add<ui::Panel>(name,
                                 Rect::ofSize(paintingLeft, top, Painting::areaWidth, stripHeight));
}

ui::Panel& createColumn(ui::Window& window, const char* name, int left) {
    return window.add<ui::Panel>(
        name, Rect::ofSize(left, paintingTop, columnWidth, Painting::areaHeight));
}

std::array<ui::Bevel*, 4> createBevels(ui::Window& window) {
    std::array<ui::Bevel*, 4> bevels{};
    for (std::size_t i = 0; i < bevelTable.size(); ++i)
        bevels[i] = &window.add<ui::Bevel>(bevelTable[i].name, bevelTable[i].bounds);
    return bevels;
}

ui::Image& createPainting(ui::Window& window) {
    return window.add<ui::Image>(
        "painting",
        Rect::ofSize(paintingLeft, paintingTop, Painting::areaWidth, Painting::areaHeight),
        Cursor::Hand, ui::Image::Options{.stretch = true});
}

ui::Image& createPictureButton(ui::Control& parent, const char* name, int left,
                               const graphics::Bitmap& picture, int top = 0) {
    auto& button = parent.add<ui::Image>(name, Rect::ofSize(left, top, stripHeight, stripHeight),
                                         Cursor::Hand, ui::Image::Options{.transparent = true});
    button.show(&picture);
    return button;
}

// A thumbnail or width preview: a square picture control in the row's cell.
ui::Image* createCell(ui::Panel& strip, const char* name, std::size_t row, int size, Cursor cursor,
                      ui::Image::Options options) {
    return &strip.add<ui::Image>(name, Rect::ofSize(cellLeft(row), 0, size, size), cursor, options);
}

Thumbnails createThumbnails(ui::Panel& slotStrip) {
    Thumbnails thumbnails{};
    for (std::size_t i = 0; i < thumbnails.size(); ++i)
        thumbnails[i] = createCell(slotStrip, slotTable[i].thumbnail, i, thumbnailSize,
                                   Cursor::Hand, {.stretch = true});
    return thumbnails;
}

Swatches createSwatches(ui::Panel& leftColours, ui::Panel& rightColours) {
    Swatches swatches{};
    int leftRows = 0;
    int rightRows = 0;
    for (std::size_t i = 0; i < swatchTable.size(); ++i) {
        const SwatchRow& s = swatchTable[i];
        const bool left = s.column == Column::Left;
        int& row = left ? leftRows : rightRows;
        swatches[i] = &(left ? leftColours : rightColours)
                           .add<ui::Shape>(
                               s.name, Rect::ofSize(0, swatchSize * row++, swatchSize, swatchSize),
                               s.fill, s.fill, swatchOutlineWidth);
    }
    return swatches;
}

Previews createPreviews(ui::Panel& widthStrip) {
    Previews previews{};
    for (std::size_t i = 0; i < previews.size(); ++i)
        previews[i] =
            createCell(widthStrip, previewTable[i].name, i, previewSize, Cursor::Arrow, {});
    return previews;
}

} // namespace

ButtonPictures decodeButtonPictures() {
    ButtonPictures p{graphics::bmp::read(resources::pictures("clear.bmp")),
                     graphics::bmp::read(resources::pictures("stop.bmp")),
                     graphics::bmp::read(resources::pictures("undo.bmp")),
                     graphics::bmp::read(resources::pictures("redo.bmp")),
                     {},
                     {},
                     drawPausePicture(false),
                     drawPausePicture(true)};
    p.undoGreyed = graphics::greyed(p.undo);
    p.redoGreyed = graphics::greyed(p.redo);
    return p;
}

Controls::Controls(ui::Window& window, const ButtonPictures& pictures)
    : bevels(createBevels(window)), painting(createPainting(window)),
      stopButton(createPictureButton(window, "stopButton", stopButtonLeft, pictures.stop)),
      clearButton(createPictureButton(window, "clearButton", clearButtonLeft, pictures.clear)),
      slotStrip(createStrip(window, "slotStrip", 0)), thumbnails(createThumbnails(slotStrip)),
      undoButton(createPictureButton(slotStrip, "undoButton", undoButtonLeft, pictures.undoGreyed)),
      redoButton(createPictureButton(slotStrip, "redoButton", redoButtonLeft, pictures.redoGreyed)),
      leftColours(createColumn(window, "leftColours", leftColumnLeft)),
      rightColours(createColumn(window, "rightColours", rightColumnLeft)),
      swatches(createSwatches(leftColours, rightColours)),
      widthStrip(createStrip(window, "widthStrip", widthStripTop)),
      previews(createPreviews(widthStrip)),
      pauseButton(createPictureButton(window, "pauseButton", stopButtonLeft, pictures.pause,
                                      widthStripTop)) {
    pauseButton.setHidden(true);
}

} // namespace app::layout
