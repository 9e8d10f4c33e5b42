#pragma once

#include "app/close_guard.h"
#include "app/picture_buttons.h"
#include "painting/colour_palette.h"
#include "painting/drawing_board.h"
#include "painting/line_width_picker.h"
#include "storage/picture_files.h"
#include "storage/picture_slots.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace app {

// The main window: its controls and menu, and the handlers wired to them.
// Families of like controls are arrays in the order of their tables.
class TMainForm {
public:
    TMainForm(toolkit::Application& app, storage::FolderSource programFolder);

    toolkit::Form& form() { return form_; }

    // The start-up sequence; a failing step ends it.
    void FormCreate();
    // Saves the painting as the window closes.
    void FormClose();
    // The close path: runs FormClose and tells whether the window may close
    // (CloseGuard: a failed save keeps the window open once; the next request
    // ends the program with a rescue copy of the painting).
    bool closeRequested();
    // The program is ended from outside: saves, else keeps a rescue copy, at once.
    // Gives the message to show without waiting, or nothing when saved.
    std::optional<std::string> programEnding();
    // Shows the About box; main() connects it.
    std::function<void()> showAboutBox;

    // Pointer handlers.
    void FormMouseMove(toolkit::ShiftState, int x, int y);
    void ImageMouseDown(toolkit::MouseButton, toolkit::ShiftState, int x, int y);
    void ImageMouseMove(toolkit::ShiftState shift, int x, int y);
    void BMPPanelMouseMove(toolkit::ShiftState, int x, int y);
    void LinePanelMouseMove(toolkit::ShiftState, int x, int y);
    // SelectWhite .. SelectPurple, by row of the swatch table.
    void SelectColour(std::size_t swatch, toolkit::ShiftState shift, int y);
    // SelectLine1 .. SelectLine5, by row of the preview table.
    void SelectLine(std::size_t preview, toolkit::ShiftState shift, int x);
    // ClearMouseDown/Move/Up, BMP1MouseDown .. BMP5MouseUp, StopMouseDown/Move/Up,
    // by row of the picture-button table.
    void PictureButtonDown(std::size_t button);
    void PictureButtonMove(std::size_t button, int x);
    void PictureButtonUp(std::size_t button);

    // Commands.
    void ClearBitmap1Click();
    void ExitClick();
    void About1Click();
    // BMP1Swap .. BMP5Swap, by row of the slot table.
    void SlotSwap(std::size_t slot);

    void UpdateLineStyles();
    void ResetClicks();

    const ClickFlags& clickFlags() const { return clickFlags_; }

private:
    void buildMenu();
    void wire();

    toolkit::Application& app_;
    storage::FolderSource programFolder_;
    toolkit::Form form_;
    ClickFlags clickFlags_{};
    CloseGuard closeGuard_;

public:
    // The controls, in the order the window creates them.
    std::array<toolkit::Bevel*, 4> bevels;
    toolkit::Image& Image;
    toolkit::Image& Stop;
    toolkit::Image& Clear;
    toolkit::Panel& BMPPanel;
    std::array<toolkit::Image*, 5> thumbnails;
    toolkit::Panel& ColorPanel1;
    toolkit::Panel& ColorPanel2;
    std::array<toolkit::Shape*, 16> swatches;
    toolkit::Panel& LinePanel;
    std::array<toolkit::Image*, 5> previews;

    painting::DrawingBoard board;
    painting::ColourPalette palette;
    painting::LineWidthPicker widthPicker;
    storage::PictureSlots pictureSlots;

private:
    std::array<toolkit::Image*, 7> pictureButtons_;
};

} // namespace app
