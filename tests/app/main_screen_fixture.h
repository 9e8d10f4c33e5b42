#pragma once

#include "app/main_screen.h"
#include "recording_services.h"
#include "temp_folder.h"
#include "toolkit/router.h"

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
    static constexpr toolkit::Point paintingOrigin{65, 65};

    void start();
    // Closes as the close box would; returns whether the window closed.
    bool close();

    // Pointer events in client coordinates.
    void press(toolkit::Point p, toolkit::PointerButton b, toolkit::Held s,
               bool doubleClick = false);
    void move(toolkit::Point p, toolkit::Held s = {});
    void release(toolkit::Point p, toolkit::PointerButton b, toolkit::Held s = {});
    // Pointer events over the painting, in painting coordinates.
    void pressOnPainting(int x, int y, toolkit::PointerButton b = toolkit::PointerButton::Left);
    void moveOnPainting(int x, int y, toolkit::Held s = {});

    // The client area as the host would show it.
    toolkit::Bitmap screen() const;
    toolkit::Rgb paintingPixel(int x, int y) const;
    int countPaintingPixels(toolkit::Rgb colour) const;

    app::MainScreen& mainScreen() { return *screen_; }
    const app::layout::Controls& controls() { return screen_->controls(); }
    toolkit::PointerRouter& router() { return *router_; }

    TempFolder folder;
    RecordingServices services;
    toolkit::Application app{services};
    bool closed = false;

private:
    std::unique_ptr<app::MainScreen> screen_;
    std::unique_ptr<toolkit::PointerRouter> router_;
};

inline constexpr toolkit::Rgb white{255, 255, 255};
inline constexpr toolkit::Rgb black{0, 0, 0};

} // namespace apptest
