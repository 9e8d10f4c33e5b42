// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/pointer_input.h"

#include <cmath>
#include <utility>

namespace host {

using ui::Held;

// Back, forward and other extra buttons give nullopt, so callers can drop those events.
std::optional<ui::PointerButton> routerButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return ui::PointerButton::Left;
    case Qt::RightButton:
        return ui::PointerButton::Right;
    case Qt::MiddleButton:
        return ui::PointerButton::Middle;
    default:
        return std::nullopt;
    }
}

// Each table entry held adds its flag; Shift with the left button down gives Held::Shift |
// Held::Left.
Held routerHeld(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    static constexpr std::pair<Qt::KeyboardModifier, Held::Flag> keys[] = {
        {Qt::ShiftModifier, Held::Shift},
        {Qt::ControlModifier, Held::Ctrl},
        {Qt::AltModifier, Held::Alt},
    };
    static constexpr std::pair<Qt::MouseButton, Held::Flag> mouseButtons[] = {
        {Qt::LeftButton, Held::Left},
        {Qt::RightButton, Held::Right},
        {Qt::MiddleButton, Held::Middle},
    };
    std::uint8_t flags = 0;
    for (const auto& [key, flag] : keys)
        if (modifiers & key)
            flags |= flag;
    for (const auto& [button, flag] : mouseButtons)
        if (buttons & button)
            flags |= flag;
    return flags;
}

// Flooring, not truncation: -0.5 lands in pixel -1 rather than 0, and 10.7 at a fractional scale
// in pixel 10.
graphics::Point routerPoint(QPointF position) {
    return {static_cast<std::int32_t>(std::floor(position.x())),
            static_cast<std::int32_t>(std::floor(position.y()))};
}

bool madeFromTouchOrPen(const QMouseEvent& event) {
    using Type = QInputDevice::DeviceType;
    // A tablet puck counts too: its events also reach the router on their own.
    switch (event.device()->type()) {
    case Type::TouchScreen:
    case Type::Stylus:
    case Type::Airbrush:
    case Type::Puck:
        return true;
    default:
        return false;
    }
}

namespace {
bool isPen(QPointingDevice::PointerType pointer) {
    return pointer == QPointingDevice::PointerType::Pen ||
           pointer == QPointingDevice::PointerType::Eraser;
}
} // namespace

std::optional<ui::PointerButton> penButton(Qt::MouseButton button,
                                           QPointingDevice::PointerType pointer) {
    // Mouse, finger and puck pointers keep the mouse mapping.
    if (!isPen(pointer))
        return routerButton(button);
    // Qt reports the contact of either pen end as the left button; only the eraser end turns it
    // into the right one.
    if (button == Qt::LeftButton)
        return pointer == QPointingDevice::PointerType::Eraser ? ui::PointerButton::Right
                                                               : ui::PointerButton::Left;
    // Which barrel button Qt reports as which differs between window systems.
    if (button == Qt::MiddleButton || button == Qt::RightButton)
        return ui::PointerButton::Right;
    return std::nullopt;
}

Held penHeld(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons,
             QPointingDevice::PointerType pointer) {
    if (!isPen(pointer))
        return routerHeld(modifiers, buttons);
    // The pen's buttons are rewritten into mouse terms and routerHeld reused: an eraser touching
    // with a barrel button down gives Right only, not Left and Right.
    Qt::MouseButtons mapped;
    if (buttons & Qt::LeftButton)
        mapped |=
            pointer == QPointingDevice::PointerType::Eraser ? Qt::RightButton : Qt::LeftButton;
    if (buttons & (Qt::MiddleButton | Qt::RightButton))
        mapped |= Qt::RightButton;
    return routerHeld(modifiers, mapped);
}

} // namespace host
