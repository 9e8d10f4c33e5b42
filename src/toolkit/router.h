#pragma once

#include "toolkit/application.h"
#include "toolkit/window.h"

namespace toolkit {

// Delivers pointer events to the controls of a window. An event goes to the
// topmost control under the pointer, with its position made relative to it. A
// press of the left button captures the pointer for the pressed control until
// the left button is released: every move, press and release in between goes
// to it, wherever the pointer is. Right and middle presses capture nothing. A
// control without a handler for an event swallows it. Events come in with
// client-area positions, which may lie outside the window.
class PointerRouter {
public:
    PointerRouter(Window& window, Application& app) : window_(window), app_(app) {}

    void press(const PointerEvent& event);
    void move(const PointerEvent& event);
    void release(const PointerEvent& event);

    // The topmost control at a client position, or nullptr outside the window.
    Control* controlAt(Point client) const;
    Control* captured() const { return captured_; }
    // The window system took the pointer away (another window grabbed it).
    void cancelCapture() { captured_ = nullptr; }

private:
    Control* target(const PointerEvent& event);
    void deliver(Control* control, const PointerHandler Control::*handler,
                 const PointerEvent& event);

    Window& window_;
    Application& app_;
    Control* captured_ = nullptr;
};

} // namespace toolkit
