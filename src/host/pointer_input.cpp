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

bool madeFromTouchOrPen(const QMouseEvent& event) {
    using Type = QInputDevice::DeviceType;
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

std::optional<toolkit::PointerButton> penButton(Qt::MouseButton button,
                                                QPointingDevice::PointerType pointer) {
    if (!isPen(pointer))
        return routerButton(button);
    if (button == Qt::LeftButton)
        return pointer == QPointingDevice::PointerType::Eraser ? toolkit::PointerButton::Right
                                                               : toolkit::PointerButton::Left;
    // Which barrel button Qt reports as which differs between window systems.
    if (button == Qt::MiddleButton || button == Qt::RightButton)
        return toolkit::PointerButton::Right;
    return std::nullopt;
}

Held penHeld(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons,
             QPointingDevice::PointerType pointer) {
    if (!isPen(pointer))
        return routerHeld(modifiers, buttons);
    Qt::MouseButtons mapped;
    if (buttons & Qt::LeftButton)
        mapped |=
            pointer == QPointingDevice::PointerType::Eraser ? Qt::RightButton : Qt::LeftButton;
    if (buttons & (Qt::MiddleButton | Qt::RightButton))
        mapped |= Qt::RightButton;
    return routerHeld(modifiers, mapped);
}

} // namespace host
