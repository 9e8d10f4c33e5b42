/*
 * Paints a window and its controls, each parent before its children, and turns menu items on and
 * off.
 */
#include "toolkit/window.h"

namespace toolkit {

void Window::paint(Bitmap& target, const Rect& clip) const {
    fillRect(target, clip.intersected({0, 0, width(), height()}), colours::buttonFace);
}

void Window::enableMenuItem(const std::string& name, bool enabled) {
    MenuItem* item = menu.find(name);
    // A missing item, or one already in that state, changes nothing, so the listener hears only of
    // real changes.
    if (!item || item->enabled == enabled)
        return;
    item->enabled = enabled;
    if (menuListener_)
        menuListener_();
}

namespace {
void renderTree(const Control& control, Bitmap& target, const Rect& clip) {
    const Rect area = control.clientRect().intersected(clip);
    if (area.empty())
        return;
    control.paint(target, area);
    for (const auto& child : control.children())
        renderTree(*child, target, area);
}
} // namespace

void renderWindow(const Window& form, Bitmap& target, const Rect& clip) {
    renderTree(form, target, clip);
}

} // namespace toolkit
