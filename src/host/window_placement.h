// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace host {

// Whether the window system lets a program choose where its windows stand.
// Wayland does not: the compositor places every top-level window, and a
// program cannot read where it put one.
bool windowsCanBePlaced();

} // namespace host
