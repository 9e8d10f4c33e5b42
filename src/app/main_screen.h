#pragma once

#include "app/close_guard.h"
#include "app/colour_palette.h"
#include "app/line_width_picker.h"
#include "app/main_screen_layout.h"
#include "app/picture_buttons.h"
#include "app/picture_slots.h"
#include "painting/painting.h"
#include "storage/picture_files.h"
#include "ui/application.h"
#include "ui/window.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace app {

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

    // The start-up sequence; a failing step ends it.
    void start();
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

    // Commands.
    void clearPainting();
    void undo();
    void redo();
    void exit();
    void showAbout();
    void swapSlot(std::size_t slot);

    void updateWidthPreviews();
    void disarmAll();

private:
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

    ui::Application& app_;
    storage::FolderSource programFolder_;
    // The file the painting's picture was read from, for saving it untouched.
    storage::OriginalFile paintingOriginal_;
    layout::ButtonPictures buttonPictures_;
    ui::Window window_;
    layout::Controls controls_;
    painting::Painting painting_;
    ColourPalette palette_;
    LineWidthPicker widthPicker_;
    PictureSlots slots_;
    PictureButtons pictureButtons_;
    ClickFlags clickFlags_{};
    static constexpr std::size_t noButton = pictureButtonCount;
    std::size_t pointerOver_ = noButton;
    CloseGuard closeGuard_;
    // Handles to the menu items that follow what undo can do.
    ui::MenuItem* undoItem_ = nullptr;
    ui::MenuItem* redoItem_ = nullptr;
};

} // namespace app
