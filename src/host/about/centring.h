// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace app {

// Where a window of outer size `frame` goes to stand centred over the outer
// frame `over`: integer halves of the size differences, and no coordinate
// below 0, so the title bar never starts off the screen's top or left.
QPoint centredOver(const QRect& over, const QSize& frame);

} // namespace app
