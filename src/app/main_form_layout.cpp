/*
 * Creates the main window's controls at fixed places, either on the form or inside a panel, and
 * hands back references or pointers that the form keeps. The painting is 600 by 512 pixels at (65,
 * 65), with one-pixel bevels around it. Strips 64 pixels high span its width above and below, and
 * 64-pixel columns run down beside it. Controls appear in the order these functions are called,
 * and slots, swatches and previews follow the rows of their tables.
 */
#include "app/main_form_layout.h"

#include "painting/colour_palette.h"
#include "painting/line_width_picker.h"
#include "resources/embedded.h"
#include "storage/picture_slots.h"
#include "toolkit/bmp.h"

namespace app::layout {

using toolkit::Cursor;
using toolkit::Rect;

namespace {

// With these values the painting covers x 65 to 664 and y 65 to 576. Strips share its left and
// width, so a strip's x maps to the same painting column.
constexpr int paintingLeft = 65;
constexpr int paintingTop = 65;
constexpr int paintingWidth = 600;
constexpr int paintingHeight = 512;
constexpr int stripHeight = 64;
constexpr int columnWidth = 64;

struct BevelSpec {
    const char* name;
    Rect bounds;
};

// The four one-pixel lines that frame the painting.
constexpr std::array<BevelSpec, 4> bevelTable{{
    {"Bevel1", Rect::ofSize(64, 64, 1, 514)},
    {"Bevel2", Rect::ofSize(666, 64, 1, 514)},
    {"Bevel3", Rect::ofSize(64, 64, 602, 1)},
    {"Bevel4", Rect::ofSize(64, 577, 602, 1)},
}};

} // namespace

std::array<toolkit::Bevel*, 4> createBevels(toolkit::Form& form) {
    std::array<toolkit::Bevel*, 4> bevels{};
    for (std::size_t i = 0; i < bevelTable.size(); ++i)
        bevels[i] = &form.add<toolkit::Bevel>(bevelTable[i].name, bevelTable[i].bounds);
    return bevels;
}

// stretch scales whatever picture is shown to the 600 by 512 area.
toolkit::Image& createPainting(toolkit::Form& form) {
    return form.add<toolkit::Image>(
        "Image", Rect::ofSize(paintingLeft, paintingTop, paintingWidth, paintingHeight),
        Cursor::HandPoint, toolkit::Image::Options{.stretch = true});
}

// A square of stripHeight at the form's top row. Its picture is read from the built-in resources
// as it is created, so it shows from the first frame.
toolkit::Image& createPictureButton(toolkit::Form& form, const char* name, int left,
                                    const char* pictureFile) {
    auto& button =
        form.add<toolkit::Image>(name, Rect::ofSize(left, 0, stripHeight, stripHeight),
                                 Cursor::HandPoint, toolkit::Image::Options{.transparent = true});
    button.setPicture(toolkit::bmp::read(resources::pictures(pictureFile)));
    return button;
}

toolkit::Panel& createStrip(toolkit::Form& form, const char* name, int top) {
    return form.add<toolkit::Panel>(name,
                                    Rect::ofSize(paintingLeft, top, paintingWidth, stripHeight));
}

toolkit::Panel& createColumn(toolkit::Form& form, const char* name, int left) {
    return form.add<toolkit::Panel>(name,
                                    Rect::ofSize(left, paintingTop, columnWidth, paintingHeight));
}

// One thumbnail per slot-table row, at that row's left within the strip, so the coordinates are
// local to the strip and not to the form.
std::array<toolkit::Image*, 5> createThumbnails(toolkit::Panel& strip) {
    std::array<toolkit::Image*, 5> thumbnails{};
    for (std::size_t i = 0; i < storage::slotTable.size(); ++i) {
        const storage::SlotSpec& s = storage::slotTable[i];
        thumbnails[i] = &strip.add<toolkit::Image>(
            s.thumbnail, Rect::ofSize(s.left, 0, storage::thumbnailSize, storage::thumbnailSize),
            Cursor::HandPoint, toolkit::Image::Options{.stretch = true});
    }
    return thumbnails;
}

// Each swatch row picks its column from the table. top is measured inside that column, so both
// columns start their rows at 0.
std::array<toolkit::Shape*, 16> createSwatches(toolkit::Panel& left, toolkit::Panel& right) {
    std::array<toolkit::Shape*, 16> swatches{};
    for (std::size_t i = 0; i < painting::swatchTable.size(); ++i) {
        const painting::SwatchSpec& s = painting::swatchTable[i];
        toolkit::Panel& column = s.column == painting::Column::Left ? left : right;
        swatches[i] = &column.add<toolkit::Shape>(
            s.name, Rect::ofSize(0, s.top, painting::swatchSize, painting::swatchSize), s.fill,
            s.fill, painting::swatchOutlineWidth);
    }
    return swatches;
}

// Previews use the arrow cursor and no stretch, unlike the hand-pointer picture controls.
std::array<toolkit::Image*, 5> createPreviews(toolkit::Panel& strip) {
    std::array<toolkit::Image*, 5> previews{};
    for (std::size_t i = 0; i < painting::previewTable.size(); ++i) {
        const painting::PreviewSpec& p = painting::previewTable[i];
        previews[i] = &strip.add<toolkit::Image>(
            p.name, Rect::ofSize(p.left, 0, painting::previewSize, painting::previewSize),
            Cursor::Arrow, toolkit::Image::Options{});
    }
    return previews;
}

} // namespace app::layout
