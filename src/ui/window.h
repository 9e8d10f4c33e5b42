// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/control.h"
#include "ui/menu.h"

#include <functional>
#include <string>

namespace ui {

// A top-level window: the root of a control tree with a fixed client area, a
// caption and a menu bar. It collects what needs repainting.
class Window : public Control {
public:
    Window(std::string name, std::string caption, int clientWidth, int clientHeight)
        : Control(std::move(name), {0, 0, clientWidth, clientHeight}),
          caption_(std::move(caption)) {}

    const std::string& caption() const { return caption_; }
    MenuItem menu;

    // Called with each rectangle (client coordinates) that needs repainting.
    void setRepaintListener(std::function<void(const graphics::Rect&)> listener) {
        repaintListener_ = std::move(listener);
    }
    // Called with each item of the menu that became enabled or disabled, or
    // checked or unchecked.
    void setMenuListener(std::function<void(const MenuItem&)> listener) {
        menuListener_ = std::move(listener);
    }
    // Enables or disables an item of the menu, and tells the listener.
    void enableMenuItem(MenuItem& item, bool enabled);
    // Checks or unchecks a checkable item, and tells the listener.
    void checkMenuItem(MenuItem& item, bool checked);

    void paint(graphics::Bitmap& target, const graphics::Rect& clip) const override;
    bool hides(const graphics::Rect&) const override { return true; }

protected:
    void invalidateClient(const graphics::Rect& client) override {
        if (repaintListener_)
            repaintListener_(client);
    }

private:
    void changeMenuItem(MenuItem& item, bool MenuItem::*state, bool value);

    std::string caption_;
    std::function<void(const graphics::Rect&)> repaintListener_;
    std::function<void(const MenuItem&)> menuListener_;
};

// Paints every control of the window that meets `clip` into `target`, a 32-bit
// picture of the client area's size, parents before children, in creation order;
// it starts at the topmost control that hides all of `clip`, since what lies
// beneath would only be painted over.
void renderWindow(const Window& window, graphics::Bitmap& target, const graphics::Rect& clip);

} // namespace ui
