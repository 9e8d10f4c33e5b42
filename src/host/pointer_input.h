#pragma once

#include "toolkit/geometry.h"
#include "toolkit/pointer.h"

#include <QPointF>
#include <Qt>
#include <optional>

namespace host {

// Qt's pointer event data in the terms of our pointer router.

// Left, right and middle; Qt's other buttons have no meaning here.
std::optional<toolkit::PointerButton> routerButton(Qt::MouseButton button);

// Modifier keys and the buttons held after the event, as Qt reports them: for
// a press the pressed button is among them, for a release it is not.
toolkit::Held routerHeld(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// The logical pixel that holds a position, which at fractional display scales
// is not a whole number.
toolkit::Point routerPoint(QPointF position);

} // namespace host
