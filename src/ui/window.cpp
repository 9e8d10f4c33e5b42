#include "ui/window.h"

namespace ui {

void Window::paint(graphics::Bitmap& target, const graphics::Rect& clip) const {
    fillRect(target, clip.intersected({0, 0, width(), height()}), graphics::colours::buttonFace);
}

void Window::enableMenuItem(MenuItem& item, bool enabled) {
    if (item.enabled == enabled)
        return;
    item.enabled = enabled;
    if (menuListener_)
        menuListener_(item);
}

namespace {
void renderTree(const Control& control, graphics::Bitmap& target, const graphics::Rect& clip) {
    const graphics::Rect area = control.clientRect().intersected(clip);
    if (area.empty())
        return;
    control.paint(target, area);
    for (const auto& child : control.children())
        renderTree(*child, target, area);
}
} // namespace

void renderWindow(const Window& window, graphics::Bitmap& target, const graphics::Rect& clip) {
    renderTree(window, target, clip);
}

} // namespace ui
