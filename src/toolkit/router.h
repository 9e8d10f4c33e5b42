#pragma once

#include "toolkit/application.h"
#include "toolkit/form.h"

namespace toolkit {

// Delivers pointer events to the controls of a form. An event goes to the
// topmost control under the pointer, with coordinates relative to it. A press of
// the left button captures the pointer for the pressed control until the left
// button is released: every move, press and release in between goes to it,
// wherever the pointer is. Right and middle presses capture nothing. A control
// without a handler for an event swallows it. Positions are in client-area
// coordinates and may lie outside the window.
class PointerRouter {
public:
    PointerRouter(Form& form, Application& app) : form_(form), app_(app) {}

    void press(Point client, MouseButton button, ShiftState shift);
    void move(Point client, ShiftState shift);
    void release(Point client, MouseButton button, ShiftState shift);

    // The topmost control at a client position, or nullptr outside the window.
    Control* controlAt(Point client) const;
    Control* captured() const { return captured_; }
    // The window system took the pointer away (another window grabbed it).
    void cancelCapture() { captured_ = nullptr; }

private:
    Control* target(Point client, ShiftState shift);

    Form& form_;
    Application& app_;
    Control* captured_ = nullptr;
};

} // namespace toolkit
