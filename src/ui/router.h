// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/application.h"
#include "ui/mouse_input.h"
#include "ui/window.h"

#include <map>
#include <optional>

namespace ui {

// Delivers pointer events to the controls of a window. An event goes to the
// topmost control under the pointer, with its position made relative to it. A
// press of the left button captures the pointer for the pressed control until
// the left button is released: every move, press and release in between goes
// to it, wherever the pointer is. Right and middle presses capture nothing. A
// control without a handler for an event swallows it. Events come in with
// client-area positions, which may lie outside the window.
class PointerRouter final : public MouseInput {
public:
    PointerRouter(Window& window, Application& app) : window_(window), app_(app) {}

    void press(const PointerEvent& event) override;
    void move(const PointerEvent& event) override;
    void release(const PointerEvent& event) override;

    // The topmost control at a client position, or nullptr outside the window.
    Control* controlAt(graphics::Point client) const;
    Control* captured() const { return captured_; }
    // The control whose pointer shape shows with the pointer at a client
    // position: the one holding the capture, else the one under it. The
    // control that the last press, move or release found there serves again,
    // so an event is hit-tested once.
    Control* cursorControl(graphics::Point client);
    // The window system took the pointer away (another window grabbed it).
    void cancelCapture() { captured_ = nullptr; }

    // Fingers on a touch screen, told apart by their ids; the events carry
    // client positions and the keys held. A finger takes its role where it
    // touches down and keeps it until it lifts: on a control with a press
    // handler it is a left button held down and captured by that control
    // (press, moves, release, all with the Left flag held while it touches);
    // anywhere else it is a pointer hovering with no button held, each move
    // going to the control under it. Fingers capture independently of each
    // other and of the mouse.
    void touchDown(const PointerEvent& event);
    void touchMove(const PointerEvent& event);
    void touchUp(const PointerEvent& event);
    // The system took every finger away: each control holding one gets a
    // release marked cancelled at the finger's last position.
    void cancelTouches();
    // The control a finger is captured by, or nullptr (a hovering finger or
    // none).
    Control* capturedBy(int finger) const;

private:
    // The topmost control at the position of the event being routed.
    Control* hit(graphics::Point client);
    Control* target(const PointerEvent& event);
    void deliver(Control* control, const PointerHandler Control::*handler,
                 const PointerEvent& event);

    // A finger that touches: the control it is captured by (nullptr while
    // it hovers) and where it was last.
    struct Finger {
        Control* captured = nullptr;
        graphics::Point position;
    };
    void lift(int id, const Finger& finger, PointerEvent release);

    Window& window_;
    Application& app_;
    Control* captured_ = nullptr;
    std::map<int, Finger> fingers_;
    // The last hit test of a press, move or release.
    struct Hit {
        graphics::Point position;
        Control* control;
    };
    std::optional<Hit> lastHit_;
};

} // namespace ui
