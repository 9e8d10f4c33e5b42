#include "host/pointer_input.h"

#include <cmath>

namespace host {

using toolkit::ShiftState;

std::optional<toolkit::MouseButton> routerButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return toolkit::MouseButton::Left;
    case Qt::RightButton:
        return toolkit::MouseButton::Right;
    case Qt::MiddleButton:
        return toolkit::MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

ShiftState routerShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    std::uint8_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= ShiftState::Shift;
    if (modifiers & Qt::ControlModifier)
        flags |= ShiftState::Ctrl;
    if (modifiers & Qt::AltModifier)
        flags |= ShiftState::Alt;
    if (buttons & Qt::LeftButton)
        flags |= ShiftState::Left;
    if (buttons & Qt::RightButton)
        flags |= ShiftState::Right;
    if (buttons & Qt::MiddleButton)
        flags |= ShiftState::Middle;
    return flags;
}

toolkit::Point routerPoint(QPointF position) {
    return {static_cast<std::int32_t>(std::floor(position.x())),
            static_cast<std::int32_t>(std::floor(position.y()))};
}

} // namespace host
