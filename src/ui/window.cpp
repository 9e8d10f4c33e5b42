// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window.h"

#include <algorithm>

namespace ui {

void Window::paint(graphics::Bitmap& target, const graphics::Rect& clip) const {
    // The clip is cut to the window's own rectangle before filling.
    fillRect(target, clip.intersected({0, 0, width(), height()}), graphics::colours::buttonFace);
}

void Window::enableMenuItem(MenuItem& item, bool enabled) {
    changeMenuItem(item, &MenuItem::enabled, enabled);
}

void Window::checkMenuItem(MenuItem& item, bool checked) {
    changeMenuItem(item, &MenuItem::checked, checked);
}

void Window::changeMenuItem(MenuItem& item, bool MenuItem::*state, bool value) {
    // An unchanged value tells the listener nothing, so it hears only real changes. The member
    // pointer picks enabled or checked.
    if (item.*state == value)
        return;
    item.*state = value;
    if (menuListener_)
        menuListener_(item);
}

namespace {
void renderTree(const Control& control, graphics::Bitmap& target, const graphics::Rect& clip) {
    // Each child gets its parent's narrowed clip, so nothing paints outside its parent. A hidden
    // control skips its whole subtree.
    const graphics::Rect area = control.clientRect().intersected(clip);
    if (area.empty() || control.hidden())
        return;
    control.paint(target, area);
    for (const auto& child : control.children())
        renderTree(*child, target, area);
}

// Down the controls that hold all of `clip`, each the topmost that meets it:
// the last of them that hides it.
const Control& topmostHiding(const Control& root, const graphics::Rect& clip) {
    const Control* hiding = &root;
    // The descent goes on only while the topmost visible child meeting `clip` holds all of it. A
    // child covering part of it stops the descent, since then several controls show there. If
    // nothing below hides the clip, the root is the answer.
    for (const Control* holder = &root;;) {
        const auto& children = holder->children();
        const auto top = std::find_if(children.rbegin(), children.rend(), [&](const auto& child) {
            return !child->hidden() && !child->clientRect().intersected(clip).empty();
        });
        if (top == children.rend() || (*top)->clientRect().intersected(clip) != clip)
            return *hiding;
        holder = top->get();
        if (holder->hides(clip))
            hiding = holder;
    }
}
} // namespace

void renderWindow(const Window& window, graphics::Bitmap& target, const graphics::Rect& clip) {
    renderTree(topmostHiding(window, clip), target, clip);
}

} // namespace ui
