// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>
#include <functional>

namespace host {

// Runs `work` once, in the event loop pass after the first time `widget` is
// painted, which is after that frame has gone to the window system: what the
// first frame does not need waits until the window shows something.
void afterFirstFrame(QWidget& widget, std::function<void()> work);

} // namespace host
