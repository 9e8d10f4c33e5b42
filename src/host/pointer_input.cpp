#include "host/pointer_input.h"

#include <cmath>

namespace host {

using toolkit::Held;

std::optional<toolkit::PointerButton> routerButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return toolkit::PointerButton::Left;
    case Qt::RightButton:
        return toolkit::PointerButton::Right;
    case Qt::MiddleButton:
        return toolkit::PointerButton::Middle;
    default:
        return std::nullopt;
    }
}

Held routerHeld(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    std::uint8_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= Held::Shift;
    if (modifiers & Qt::ControlModifier)
        flags |= Held::Ctrl;
    if (modifiers & Qt::AltModifier)
        flags |= Held::Alt;
    if (buttons & Qt::LeftButton)
        flags |= Held::Left;
    if (buttons & Qt::RightButton)
        flags |= Held::Right;
    if (buttons & Qt::MiddleButton)
        flags |= Held::Middle;
    return flags;
}

toolkit::Point routerPoint(QPointF position) {
    return {static_cast<std::int32_t>(std::floor(position.x())),
            static_cast<std::int32_t>(std::floor(position.y()))};
}

} // namespace host
