#include "main_screen_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace apptest {

void MainScreenTest::start() {
    screen_ = std::make_unique<app::MainScreen>(app, [this] { return folder.path(); });
    app.handle([this] { screen_->start(); });
    router_ = std::make_unique<toolkit::PointerRouter>(screen_->window(), app);
    services.onClose = [this] { closed = screen_->closeRequested(); };
}

bool MainScreenTest::close() {
    closed = screen_->closeRequested();
    return closed;
}

void MainScreenTest::press(toolkit::Point p, toolkit::PointerButton b, toolkit::Held s,
                           bool doubleClick) {
    router_->press({.position = p, .button = b, .held = s, .doubleClick = doubleClick});
}

void MainScreenTest::move(toolkit::Point p, toolkit::Held s) {
    router_->move({.position = p, .held = s});
}

void MainScreenTest::release(toolkit::Point p, toolkit::PointerButton b, toolkit::Held s) {
    router_->release({.position = p, .button = b, .held = s});
}

void MainScreenTest::pressOnPainting(int x, int y, toolkit::PointerButton b) {
    press({paintingOrigin.x + x, paintingOrigin.y + y}, b, toolkit::Held::of(b));
}

void MainScreenTest::moveOnPainting(int x, int y, toolkit::Held s) {
    move({paintingOrigin.x + x, paintingOrigin.y + y}, s);
}

toolkit::Bitmap MainScreenTest::screen() const {
    toolkit::Bitmap target(screen_->window().width(), screen_->window().height(), 32);
    toolkit::renderWindow(screen_->window(), target, {0, 0, target.width(), target.height()});
    return target;
}

toolkit::Rgb MainScreenTest::paintingPixel(int x, int y) const {
    return screen_->painting().picture()->pixel(x, y);
}

int MainScreenTest::countPaintingPixels(toolkit::Rgb colour) const {
    const toolkit::Bitmap& p = *screen_->painting().picture();
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            n += p.pixel(x, y) == colour;
    return n;
}

} // namespace apptest
