// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/pointer.h"

namespace ui {

// Where the host sends the mouse's presses, moves and releases: the pointer
// router itself, or something that watches them and hands them on to it.
class MouseInput {
public:
    virtual void press(const PointerEvent& event) = 0;
    virtual void move(const PointerEvent& event) = 0;
    virtual void release(const PointerEvent& event) = 0;

protected:
    ~MouseInput() = default;
};

} // namespace ui
