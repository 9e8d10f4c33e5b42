// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/access_menu.h"
#include "app/close_guard.h"
#include "app/colour_palette.h"
#include "app/line_width_picker.h"
#include "app/main_screen_layout.h"
#include "app/painting_journal.h"
#include "app/picture_buttons.h"
#include "app/picture_exchange.h"
#include "app/picture_slots.h"
#include "painting/painting.h"
#include "storage/picture_files.h"
#include "ui/application.h"
#include "ui/window.h"

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

// The failures of a start-up, in the order of its steps.
using StartUpFailures = std::vector<std::exception_ptr>;

// The main window: its controls and menu, the painting with its palette, width
// picker and slots, and the handlers that connect them.
class MainScreen {
public:
    MainScreen(ui::Application& app, storage::FolderSource programFolder);
    MainScreen(const MainScreen&) = delete;
    MainScreen& operator=(const MainScreen&) = delete;

    ui::Window& window() { return window_; }
    const layout::Controls& controls() const { return controls_; }
    painting::Painting& painting() { return painting_; }
    const ClickFlags& clickFlags() const { return clickFlags_; }

    // The start-up sequence: the painting, the pen and its previews, the
    // thumbnails. A failing step spoils only itself and the rest runs: a
    // painting that cannot be read starts white, a slot's thumbnail white.
    StartUpFailures start();
    // The same in parts, so that the window can show the painting first and
    // the thumbnails once the slots' pictures are read: everything but the
    // thumbnails; then the reading of the thumbnails, on threads of their own;
    // then, on the window's thread, showing them (finishStart waits for them).
    StartUpFailures beginStart();
    void startReadingThumbnails();
    bool thumbnailsRead() const;
    StartUpFailures finishStart();
    // Reports each start-up failure, one message after another, in order; a
    // failure told already at this start-up (the same message about the same
    // file, as when the pictures' folder itself fails) is not told again.
    void reportStartUp(const StartUpFailures& failures);
    // Saves the painting as the window closes.
    void saveOnClose();
    // The close path: runs saveOnClose and tells whether the window may close
    // (a failed save keeps the window open once; the next request ends the
    // program with a rescue copy of the painting, or, when none can be written,
    // only if the user agrees to lose the painting).
    bool closeRequested();
    // The program is ended from outside: saves, else keeps a rescue copy, at
    // once. Gives the message to show without waiting, or nothing when saved.
    std::optional<std::string> programEnding();
    // Shows the About box; main() connects it.
    std::function<void()> showAboutBox;
    // Print, copy and paste, the Pictures folder; main() connects them.
    ExchangeCommands exchange;

    // Commands.
    void clearPainting();
    void undo();
    void redo();
    void exit();
    void showAbout();
    void swapSlot(std::size_t slot);
    // A pasted or dropped picture becomes the painting: fitted into the
    // painting's area, centred on white, in the painting's pixel form, as one
    // step that undo takes back.
    void bringIn(const graphics::Bitmap& picture);
    // Paste is offered while the clipboard holds a picture.
    void setPasteAvailable(bool available);

    void updateWidthPreviews();
    void disarmAll();

    // The Access menu's modes. Dwelling shows the pause picture and leaves the
    // choosing of colours and widths to a rest on them.
    const AccessModes& accessModes() const { return accessMenu_.modes(); }
    void setAccessModes(const AccessModes& modes);
    // Told when the user changed the modes in the menu.
    std::function<void()> onAccessChosen;
    // Dwell clicks and choices stopped by the pause picture.
    bool dwellPaused() const { return dwellPaused_; }
    void toggleDwellPause();
    // What a rest on a control does when dwelling clicks.
    enum class DwellTarget { None, Painting, Button, Choice };
    DwellTarget dwellTarget(const ui::Control* control) const;
    // Chooses the colour or width of a swatch or preview a rest lies on.
    void chooseByDwell(const ui::Control* control);
    // Ends the line being drawn, wherever the pointer is.
    void endLine() { painting_.endStroke(); }

private:
    void loadPainting();
    void buildMenu();
    void wire();

    // Pointer handlers.
    void pressOnPainting(const ui::PointerEvent& event);
    void moveOnPainting(const ui::PointerEvent& event);
    void releaseOnPainting(const ui::PointerEvent& event);
    void moveOverSwatch(std::size_t swatch, const ui::PointerEvent& event);
    void moveOverPreview(std::size_t preview, const ui::PointerEvent& event);
    void pressButton(std::size_t button, const ui::PointerEvent& event);
    void moveOverButton(std::size_t button, const ui::PointerEvent& event);
    void releaseButton(std::size_t button, const ui::PointerEvent& event);

    // The picture buttons' table: each row's control, command and can-act check.
    PictureButtons makePictureButtons();
    bool isOver(std::size_t button, const ui::PointerEvent& event) const;
    // An armed button under the pointer looks pressed, unless it is greyed.
    void showPressedLook();
    // The undo and redo pictures and menu items, enabled or greyed.
    void showWhatUndoCanDo();
    void showAccessModes();

    ui::Application& app_;
    storage::FolderSource programFolder_;
    // The file the painting's picture was read from, for saving it untouched.
    storage::OriginalFile paintingOriginal_;
    layout::ButtonPictures buttonPictures_;
    ui::Window window_;
    layout::Controls controls_;
    painting::Painting painting_;
    PaintingJournal journal_;
    ColourPalette palette_;
    LineWidthPicker widthPicker_;
    PictureSlots slots_;
    std::unique_ptr<PictureSlots::Reading> thumbnailsBeingRead_;
    std::set<std::string> toldAtStartUp_;
    PictureButtons pictureButtons_;
    ClickFlags clickFlags_{};
    static constexpr std::size_t noButton = pictureButtonCount;
    std::size_t pointerOver_ = noButton;
    CloseGuard closeGuard_;
    // Handles to the menu items that follow what undo can do.
    ui::MenuItem* undoItem_ = nullptr;
    ui::MenuItem* redoItem_ = nullptr;
    AccessMenu accessMenu_;
    bool dwellPaused_ = false;
    ui::MenuItem* pasteItem_ = nullptr;
};

} // namespace app
