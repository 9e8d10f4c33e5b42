// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>

namespace host {

// The program's icon, drawn for each size the desktop asks for (title bars,
// the task bar, the About box), so none of them is a blurred scaling. Each
// size is read from its drawing as it is asked for and not kept.
QIcon applicationIcon();

} // namespace host
