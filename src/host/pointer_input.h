// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/geometry.h"
#include "ui/pointer.h"

#include <QMouseEvent>
#include <QPointF>
#include <QPointingDevice>
#include <Qt>
#include <optional>

namespace host {

// Qt's pointer event data in the terms of our pointer router.

// Left, right and middle; Qt's other buttons have no meaning here.
std::optional<ui::PointerButton> routerButton(Qt::MouseButton button);

// Modifier keys and the buttons held after the event, as Qt reports them: for
// a press the pressed button is among them, for a release it is not.
ui::Held routerHeld(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// The logical pixel that holds a position, which at fractional display scales
// is not a whole number.
graphics::Point routerPoint(QPointF position);

// A mouse event Qt made from a finger or a pen, which reach the router on
// their own: routing it too would deliver the same touch twice.
bool madeFromTouchOrPen(const QMouseEvent& event);

// A pen's button as the router sees it: the tip draws as the left button, the
// eraser end and the barrel buttons as the right one. A tablet's puck (a
// Cursor) has the mouse's buttons.
std::optional<ui::PointerButton> penButton(Qt::MouseButton button,
                                           QPointingDevice::PointerType pointer);
// The keys and the pen's buttons held after the event, mapped as penButton
// maps them.
ui::Held penHeld(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons,
                 QPointingDevice::PointerType pointer);

} // namespace host
