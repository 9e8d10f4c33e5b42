#include "app/main_screen_layout.h"

#include "graphics/bmp.h"
#include "graphics/greyed.h"
#include "resources/embedded.h"

namespace app::layout {

using graphics::Rect;
using ui::Cursor;

namespace {

// The painting's top-left corner; the strips above and below it and the
// columns beside it are 64 pixels high or wide, as are the picture buttons.
constexpr int paintingLeft = 65, paintingTop = 65;
constexpr int stripHeight = 64, columnWidth = 64;
constexpr int leftColumnLeft = 0, rightColumnLeft = 667, widthStripTop = 578;
// Thumbnails and previews: the first one's left edge in its strip, and the
// distance from one to the next.
constexpr int firstCellLeft = 124, cellPitch = 72;
// Clear and stop in the window's top corners; undo and redo centred in the
// slot strip's free parts left and right of the thumbnails.
constexpr int clearButtonLeft = 0, stopButtonLeft = 666;
constexpr int undoButtonLeft = 30, redoButtonLeft = 506;

struct BevelRow {
    const char* name;
    Rect bounds;
};

// The four one-pixel lines that frame the painting.
constexpr std::array<BevelRow, 4> bevelTable{{
    {"Bevel1", Rect::ofSize(64, 64, 1, 514)},
    {"Bevel2", Rect::ofSize(666, 64, 1, 514)},
    {"Bevel3", Rect::ofSize(64, 64, 602, 1)},
    {"Bevel4", Rect::ofSize(64, 577, 602, 1)},
}};

int cellLeft(std::size_t row) {
    return firstCellLeft + cellPitch * static_cast<int>(row);
}

ui::Panel& createStrip(ui::Window& window, const char* name, int top) {
    return window.add<ui::Panel>(
        name, Rect::ofSize(paintingLeft, top, painting::Painting::areaWidth, stripHeight));
}

ui::Panel& createColumn(ui::Window& window, const char* name, int left) {
    return window.add<ui::Panel>(
        name, Rect::ofSize(left, paintingTop, columnWidth, painting::Painting::areaHeight));
}

std::array<ui::Bevel*, 4> createBevels(ui::Window& window) {
    std::array<ui::Bevel*, 4> bevels{};
    for (std::size_t i = 0; i < bevelTable.size(); ++i)
        bevels[i] = &window.add<ui::Bevel>(bevelTable[i].name, bevelTable[i].bounds);
    return bevels;
}

ui::Image& createPainting(ui::Window& window) {
    return window.add<ui::Image>("Image",
                                 Rect::ofSize(paintingLeft, paintingTop,
                                              painting::Painting::areaWidth,
                                              painting::Painting::areaHeight),
                                 Cursor::Hand, ui::Image::Options{.stretch = true});
}

ui::Image& createPictureButton(ui::Control& parent, const char* name, int left,
                               const graphics::Bitmap& picture) {
    auto& button = parent.add<ui::Image>(name, Rect::ofSize(left, 0, stripHeight, stripHeight),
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
                     {}};
    p.undoGreyed = graphics::greyed(p.undo);
    p.redoGreyed = graphics::greyed(p.redo);
    return p;
}

Controls::Controls(ui::Window& window, const ButtonPictures& pictures)
    : bevels(createBevels(window)), painting(createPainting(window)),
      stopButton(createPictureButton(window, "Stop", stopButtonLeft, pictures.stop)),
      clearButton(createPictureButton(window, "Clear", clearButtonLeft, pictures.clear)),
      slotStrip(createStrip(window, "BMPPanel", 0)), thumbnails(createThumbnails(slotStrip)),
      undoButton(createPictureButton(slotStrip, "Undo", undoButtonLeft, pictures.undoGreyed)),
      redoButton(createPictureButton(slotStrip, "Redo", redoButtonLeft, pictures.redoGreyed)),
      leftColours(createColumn(window, "ColorPanel1", leftColumnLeft)),
      rightColours(createColumn(window, "ColorPanel2", rightColumnLeft)),
      swatches(createSwatches(leftColours, rightColours)),
      widthStrip(createStrip(window, "LinePanel", widthStripTop)),
      previews(createPreviews(widthStrip)) {}

} // namespace app::layout
