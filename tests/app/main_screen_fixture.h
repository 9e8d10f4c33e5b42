// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/main_screen.h"
#include "recording_services.h"
#include "temp_folder.h"
#include "ui/router.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace apptest {

using testsupport::RecordingServices;
using testsupport::TempFolder;

// The main window started headless in a temporary program folder, driven
// through the same router the Qt host feeds.
class MainScreenTest : public ::testing::Test {
protected:
    static constexpr graphics::Point paintingOrigin{65, 65};

    void start();
    // Closes as the close box would; returns whether the window closed.
    bool close();
    // The program ends without a close, as a kill does once the journal is
    // written.
    void end();

    // Pointer events in client coordinates.
    void press(graphics::Point p, ui::PointerButton b, ui::Held s, bool doubleClick = false);
    void move(graphics::Point p, ui::Held s = {});
    void release(graphics::Point p, ui::PointerButton b, ui::Held s = {});
    // Pointer events over the painting, in painting coordinates.
    void pressOnPainting(int x, int y, ui::PointerButton b = ui::PointerButton::Left);
    void moveOnPainting(int x, int y, ui::Held s = {});

    // The client area as the host would show it.
    graphics::Bitmap screen() const;
    graphics::Rgb paintingPixel(int x, int y) const;
    int countPaintingPixels(graphics::Rgb colour) const;

    app::MainScreen& mainScreen() { return *screen_; }
    const app::layout::Controls& controls() { return screen_->controls(); }
    ui::PointerRouter& router() { return *router_; }

    TempFolder folder;
    RecordingServices services;
    ui::Application app{services};
    bool closed = false;

private:
    std::unique_ptr<app::MainScreen> screen_;
    std::unique_ptr<ui::PointerRouter> router_;
};

inline constexpr graphics::Rgb white{255, 255, 255};
inline constexpr graphics::Rgb black{0, 0, 0};
// The clear picture, in client coordinates.
inline constexpr graphics::Point clearButton{32, 32};

// The row of the swatch that fills with `colour`.
constexpr std::size_t swatchOf(graphics::Colour colour) {
    std::size_t row = 0;
    while (app::swatchTable[row].fill != colour)
        ++row;
    return row;
}
inline constexpr std::size_t blackSwatch = swatchOf(graphics::colours::black);

} // namespace apptest
