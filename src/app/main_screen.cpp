// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/main_screen.h"

#include "app/unreadable_picture.h"
#include "graphics/error.h"
#include "graphics/fitted_picture.h"
#include "storage/rescue.h"

namespace app {

using ui::PointerEvent;

// controls_ is given buttonPictures_, and makePictureButtons reads controls_, so each member must
// be declared after the ones it uses. This CloseGuard takes four callbacks: save, rescue copy,
// report, and a yes/no question sent through the host services.
MainScreen::MainScreen(ui::Application& app, storage::FolderSource programFolder)
    : app_(app), programFolder_(std::move(programFolder)),
      buttonPictures_(layout::decodeButtonPictures()),
      window_("mainScreen", layout::caption, layout::clientWidth, layout::clientHeight),
      controls_(window_, buttonPictures_), journal_(programFolder_, painting_),
      palette_(controls_.swatches, painting_),
      widthPicker_(controls_.previews, layout::previewSample, painting_),
      slots_(controls_.thumbnails, programFolder_, app.services()),
      pictureButtons_(makePictureButtons()),
      closeGuard_(
          [this] { saveOnClose(); },
          [this] { return storage::keepRescueCopy(painting_.current(), paintingOriginal_); },
          [this](const std::string& message) { app_.report(message); },
          [this](const std::string& question) { return app_.services().confirm(question); }),
      accessMenu_(window_) {
    // A change redraws only the changed area. A replacement shows the whole new picture.
    painting_.onChanged = [this](const graphics::Rect& area) {
        controls_.painting.pictureChanged(area);
    };
    painting_.onReplaced = [this] { controls_.painting.show(painting_.picture()); };
    // showWhatUndoCanDo dereferences undoItem_ and redoItem_, which buildMenu sets, so this
    // callback must not fire before buildMenu has run.
    painting_.setOnUndoRedoChanged([this] { showWhatUndoCanDo(); });
    buildMenu();
    wire();
}

// Each row pairs a control with its command and a canAct test. Only undo and redo can refuse,
// according to the painting's history. canAct governs the pressed look in showPressedLook.
PictureButtons MainScreen::makePictureButtons() {
    const auto always = [] { return true; };
    PictureButtons buttons{};
    buttons[clearRow] = {&controls_.clearButton, [this] { clearPainting(); }, always};
    for (std::size_t slot = 0; slot < slotTable.size(); ++slot)
        buttons[firstSlotRow + slot] = {controls_.thumbnails[slot],
                                        [this, slot] { swapSlot(slot); }, always};
    buttons[stopRow] = {&controls_.stopButton, [this] { exit(); }, always};
    buttons[undoRow] = {&controls_.undoButton, [this] { undo(); },
                        [this] { return painting_.canUndo(); }};
    buttons[redoRow] = {&controls_.redoButton, [this] { redo(); },
                        [this] { return painting_.canRedo(); }};
    buttons[pauseRow] = {&controls_.pauseButton, [this] { toggleDwellPause(); }, always};
    return buttons;
}

void MainScreen::showWhatUndoCanDo() {
    const bool canUndo = painting_.canUndo();
    const bool canRedo = painting_.canRedo();
    // Each button switches between its normal and greyed picture. showPressedLook then drops the
    // pressed look from a greyed button that is still held.
    controls_.undoButton.show(canUndo ? &buttonPictures_.undo : &buttonPictures_.undoGreyed);
    controls_.redoButton.show(canRedo ? &buttonPictures_.redo : &buttonPictures_.redoGreyed);
    window_.enableMenuItem(*undoItem_, canUndo);
    window_.enableMenuItem(*redoItem_, canRedo);
    showPressedLook();
}

void MainScreen::buildMenu() {
    using ui::MenuItem;
    window_.menu = MenuItem::submenu("menuBar", "");
    MenuItem& menuBar = window_.menu;
    MenuItem& file = menuBar.add(MenuItem::submenu("fileMenu", "File"));
    file.add(
        MenuItem::command("clearItem", "&Clear Current Painting", [this] { clearPainting(); }));
    MenuItem& load = file.add(MenuItem::submenu("loadMenu", "&Load Image"));
    for (std::size_t slot = 0; slot < slotTable.size(); ++slot)
        load.add(MenuItem::command(slotTable[slot].menuItem, slotTable[slot].caption,
                                   [this, slot] { swapSlot(slot); }));
    file.add(MenuItem::blank());
    addExchangeItems(file, fileExchangeItems, exchange);
    file.add(MenuItem::separatorLine());
    file.add(MenuItem::command("exitItem", "&Exit", [this] { exit(); }));
    MenuItem& edit = menuBar.add(MenuItem::submenu("editMenu", "Edit"));
    undoItem_ = &edit.add(MenuItem::command("undoItem", "&Undo", [this] { undo(); }, {"Ctrl+Z"}));
    redoItem_ = &edit.add(
        MenuItem::command("redoItem", "&Redo", [this] { redo(); }, {"Ctrl+Shift+Z", "Ctrl+Y"}));
    edit.add(MenuItem::separatorLine());
    pasteItem_ = &addExchangeItems(edit, editExchangeItems, exchange);
    accessMenu_.build(menuBar);
    // Choosing an access mode first refreshes how the modes are shown, then tells onAccessChosen
    // if one is connected.
    accessMenu_.onChosen = [this] {
        showAccessModes();
        if (onAccessChosen)
            onAccessChosen();
    };
    menuBar.add(MenuItem::command("aboutItem", "About", [this] { showAbout(); }));
    // Nothing to undo yet.
    undoItem_->enabled = false;
    redoItem_->enabled = false;
    // Until the host has looked at the clipboard.
    pasteItem_->enabled = false;
}

void MainScreen::wire() {
    const layout::Controls& c = controls_;
    window_.onMove = [this](const PointerEvent&) { disarmAll(); };
    c.painting.onPress = [this](const PointerEvent& e) { pressOnPainting(e); };
    c.painting.onMove = [this](const PointerEvent& e) { moveOnPainting(e); };
    c.painting.onRelease = [this](const PointerEvent& e) { releaseOnPainting(e); };
    // Moving across a strip parks the pen on the painting's matching edge at that x, without
    // drawing, and disarms the buttons.
    c.slotStrip.onMove = [this](const PointerEvent& e) {
        painting_.moveTo(painting::Painting::topEdge(e.position.x));
        disarmAll();
    };
    c.widthStrip.onMove = [this](const PointerEvent& e) {
        painting_.moveTo(painting::Painting::bottomEdge(e.position.x));
        disarmAll();
    };
    for (std::size_t i = 0; i < c.swatches.size(); ++i)
        c.swatches[i]->onMove = [this, i](const PointerEvent& e) { moveOverSwatch(i, e); };
    for (std::size_t i = 0; i < c.previews.size(); ++i)
        c.previews[i]->onMove = [this, i](const PointerEvent& e) { moveOverPreview(i, e); };
    for (std::size_t i = 0; i < pictureButtons_.size(); ++i) {
        ui::Control& button = *pictureButtons_[i].control;
        button.onPress = [this, i](const PointerEvent& e) { pressButton(i, e); };
        button.onMove = [this, i](const PointerEvent& e) { moveOverButton(i, e); };
        button.onRelease = [this, i](const PointerEvent& e) { releaseButton(i, e); };
    }
}

void MainScreen::loadPainting() {
    const std::string last = storage::pathOf(programFolder_, storage::lastPictureFile);
    // Without a picture file the painting starts white: its first use makes
    // it so.
    if (!storage::holdsPicture(last))
        return;
    // The original is kept alongside the working picture; saving and the rescue copy both pass it
    // back to storage.
    storage::LoadedPicture loaded = readAtStart(last, [&] { return storage::readPicture(last); });
    paintingOriginal_ = std::move(loaded.original);
    painting_.replace(std::move(loaded.picture));
}

namespace {

// Runs one start-up step; its failure is kept and ends only this step.
template <class Step> void runStep(StartUpFailures& failures, const Step& step) {
    // Catching everything and keeping the exception lets the remaining steps run. The caller
    // decides how to report the failures.
    try {
        step();
    } catch (...) {
        failures.push_back(std::current_exception());
    }
}

} // namespace

// Each step fails on its own: an unreadable last picture still lets the journal resume and the
// colour and width be chosen. Choosing and updating the previews form one step, because the
// previews show the chosen pair.
StartUpFailures MainScreen::beginStart() {
    StartUpFailures failures;
    runStep(failures, [this] { loadPainting(); });
    runStep(failures, [this] { journal_.resume(); });
    runStep(failures, [this] {
        palette_.chooseInitial();
        widthPicker_.chooseInitial();
        updateWidthPreviews();
    });
    return failures;
}

void MainScreen::startReadingThumbnails() {
    // start calls this before beginStart and finishStart collects the result afterwards.
    // thumbnailsRead lets a caller check done() in between.
    thumbnailsBeingRead_ = slots_.readThumbnails();
}

bool MainScreen::thumbnailsRead() const {
    return thumbnailsBeingRead_ && thumbnailsBeingRead_->done();
}

StartUpFailures MainScreen::finishStart() {
    StartUpFailures failures;
    // Without an earlier start, reading begins here. The reset means a later call starts a fresh
    // read.
    if (!thumbnailsBeingRead_)
        startReadingThumbnails();
    ReadThumbnails read = thumbnailsBeingRead_->take();
    thumbnailsBeingRead_.reset();
    for (std::size_t slot = 0; slot < slotTable.size(); ++slot)
        runStep(failures, [&, slot] { slots_.showThumbnail(slot, read[slot]); });
    return failures;
}

StartUpFailures MainScreen::start() {
    startReadingThumbnails();
    StartUpFailures failures = beginStart();
    const StartUpFailures later = finishStart();
    // Failures keep their order: begin-stage failures first, then one per failing slot.
    failures.insert(failures.end(), later.begin(), later.end());
    return failures;
}

// Each failure is rethrown inside app_.handle, which receives it whenever the lambda lets it out.
// A graphics::Error is let out only the first time its text and path pair is seen during this run.
// For example, two failures with the same text on the same file produce one report, while the same
// text on two files produces two. Other exceptions always pass on.
void MainScreen::reportStartUp(const StartUpFailures& failures) {
    for (const std::exception_ptr& failure : failures)
        app_.handle([&] {
            try {
                std::rethrow_exception(failure);
            } catch (const graphics::Error& e) {
                if (toldAtStartUp_.insert(graphics::failureText(e) + '\n' + e.path()).second)
                    throw;
            }
        });
}

void MainScreen::saveOnClose() {
    const graphics::Bitmap* picture = painting_.picture();
    // With no picture yet there is nothing to save.
    if (!picture)
        return;
    // The journal is settled before the file is written and marked saved only after it. If
    // savePicture throws, saved() is skipped and the exception reaches CloseGuard.
    journal_.settle({picture});
    storage::savePicture(*picture, paintingOriginal_,
                         storage::pathOf(programFolder_, storage::lastPictureFile));
    journal_.saved();
}

bool MainScreen::closeRequested() {
    return closeGuard_.closeRequested();
}

std::optional<std::string> MainScreen::programEnding() {
    return closeGuard_.programEnding();
}

void MainScreen::pressOnPainting(const PointerEvent& event) {
    // Each finger draws its own line, beside the others.
    if (event.kind == ui::PointerKind::Touch) {
        painting_.beginFingerStroke(event.id, event.position);
        return;
    }
    // A press with no other drawing button held starts a stroke of its own,
    // even when the release of the last one went elsewhere.
    const ui::Held others(event.held.flags() & ~ui::Held::of(event.button));
    if (!others.drawing())
        painting_.endStroke();
    painting_.beginStroke(event.position);
}

void MainScreen::moveOnPainting(const PointerEvent& event) {
    // A finger with a drawing button held extends its own stroke by id, and a mouse extends the
    // single stroke. With nothing drawing held, the stroke ends and the pen only follows the
    // pointer.
    if (event.kind == ui::PointerKind::Touch && event.held.drawing()) {
        painting_.fingerStrokeTo(event.id, event.position);
    } else if (event.held.drawing()) {
        painting_.strokeTo(event.position);
    } else {
        painting_.endStroke();
        painting_.moveTo(event.position);
    }
    disarmAll();
}

void MainScreen::releaseOnPainting(const PointerEvent& event) {
    if (event.kind == ui::PointerKind::Touch) {
        painting_.endFingerStroke(event.id);
        return;
    }
    // The stroke ends when no drawing button is held any more.
    if (!event.held.drawing())
        painting_.endStroke();
}

void MainScreen::moveOverSwatch(std::size_t swatch, const PointerEvent& event) {
    // While dwelling, a rest chooses (chooseByDwell), so that a glance across
    // the column changes nothing.
    if (!accessModes().dwell && palette_.choose(swatch, event.held))
        updateWidthPreviews();
    // The pen moves to the swatch's edge point whether or not the choice changed.
    painting_.moveTo(palette_.edgePoint(swatch, event.position.y));
    disarmAll();
}

void MainScreen::moveOverPreview(std::size_t preview, const PointerEvent& event) {
    if (!accessModes().dwell && widthPicker_.choose(preview, event.held))
        updateWidthPreviews();
    painting_.moveTo(widthPicker_.edgePoint(preview, event.position.x));
    disarmAll();
}

void MainScreen::pressButton(std::size_t button, const PointerEvent& event) {
    clickFlags_[button] = true;
    // pointerOver_ records whether the press landed inside the button; together with the armed
    // flag it decides the pressed look.
    pointerOver_ = isOver(button, event) ? button : noButton;
    showPressedLook();
}

void MainScreen::moveOverButton(std::size_t button, const PointerEvent& event) {
    // Buttons in the strip above the painting move the pen to its top edge.
    const ui::Control& control = *pictureButtons_[button].control;
    if (control.parent() == &controls_.slotStrip)
        painting_.moveTo(painting::Painting::topEdge(event.position.x + control.bounds().left));
    // Moving over this button disarms every other one. This button keeps its flag even when the
    // pointer leaves its bounds; only pointerOver_ and the look change.
    for (std::size_t other = 0; other < clickFlags_.size(); ++other)
        if (other != button)
            clickFlags_[other] = false;
    pointerOver_ = isOver(button, event) ? button : noButton;
    showPressedLook();
}

void MainScreen::releaseButton(std::size_t button, const PointerEvent& event) {
    // A finger the system took away never clicks.
    if (event.cancelled)
        clickFlags_[button] = false;
    // The pressed look is cleared before the command runs, so the command sees an unpressed
    // button.
    pointerOver_ = noButton;
    showPressedLook();
    if (!clickFlags_[button])
        return;
    pictureButtons_[button].command();
}

bool MainScreen::isOver(std::size_t button, const PointerEvent& event) const {
    const ui::Control& control = *pictureButtons_[button].control;
    // Event positions are local to the control, so the test rectangle starts at (0, 0).
    return graphics::Rect{0, 0, control.width(), control.height()}.contains(event.position);
}

void MainScreen::showPressedLook() {
    for (std::size_t i = 0; i < pictureButtons_.size(); ++i) {
        const PictureButton& b = pictureButtons_[i];
        // A button looks pressed only when it is armed, the pointer is over it, and it can act. An
        // undo button with nothing to undo never looks pressed.
        b.control->setPressed(clickFlags_[i] && pointerOver_ == i && b.canAct());
    }
}

void MainScreen::clearPainting() {
    painting_.clear();
}

void MainScreen::undo() {
    painting_.undo();
}

void MainScreen::redo() {
    painting_.redo();
}

void MainScreen::exit() {
    app_.services().closeMainWindow();
}

void MainScreen::showAbout() {
    if (showAboutBox)
        showAboutBox();
}

void MainScreen::bringIn(const graphics::Bitmap& picture) {
    using painting::Painting;
    // The incoming picture is fitted to the painting's fixed area, with the current painting also
    // passed to fitIntoForm, and then replaces the painting whole.
    painting_.replaceWhole(graphics::fitIntoForm(picture, Painting::areaWidth, Painting::areaHeight,
                                                 painting_.current()));
}

void MainScreen::setPasteAvailable(bool available) {
    window_.enableMenuItem(*pasteItem_, available);
}

void MainScreen::swapSlot(std::size_t slot) {
    using FileAfterSwap = PaintingJournal::FileAfterSwap;
    const graphics::Bitmap& painting = painting_.current();
    // The first callback gets the slot's picture, or nothing, and installs it inside
    // journal_.replacing, telling the journal whether the file now holds the painting. When
    // nothing comes back, the painting is cleared afresh.
    slots_.swap(
        slot, painting, paintingOriginal_,
        [this](std::optional<storage::LoadedPicture> fromSlot) {
            // Another picture comes in: its history starts afresh.
            journal_.replacing(
                [&] {
                    if (fromSlot) {
                        paintingOriginal_ = std::move(fromSlot->original);
                        painting_.replace(std::move(fromSlot->picture));
                    } else {
                        painting_.clearAfresh();
                    }
                },
                fromSlot ? FileAfterSwap::holdsPainting : FileAfterSwap::none);
        },
        // The painting goes to LastBMP.bmp first, then the slot's picture takes its place.
        [this, &painting](const graphics::Bitmap* slotPicture) {
            // painting refers to painting_.current(), taken before the swap, and this callback
            // settles it together with the slot's picture.
            journal_.settle({&painting, slotPicture});
        });
}

void MainScreen::updateWidthPreviews() {
    widthPicker_.update();
}

void MainScreen::disarmAll() {
    // Every flag clears, and the look is refreshed so that no button stays drawn as pressed.
    clickFlags_.fill(false);
    showPressedLook();
}

} // namespace app
