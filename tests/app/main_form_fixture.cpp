/*
 * Supplies a test fixture: a temporary program folder, and a main form started headless whose
 * pointer input goes through a router. The folder is made with mkdtemp and removed with all its
 * contents when the fixture goes away. start must run before any other member, because the form
 * and the router are only made there. The form is built first, then FormCreate runs through
 * app.handle, then the router is attached to the form's window. The painting helpers shift
 * painting coordinates by paintingOrigin, and the pixel checks read the form's picture directly
 * rather than the rendered screen.
 */
#include "main_form_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace apptest {

TempFolder::TempFolder() {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must sit in a writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "quarvel-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    // The trailing slash lets file() join names by plain concatenation.
    path_ = pattern + "/";
}

TempFolder::~TempFolder() {
    // The error code swallows removal failures, so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void MainFormTest::start() {
    form_ = std::make_unique<app::TMainForm>(app, [this] { return folder.path(); });
    app.handle([this] { form_->FormCreate(); });
    router_ = std::make_unique<toolkit::PointerRouter>(form_->form(), app);
    // A close that the program itself asks for records the form's answer in closed, just as
    // close() does.
    services.onClose = [this] { closed = form_->closeRequested(); };
}

bool MainFormTest::close() {
    closed = form_->closeRequested();
    return closed;
}

void MainFormTest::press(toolkit::Point p, toolkit::MouseButton b, toolkit::ShiftState s) {
    router_->press(p, b, s);
}

void MainFormTest::move(toolkit::Point p, toolkit::ShiftState s) {
    router_->move(p, s);
}

void MainFormTest::release(toolkit::Point p, toolkit::MouseButton b, toolkit::ShiftState s) {
    router_->release(p, b, s);
}

void MainFormTest::pressOnPainting(int x, int y, toolkit::MouseButton b) {
    // The held state includes the pressed button. For example, a left press at (10, 20) reaches
    // client (75, 85) with Left held.
    press({paintingOrigin.x + x, paintingOrigin.y + y}, b, toolkit::ShiftState::of(b));
}

void MainFormTest::moveOnPainting(int x, int y, toolkit::ShiftState s) {
    move({paintingOrigin.x + x, paintingOrigin.y + y}, s);
}

toolkit::Bitmap MainFormTest::screen() const {
    toolkit::Bitmap target(form_->form().width(), form_->form().height(), 32);
    toolkit::renderForm(form_->form(), target, {0, 0, target.width(), target.height()});
    return target;
}

toolkit::Rgb MainFormTest::paintingPixel(int x, int y) const {
    return form_->Image.picture()->pixel(x, y);
}

int MainFormTest::countPaintingPixels(toolkit::Rgb colour) const {
    const toolkit::Bitmap& p = *form_->Image.picture();
    int n = 0;
    // Each matching pixel adds 1 through the bool-to-int conversion.
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            n += p.pixel(x, y) == colour;
    return n;
}

} // namespace apptest
