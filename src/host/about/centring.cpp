// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/about/centring.h"

#include <algorithm>

namespace app {

QPoint centredOver(const QRect& over, const QSize& frame) {
    const int left = over.left() + (over.width() - frame.width()) / 2;
    const int top = over.top() + (over.height() - frame.height()) / 2;
    return {std::max(left, 0), std::max(top, 0)};
}

} // namespace app
