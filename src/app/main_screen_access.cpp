// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main screen's side of the Access menu: the pause picture and what a
// rest of the pointer does on each control.

#include "app/main_screen.h"

#include <algorithm>

namespace app {

// Shows the modes in the menu, then brings the pause picture in line with them.
void MainScreen::setAccessModes(const AccessModes& modes) {
    accessMenu_.show(modes);
    showAccessModes();
}

void MainScreen::showAccessModes() {
    const bool dwell = accessModes().dwell;
    // Leaving dwell mode drops any pause, so dwelling starts unpaused when it is turned on again.
    if (!dwell)
        dwellPaused_ = false;
    controls_.pauseButton.show(dwellPaused_ ? &buttonPictures_.paused : &buttonPictures_.pause);
    controls_.pauseButton.setHidden(!dwell);
}

void MainScreen::toggleDwellPause() {
    dwellPaused_ = !dwellPaused_;
    showAccessModes();
}

MainScreen::DwellTarget MainScreen::dwellTarget(const ui::Control* control) const {
    if (!control)
        return DwellTarget::None;
    if (control == &controls_.painting)
        return DwellTarget::Painting;
    // Checked in this order: a null control, the painting, the picture-button table (which also
    // holds the thumbnails and the pause picture), then swatches and previews.
    const auto isControl = [control](const auto* c) { return c == control; };
    if (std::ranges::any_of(pictureButtons_,
                            [control](const PictureButton& b) { return b.control == control; }))
        return DwellTarget::Button;
    if (std::ranges::any_of(controls_.swatches, isControl) ||
        std::ranges::any_of(controls_.previews, isControl))
        return DwellTarget::Choice;
    return DwellTarget::None;
}

void MainScreen::chooseByDwell(const ui::Control* control) {
    const auto& swatches = controls_.swatches;
    const auto& previews = controls_.previews;
    bool chosen = false;
    // The row chosen is the control's place in its array, e.g. the third swatch chooses colour 2;
    // a control in neither array chooses nothing, and the previews are redrawn only when a choice
    // returned true.
    if (const auto s = std::ranges::find(swatches, control); s != swatches.end())
        chosen = palette_.choose(static_cast<std::size_t>(s - swatches.begin()), {});
    else if (const auto p = std::ranges::find(previews, control); p != previews.end())
        chosen = widthPicker_.choose(static_cast<std::size_t>(p - previews.begin()), {});
    if (chosen)
        updateWidthPreviews();
}

} // namespace app
