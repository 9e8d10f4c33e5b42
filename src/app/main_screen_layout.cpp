#include "app/main_screen_layout.h"

#include "resources/embedded.h"
#include "toolkit/bmp.h"
#include "toolkit/greyed.h"

namespace app::layout {

using toolkit::Cursor;
using toolkit::Rect;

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

toolkit::Panel& createStrip(toolkit::Window& window, const char* name, int top) {
    return window.add<toolkit::Panel>(
        name, Rect::ofSize(paintingLeft, top, painting::Painting::areaWidth, stripHeight));
}

toolkit::Panel& createColumn(toolkit::Window& window, const char* name, int left) {
    return window.add<toolkit::Panel>(
        name, Rect::ofSize(left, paintingTop, columnWidth, painting::Painting::areaHeight));
}

std::array<toolkit::Bevel*, 4> createBevels(toolkit::Window& window) {
    std::array<toolkit::Bevel*, 4> bevels{};
    for (std::size_t i = 0; i < bevelTable.size(); ++i)
        bevels[i] = &window.add<toolkit::Bevel>(bevelTable[i].name, bevelTable[i].bounds);
    return bevels;
}

toolkit::Image& createPainting(toolkit::Window& window) {
    return window.add<toolkit::Image>("Image",
                                      Rect::ofSize(paintingLeft, paintingTop,
                                                   painting::Painting::areaWidth,
                                                   painting::Painting::areaHeight),
                                      Cursor::Hand, toolkit::Image::Options{.stretch = true});
}

toolkit::Image& createPictureButton(toolkit::Control& parent, const char* name, int left,
                                    const toolkit::Bitmap& picture) {
    auto& button =
        parent.add<toolkit::Image>(name, Rect::ofSize(left, 0, stripHeight, stripHeight),
                                   Cursor::Hand, toolkit::Image::Options{.transparent = true});
    button.show(&picture);
    return button;
}

// A thumbnail or width preview: a square picture control in the row's cell.
toolkit::Image* createCell(toolkit::Panel& strip, const char* name, std::size_t row, int size,
                           Cursor cursor, toolkit::Image::Options options) {
    return &strip.add<toolkit::Image>(name, Rect::ofSize(cellLeft(row), 0, size, size), cursor,
                                      options);
}

storage::Thumbnails createThumbnails(toolkit::Panel& slotStrip) {
    storage::Thumbnails thumbnails{};
    for (std::size_t i = 0; i < thumbnails.size(); ++i)
        thumbnails[i] = createCell(slotStrip, storage::slotTable[i].thumbnail, i,
                                   storage::thumbnailSize, Cursor::Hand, {.stretch = true});
    return thumbnails;
}

painting::Swatches createSwatches(toolkit::Panel& leftColours, toolkit::Panel& rightColours) {
    painting::Swatches swatches{};
    int leftRows = 0;
    int rightRows = 0;
    for (std::size_t i = 0; i < painting::swatchTable.size(); ++i) {
        const painting::SwatchRow& s = painting::swatchTable[i];
        const bool left = s.column == painting::Column::Left;
        int& row = left ? leftRows : rightRows;
        swatches[i] =
            &(left ? leftColours : rightColours)
                 .add<toolkit::Shape>(s.name,
                                      Rect::ofSize(0, painting::swatchSize * row++,
                                                   painting::swatchSize, painting::swatchSize),
                                      s.fill, s.fill, painting::swatchOutlineWidth);
    }
    return swatches;
}

painting::Previews createPreviews(toolkit::Panel& widthStrip) {
    painting::Previews previews{};
    for (std::size_t i = 0; i < previews.size(); ++i)
        previews[i] = createCell(widthStrip, painting::previewTable[i].name, i,
                                 painting::previewSize, Cursor::Arrow, {});
    return previews;
}

} // namespace

ButtonPictures decodeButtonPictures() {
    ButtonPictures p{toolkit::bmp::read(resources::pictures("clear.bmp")),
                     toolkit::bmp::read(resources::pictures("stop.bmp")),
                     toolkit::bmp::read(resources::pictures("undo.bmp")),
                     toolkit::bmp::read(resources::pictures("redo.bmp")),
                     {},
                     {}};
    p.undoGreyed = toolkit::greyed(p.undo);
    p.redoGreyed = toolkit::greyed(p.redo);
    return p;
}

Controls::Controls(toolkit::Window& window, const ButtonPictures& pictures)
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
