// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_screen_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace apptest {

void MainScreenTest::start() {
    // Dropping any earlier screen first lets one test call start again over the same folder, which
    // acts as a restart.
    end();
    screen_ = std::make_unique<app::MainScreen>(app, [this] { return folder.path(); });
    // reportStartUp is what turns start-up failures into entries in services.errors.
    screen_->reportStartUp(screen_->start());
    // The router is built over the window that start has just set up.
    router_ = std::make_unique<ui::PointerRouter>(screen_->window(), app);
    services.onClose = [this] { closed = screen_->closeRequested(); };
}

void MainScreenTest::end() {
    // The router is reset before the screen because it was built from the screen's window.
    router_.reset();
    screen_.reset();
}

bool MainScreenTest::close() {
    closed = screen_->closeRequested();
    return closed;
}

void MainScreenTest::press(graphics::Point p, ui::PointerButton b, ui::Held s, bool doubleClick) {
    // Fields that are not named keep their defaults. For example, move leaves button and
    // doubleClick unset.
    router_->press({.position = p, .button = b, .held = s, .doubleClick = doubleClick});
}

void MainScreenTest::move(graphics::Point p, ui::Held s) {
    router_->move({.position = p, .held = s});
}

void MainScreenTest::release(graphics::Point p, ui::PointerButton b, ui::Held s) {
    router_->release({.position = p, .button = b, .held = s});
}

void MainScreenTest::pressOnPainting(int x, int y, ui::PointerButton b) {
    press({paintingOrigin.x + x, paintingOrigin.y + y}, b, ui::Held::of(b));
}

void MainScreenTest::moveOnPainting(int x, int y, ui::Held s) {
    move({paintingOrigin.x + x, paintingOrigin.y + y}, s);
}

graphics::Bitmap MainScreenTest::screen() const {
    graphics::Bitmap target(screen_->window().width(), screen_->window().height(), 32);
    // This renders the whole window into a 32-bit bitmap of the window's own size.
    ui::renderWindow(screen_->window(), target, {0, 0, target.width(), target.height()});
    return target;
}

graphics::Rgb MainScreenTest::paintingPixel(int x, int y) const {
    return screen_->painting().picture()->pixel(x, y);
}

int MainScreenTest::countPaintingPixels(graphics::Rgb colour) const {
    const graphics::Bitmap& p = *screen_->painting().picture();
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            n += p.pixel(x, y) == colour;
    return n;
}

} // namespace apptest
