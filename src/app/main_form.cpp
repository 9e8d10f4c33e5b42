/*
 * Builds the main window from the layout helpers, attaches its menu, and wires every pointer
 * handler to the drawing board, colour palette, width picker and picture slots. Picture buttons
 * act on a press-then-release pattern kept in clickFlags_: a press arms that button's flag, any
 * move over the form, painting, strips, swatches, previews or another button disarms it, and a
 * release acts only on a still-armed flag. Closing goes through CloseGuard, which calls FormClose
 * to save and, when it cannot, the lambda here for a rescue copy. FormCreate must run after
 * construction, since it fills controls the constructor creates.
 */
#include "app/main_form.h"

#include "app/main_form_layout.h"
#include "storage/rescue.h"
#include "toolkit/error.h"

namespace app {

using toolkit::Control;
using toolkit::MouseButton;
using toolkit::ShiftState;

// Members are initialised in their declaration order in the header, which this list follows: the
// controls come before board, palette, widthPicker and pictureSlots because those take the
// controls, and pictureButtons_ comes last because it reads Clear, thumbnails and Stop.
TMainForm::TMainForm(toolkit::Application& app, storage::FolderSource programFolder)
    : app_(app), programFolder_(std::move(programFolder)),
      form_("MainForm", layout::caption, layout::clientWidth, layout::clientHeight),
      closeGuard_([this] { FormClose(); },
                  [this] {
                      // Image is initialised after closeGuard_, so this lambda may run only once
                      // construction has finished.
                      const toolkit::Bitmap* picture = Image.picture();
                      if (!picture) // never: a painting without a picture saves nothing
                          throw toolkit::Error(toolkit::outOfResources);
                      return storage::keepRescueCopy(*picture);
                  },
                  [this](const std::string& message) { app_.report(message); }),
      bevels(layout::createBevels(form_)), Image(layout::createPainting(form_)),
      Stop(layout::createPictureButton(form_, "Stop", 666, "stop.bmp")),
      Clear(layout::createPictureButton(form_, "Clear", 0, "clear.bmp")),
      BMPPanel(layout::createStrip(form_, "BMPPanel", 0)),
      thumbnails(layout::createThumbnails(BMPPanel)),
      ColorPanel1(layout::createColumn(form_, "ColorPanel1", 0)),
      ColorPanel2(layout::createColumn(form_, "ColorPanel2", 667)),
      swatches(layout::createSwatches(ColorPanel1, ColorPanel2)),
      LinePanel(layout::createStrip(form_, "LinePanel", 578)),
      previews(layout::createPreviews(LinePanel)), board(Image), palette(swatches, board),
      widthPicker(previews, board), pictureSlots(thumbnails, board, programFolder_, app.services()),
      pictureButtons_{&Clear,        thumbnails[0], thumbnails[1], thumbnails[2],
                      thumbnails[3], thumbnails[4], &Stop} {
    // Menu commands and handlers capture this and name the controls, so both are attached only
    // once every member exists.
    buildMenu();
    wire();
}

void TMainForm::buildMenu() {
    using toolkit::MenuItem;
    // One Load Image entry per slot-table row; each lambda holds its own copy of i, so each item
    // swaps its own slot.
    std::vector<MenuItem> slotItems;
    for (std::size_t i = 0; i < storage::slotTable.size(); ++i)
        slotItems.push_back(MenuItem::command(storage::slotTable[i].menuItem,
                                              storage::slotTable[i].caption,
                                              [this, i] { SlotSwap(i); }));
    form_.menu = MenuItem::submenu(
        "MainMenu1", "",
        {MenuItem::submenu("File1", "File",
                           {MenuItem::command("ClearBitmap1", "&Clear Current Painting",
                                              [this] { ClearBitmap1Click(); }),
                            MenuItem::submenu("LoadImage1", "&Load Image", std::move(slotItems)),
                            MenuItem::blank(),
                            MenuItem::command("Exit", "&Exit", [this] { ExitClick(); })}),
         MenuItem::command("About1", "About", [this] { About1Click(); })});
}

void TMainForm::wire() {
    // Moving over the bare form disarms every picture button.
    form_.onMouseMove = [this](Control&, ShiftState s, int x, int y) { FormMouseMove(s, x, y); };
    Image.onMouseDown = [this](Control&, MouseButton b, ShiftState s, int x, int y) {
        ImageMouseDown(b, s, x, y);
    };
    Image.onMouseMove = [this](Control&, ShiftState s, int x, int y) { ImageMouseMove(s, x, y); };
    BMPPanel.onMouseMove = [this](Control&, ShiftState s, int x, int y) {
        BMPPanelMouseMove(s, x, y);
    };
    LinePanel.onMouseMove = [this](Control&, ShiftState s, int x, int y) {
        LinePanelMouseMove(s, x, y);
    };
    // Swatch i is bound to row i of the swatch table, so SelectColour can look up that row's
    // colour.
    for (std::size_t i = 0; i < swatches.size(); ++i)
        swatches[i]->onMouseMove = [this, i](Control&, ShiftState s, int, int y) {
            SelectColour(i, s, y);
        };
    for (std::size_t i = 0; i < previews.size(); ++i)
        previews[i]->onMouseMove = [this, i](Control&, ShiftState s, int x, int) {
            SelectLine(i, s, x);
        };
    // Index i follows pictureButtons_: Clear, then thumbnails 0 to 4, then Stop. clearButton,
    // firstSlotButton and stopButton must name these same rows, because PictureButtonUp and
    // PictureButtonMove decide by them.
    for (std::size_t i = 0; i < pictureButtons_.size(); ++i) {
        Control& button = *pictureButtons_[i];
        button.onMouseDown = [this, i](Control&, MouseButton, ShiftState, int, int) {
            PictureButtonDown(i);
        };
        button.onMouseMove = [this, i](Control&, ShiftState, int x, int) {
            PictureButtonMove(i, x);
        };
        button.onMouseUp = [this, i](Control&, MouseButton, ShiftState, int, int) {
            PictureButtonUp(i);
        };
    }
}

// The colour and line width are set on the board before UpdateLineStyles, so the previews are
// drawn with them. An exception from any step leaves the steps after it undone.
void TMainForm::FormCreate() {
    const std::string last = storage::pathOf(programFolder_, storage::lastPictureFile);
    if (storage::holdsPicture(last))
        storage::loadPicture(Image, last);
    else
        board.whiten();
    // The palette is then marked black to match the board's starting colour.
    board.setColour(toolkit::clBlack);
    board.setLineWidth(4);
    palette.markBlack();
    UpdateLineStyles();
    for (std::size_t slot = 0; slot < storage::slotTable.size(); ++slot)
        pictureSlots.loadThumbnail(slot);
}

void TMainForm::FormClose() {
    storage::savePicture(Image, storage::pathOf(programFolder_, storage::lastPictureFile));
}

bool TMainForm::closeRequested() {
    return closeGuard_.closeRequested();
}

std::optional<std::string> TMainForm::programEnding() {
    return closeGuard_.programEnding();
}

void TMainForm::FormMouseMove(ShiftState, int, int) {
    ResetClicks();
}

void TMainForm::ImageMouseDown(MouseButton, ShiftState, int x, int y) {
    board.press(x, y);
}

void TMainForm::ImageMouseMove(ShiftState shift, int x, int y) {
    board.move(shift, x, y);
    ResetClicks();
}

// The strip starts at the painting's left edge and spans its width, so x in the strip is the same
// column on the painting.
void TMainForm::BMPPanelMouseMove(ShiftState, int x, int) {
    board.moveTo(board.topEdge(x));
    ResetClicks();
}

void TMainForm::LinePanelMouseMove(ShiftState, int x, int) {
    board.moveTo(board.bottomEdge(x));
    ResetClicks();
}

// choose returns true when the selection changed, and only then are the previews redrawn. The pen
// moves in either case.
void TMainForm::SelectColour(std::size_t swatch, ShiftState shift, int y) {
    if (palette.choose(swatch, shift))
        UpdateLineStyles();
    board.moveTo(palette.edgePoint(swatch, y));
    ResetClicks();
}

void TMainForm::SelectLine(std::size_t preview, ShiftState shift, int x) {
    if (widthPicker.choose(preview, shift))
        UpdateLineStyles();
    board.moveTo(widthPicker.edgePoint(preview, x));
    ResetClicks();
}

void TMainForm::PictureButtonDown(std::size_t button) {
    clickFlags_[button] = true;
}

// A thumbnail's x is local to it, so the slot's left offset turns it into strip x. For example, a
// slot with left 130 and x 10 gives topEdge(140). Clear and Stop lie outside the strip and leave
// the pen where it is.
void TMainForm::PictureButtonMove(std::size_t button, int x) {
    if (button >= firstSlotButton && button < stopButton)
        board.moveTo(board.topEdge(x + storage::slotTable[button - firstSlotButton].left));
    for (std::size_t other = 0; other < clickFlags_.size(); ++other)
        if (other != button)
            clickFlags_[other] = false;
}

// Only a button armed by its own press, with no move elsewhere since, acts on release.
void TMainForm::PictureButtonUp(std::size_t button) {
    if (!clickFlags_[button])
        return;
    if (button == clearButton)
        ClearBitmap1Click();
    else if (button == stopButton)
        ExitClick();
    else
        SlotSwap(button - firstSlotButton);
}

void TMainForm::ClearBitmap1Click() {
    board.clear();
}

void TMainForm::ExitClick() {
    app_.services().closeMainWindow();
}

void TMainForm::About1Click() {
    if (showAboutBox)
        showAboutBox();
}

void TMainForm::SlotSwap(std::size_t slot) {
    pictureSlots.swap(slot);
}

void TMainForm::UpdateLineStyles() {
    widthPicker.update();
}

void TMainForm::ResetClicks() {
    clickFlags_.fill(false);
}

} // namespace app
